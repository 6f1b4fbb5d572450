/*
 * Holds the table that ties each target's name to its body and to the places its shipped examples
 * come from. FindFuzzTarget() looks a name up in it, and ShippedSeeds() turns a target's sources
 * into file paths by walking each with FilesBelow() and keeping those with the right ending. The
 * root folders are fixed when the program is built.
 */
#include "fuzz/FuzzTarget.h"
#include "fuzz/FuzzBodies.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

using Root = FuzzTarget::Root;

// Compares the end of the file name, not what follows its last dot, so ".txt" matches "a.ms3d.txt"
// and an extension with two dots would work too. The length check keeps the iterator arithmetic
// inside the name.
bool HasExtension(const fs::path& path, const std::string& extension)
{
    const std::string name = path.filename().string();
    if (name.size() < extension.size())
        return false;
    return std::equal(extension.begin(), extension.end(), name.end() - std::ptrdiff_t(extension.size()),
                      [](char a, char b) { return std::tolower((unsigned char)a) == std::tolower((unsigned char)b); });
}

std::string RootFolder(Root root)
{
    switch (root) {
    case Root::SOURCE:
        return VORLIX_SOURCE_DIR;
    case Root::GENERATED:
        return VORLIX_GENERATED_DATA;
    case Root::BUILD:
        break;
    }
    return VORLIX_BINARY_DIR;
}

} // namespace

const std::vector<FuzzTarget>& FuzzTargets()
{
    // Targets with an empty source list have no shipped files, so ShippedSeeds() returns nothing
    // for them.
    static const std::vector<FuzzTarget> targets = {
        {"xml", FuzzXml,
         {{Root::SOURCE, "data", ".xml"}, {Root::SOURCE, "data", ".lvl"}, {Root::SOURCE, "data", ".game"}}},
        {"serializable", FuzzSerializable, {}},
        {"tokenizer", FuzzTokenizer,
         {{Root::SOURCE, "data", ".shader"}, {Root::SOURCE, "data", ".tex"}, {Root::SOURCE, "data", ".bmfont"}}},
        {"milkshape", FuzzMilkshape, {{Root::SOURCE, "data/models", ".txt"}}},
        {"package", FuzzPackage, {{Root::BUILD, "data.content", ".content"}}},
        {"level", FuzzLevel, {{Root::SOURCE, "data/levels", ".lvl"}}},
        {"gamedescription", FuzzGameDescription, {{Root::SOURCE, "data", ".game"}}},
        {"levellist", FuzzLevelList, {{Root::SOURCE, "data/Levels.xml", ".xml"}}},
        {"userfiles", FuzzUserFiles, {}},
        {"hierarchy", FuzzHierarchy, {}},
        {"font", FuzzFont, {{Root::SOURCE, "data", ".bmfont"}}},
        {"emitter", FuzzEmitter, {{Root::SOURCE, "data", ".emitter"}}},
        {"beam", FuzzBeam, {{Root::SOURCE, "data", ".beam"}}},
        {"shader", FuzzShader, {{Root::SOURCE, "data", ".shader"}}},
        {"shadertype", FuzzShaderType, {}},
        {"texturescript", FuzzTextureScript, {}},
        {"texel", FuzzTexel, {}},
        {"sounddefinition", FuzzSoundDefinition, {}},
        {"wave", FuzzWave, {{Root::GENERATED, "data/sound", ".wav"}}},
        {"ogg", FuzzOgg, {{Root::GENERATED, "data/sound", ".ogg"}}},
    };
    return targets;
}

// The pointer leads into the static table and stays valid until the process ends. Names are
// matched exactly, including case.
const FuzzTarget* FindFuzzTarget(const std::string& name)
{
    for (const FuzzTarget& target : FuzzTargets())
        if (name == target.name)
            return &target;
    return nullptr;
}

std::vector<std::string> ShippedSeeds(const FuzzTarget& target)
{
    std::vector<std::string> files;
    for (const FuzzTarget::SeedSource& source : target.shipped)
        for (const std::string& file : FilesBelow(RootFolder(source.root) + "/" + source.folder))
            if (HasExtension(file, source.extension))
                files.push_back(file);
    return files;
}

std::vector<std::string> FilesBelow(const std::string& folder)
{
    std::vector<std::string> files;
    std::error_code error;
    // A source may name one file, as "data.content" does; it is returned alone, and ShippedSeeds()
    // still checks its extension.
    if (fs::is_regular_file(folder, error)) {
        files.push_back(folder);
        return files;
    }
    // The error code form keeps a missing folder from throwing: the loop does not start and the
    // list stays empty.
    for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        if (it->is_regular_file(error))
            files.push_back(it->path().string());
    // Directory order is unspecified, so sorting gives the same sequence on every run.
    std::sort(files.begin(), files.end());
    return files;
}
