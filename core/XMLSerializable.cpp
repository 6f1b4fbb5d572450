#include "core/XMLSerializable.h"

#include "core/BadFileCopy.h"
#include "core/Log.h"
#include "core/MemoryFile.h"
#include "core/PathNames.h"
#include "core/XMLNode.h"
#include "core/XMLProperty.h"

#include <string>
#include <sys/stat.h>

namespace {

bool IsRegularFileOnDisk(const String& path)
{
    std::string found;
    struct stat info;
    return FindOnDisk(NormalizeSeparators(path).Std(), found) && ::stat(found.c_str(), &info) == 0 &&
           S_ISREG(info.st_mode);
}

bool SubtreeHoldsNul(const XMLNode& node)
{
    if (node.GetValue().HoldsNul())
        return true;
    for (size_t i = 0; i < node.GetChildCount(); ++i)
        if (SubtreeHoldsNul(*node.GetChild(i)))
            return true;
    return false;
}

// The depth below the file's root of the items of an object's lists (root,
// object, list, item).
constexpr int kListItemDepth = 3;

// What a player's file holds goes back into it and into names the game
// opens, and a NUL character cuts such a name short: a value holding one is
// refused. One inside a list item drops the whole item; any other is
// removed, so that its key keeps its default.
void RefuseValuesWithNul(XMLNode& node, int depth, const String& path)
{
    for (size_t i = 0; i < node.GetChildCount();) {
        XMLNode& child = *node.GetChild(i);
        if (child.GetKind() == XMLNode::ELEMENT && depth + 1 == kListItemDepth && SubtreeHoldsNul(child)) {
            Log::Printf("XMLSerializable::LoadUserFile : An entry '%s' of '%s' in '%s' holds a NUL character and is "
                        "dropped",
                        child.GetName().c_str(), node.GetName().c_str(), path.c_str());
            node.RemoveChild(i);
        } else if (child.GetKind() == XMLNode::ELEMENT) {
            RefuseValuesWithNul(child, depth + 1, path);
            ++i;
        } else if (child.GetValue().HoldsNul()) {
            Log::Printf("XMLSerializable::LoadUserFile : '%s' of '%s' in '%s' holds a NUL character; the default is "
                        "kept",
                        child.GetName().c_str(), node.GetName().c_str(), path.c_str());
            node.RemoveChild(i);
        } else {
            ++i;
        }
    }
}

} // namespace

XMLSerializable::XMLSerializable(const String& tag) : m_tag(tag) {}

XMLSerializable::XMLSerializable(const XMLSerializable& other) : XMLObjectBase(), m_tag(other.m_tag) {}

XMLSerializable& XMLSerializable::operator=(const XMLSerializable& other)
{
    m_tag = other.m_tag;
    return *this;
}

XMLSerializable::~XMLSerializable() = default;

void XMLSerializable::AddFloat(const String& key, float* member, float defaultValue)
{
    AddProperty(key, std::make_unique<XMLFloatProperty>(member, defaultValue));
}

void XMLSerializable::AddInt(const String& key, int* member, int defaultValue)
{
    AddProperty(key, std::make_unique<XMLIntProperty>(member, defaultValue));
}

void XMLSerializable::AddUInt(const String& key, unsigned* member, unsigned defaultValue)
{
    AddProperty(key, std::make_unique<XMLUIntProperty>(member, defaultValue));
}

void XMLSerializable::AddBool(const String& key, bool* member, bool defaultValue)
{
    AddProperty(key, std::make_unique<XMLBoolProperty>(member, defaultValue));
}

void XMLSerializable::AddString(const String& key, String* member, const String& defaultValue)
{
    AddProperty(key, std::make_unique<XMLStringProperty>(member, defaultValue));
}

void XMLSerializable::AddProperty(const String& key, std::unique_ptr<XMLProperty> binder)
{
    m_properties[key] = std::move(binder);
}

void XMLSerializable::AddChild(const String& key, XMLSerializable* child)
{
    m_children.emplace(key, child);
}

bool XMLSerializable::Load(const String& key, const XMLNode* node)
{
    const XMLNode* element = node ? node->Find(key) : nullptr;
    if (!element)
        return false;
    ReadAll(element);
    return true;
}

void XMLSerializable::Save(const String& key, XMLNode* node) const
{
    WriteAll(node->AddElement(key));
}

void XMLSerializable::ReadAll(const XMLNode* node)
{
    for (const auto& property : m_properties)
        property.second->Read(property.first, node);
    for (const auto& child : m_children)
        child.second->Load(child.first, node);
}

void XMLSerializable::WriteAll(XMLNode* node) const
{
    for (const auto& property : m_properties)
        property.second->Write(property.first, node);
    for (const auto& child : m_children)
        child.second->Save(child.first, node);
}

void XMLSerializable::Read(const String& key, const XMLNode* node)
{
    Load(key, node);
}

void XMLSerializable::Write(const String& key, XMLNode* node) const
{
    Save(key, node);
}

bool XMLSerializable::LoadFromFile(const String& path)
{
    return LoadFromFileChecked(path) == LoadResult::LOADED;
}

XMLSerializable::LoadResult XMLSerializable::LoadFromFileChecked(const String& path)
{
    return ParseAndLoad(path, false);
}

XMLSerializable::LoadResult XMLSerializable::ParseAndLoad(const String& path, bool playersFile)
{
    XMLNode::ParseStatus status;
    std::unique_ptr<XMLNode> root(XMLNode::ParseFile(path, &status));
    if (!root)
        return status == XMLNode::ParseStatus::MALFORMED ? LoadResult::UNPARSABLE : LoadResult::MISSING;
    if (playersFile)
        RefuseValuesWithNul(*root, 0, path);
    Load(m_tag, root.get());
    return LoadResult::LOADED;
}

XMLSerializable::LoadResult XMLSerializable::LoadUserFile(const String& path)
{
    std::string found;
    struct stat info;
    const bool there = FindOnDisk(NormalizeSeparators(path).Std(), found) && ::stat(found.c_str(), &info) == 0;
    // Something other than a file in its place (a folder, a pipe) holds
    // nothing to read, and every save would fail on it: it is set aside
    // unopened, as a damaged file is.
    if (there && !S_ISREG(info.st_mode)) {
        Log::Printf("XMLSerializable::LoadUserFile : '%s' is not a regular file; it is not read", found.c_str());
        SetAsideBadFile(path);
        return LoadResult::UNPARSABLE;
    }
    // A per-user file far larger than the program ever writes is not read:
    // parsing it would take many times its size in memory.
    if (there && static_cast<long long>(info.st_size) > MaxUserFileSize) {
        Log::Printf("XMLSerializable::LoadUserFile : '%s' holds %lld bytes, more than the %lld a per-user file may; it "
                    "is not read",
                    found.c_str(), static_cast<long long>(info.st_size), MaxUserFileSize);
        SetAsideBadFile(path);
        return LoadResult::UNPARSABLE;
    }
    LoadResult result = ParseAndLoad(path, true);
    // A file that is there but could not be read (no permission, too large)
    // would otherwise be replaced by the next save just like a damaged one.
    if (result == LoadResult::MISSING && IsRegularFileOnDisk(path))
        result = LoadResult::UNPARSABLE;
    if (result == LoadResult::UNPARSABLE)
        SetAsideBadFile(path);
    return result;
}

bool XMLSerializable::SaveToFile(const String& path) const
{
    XMLNode root;
    root.SetName("xml");
    Save(m_tag, &root);
    MemoryFile file;
    file.AppendString(root.ToString(0));
    return file.SaveAs(path);
}

bool XMLSerializable::SaveToOwnFile() const
{
    return false;
}

void XMLSerializable::CopyBoundValues(const XMLSerializable& other)
{
    if (&other == this)
        return;
    for (const auto& property : m_properties) {
        auto source = other.m_properties.find(property.first);
        if (source != other.m_properties.end())
            property.second->CopyValue(*source->second);
    }
}
