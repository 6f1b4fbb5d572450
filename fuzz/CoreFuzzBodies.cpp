/*
 * Feeds raw bytes to the parsers of core as if they were files. Each body writes its input into
 * the scratch folder, opens it there by its relative name and returns false as soon as the parser
 * refuses it. An accepted input is then put to use: trees and objects are written out and read
 * again, tokens are converted, skeletons are built and archive entries are read. What these later
 * steps yield is dropped, so the result tells only whether the first read succeeded.
 */
#include "fuzz/FuzzBodies.h"
#include "fuzz/FuzzScratch.h"

#include "core/MemoryFile.h"
#include "core/MilkshapeModel.h"
#include "core/Package.h"
#include "core/Tokenizer.h"
#include "core/XMLNode.h"
#include "core/XMLObjectList.h"
#include "core/XMLSerializable.h"

#include <list>
#include <memory>
#include <string>
#include <vector>

#include <unzip.h>

namespace {

// An object binding every kind of member the serializable files hold.
class EveryKind : public XMLSerializable {
public:
    EveryKind() : XMLSerializable("every") { Bind(); }
    // Bind() hands out the addresses of this object's own members, so a copy has to bind before
    // CopyBoundValues() can fill them. The containers below copy their items, which makes this
    // matter.
    EveryKind(const EveryKind& other) : XMLSerializable(other)
    {
        Bind();
        CopyBoundValues(other);
    }
    // No Bind() here: the object being assigned to was bound when it was constructed.
    EveryKind& operator=(const EveryKind& other)
    {
        XMLSerializable::operator=(other);
        CopyBoundValues(other);
        return *this;
    }

private:
    void Bind()
    {
        AddFloat("f", &m_float, 1.5f);
        AddInt("i", &m_int, -2);
        AddUInt("u", &m_uint, 3);
        AddBool("b", &m_bool, true);
        AddString("s", &m_string, "text");
    }

    float m_float = 0.0f;
    int m_int = 0;
    unsigned m_uint = 0;
    bool m_bool = false;
    String m_string;
};

// Holds the same object as a single child and as the items of a vector and of a list, so one input
// can reach both forms of XMLObjectList.
class EveryKindFile : public XMLSerializable {
public:
    EveryKindFile() : XMLSerializable("file")
    {
        AddChild("one", &m_one);
        AddProperty("vector", std::make_unique<XMLObjectList<EveryKind>>(&m_vector, "item"));
        AddProperty("list", std::make_unique<XMLObjectList<EveryKind, std::list<EveryKind>>>(&m_list, "item"));
    }

private:
    EveryKind m_one;
    std::vector<EveryKind> m_vector;
    std::list<EveryKind> m_list;
};

} // namespace

bool FuzzXml(const uint8_t* data, size_t size)
{
    const FuzzScratch& scratch = FuzzScratch::Get();
    std::unique_ptr<XMLNode> root(XMLNode::ParseFile(scratch.Write("fuzz.xml", data, size).c_str()));
    if (!root)
        return false;
    // What the writer makes of the tree is read again, as saved files are.
    const String text = root->ToString(0);
    const std::string again = scratch.Write("fuzz-again.xml", reinterpret_cast<const uint8_t*>(text.c_str()),
                                            text.size());
    // The second tree is parsed only to run the parser over the writer's output; a null here does
    // not change the result.
    std::unique_ptr<XMLNode> reread(XMLNode::ParseFile(again.c_str()));
    return true;
}

bool FuzzSerializable(const uint8_t* data, size_t size)
{
    const FuzzScratch& scratch = FuzzScratch::Get();
    EveryKindFile file;
    if (!file.LoadFromFile(scratch.Write("fuzz.xml", data, size).c_str()))
        return false;
    // The plain name resolves inside the scratch folder because FuzzScratch::Get() has made that
    // the working folder.
    file.SaveToFile("fuzz-saved.xml");
    EveryKindFile reread;
    reread.LoadFromFile("fuzz-saved.xml");
    return true;
}

bool FuzzTokenizer(const uint8_t* data, size_t size)
{
    const FuzzScratch& scratch = FuzzScratch::Get();
    std::unique_ptr<Tokenizer> tokens = Tokenizer::Open(scratch.Write("fuzz.txt", data, size).c_str());
    if (!tokens)
        return false;
    // Every token is converted, numeric or not, so that the conversion also meets text that is no
    // number. The loop relies on NextToken() moving towards the end.
    while (!tokens->AtEnd()) {
        tokens->NextToken();
        tokens->TokenAsFloat();
    }
    return true;
}

bool FuzzMilkshape(const uint8_t* data, size_t size)
{
    const FuzzScratch& scratch = FuzzScratch::Get();
    MilkshapeModel model;
    if (!model.Load(scratch.Write("fuzz.ms3d.txt", data, size).c_str()))
        return false;
    // Animated models bake their skeleton after loading.
    model.BuildSkeleton();
    return true;
}

bool FuzzPackage(const uint8_t* data, size_t size)
{
    const FuzzScratch& scratch = FuzzScratch::Get();
    const std::string name = scratch.Write("fuzz.content", data, size);
    const std::unique_ptr<Package> package = Package::Open(name.c_str());
    if (!package)
        return false;
    // Every entry the archive lists is read through the package.
    std::vector<std::string> entries;
    if (unzFile zip = unzOpen(name.c_str())) {
        // The bound keeps an archive that lists a huge number of entries short: of 5000 readable
        // names the first 4096 are kept.
        for (int more = unzGoToFirstFile(zip); more == UNZ_OK && entries.size() < 4096; more = unzGoToNextFile(zip)) {
            unz_file_info info;
            char entry[512];
            if (unzGetCurrentFileInfo(zip, &info, entry, sizeof entry, nullptr, 0, nullptr, 0) == UNZ_OK)
                entries.push_back(entry);
        }
        unzClose(zip);
    }
    for (const std::string& entry : entries)
        package->ReadFile(entry.c_str());
    return true;
}
