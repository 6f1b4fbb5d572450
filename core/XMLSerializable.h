#pragma once
#include "core/String.h"
#include "core/XMLObjectBase.h"

#include <map>
#include <memory>

class XMLNode;
class XMLProperty;

// The base of every object kept in an XML file. A derived class binds each
// member to a key with a default in its constructors; the object then loads
// and saves itself. Bindings hold addresses inside the object, so:
//   - every constructor binds, the copy constructor included;
//   - a copy binds first and takes the values after (CopyBoundValues or its
//     own assignment), since binding writes the defaults into the members;
//   - assignment of this base copies only the tag.
class XMLSerializable : public XMLObjectBase {
public:
    // How a whole-file load ended.
    enum class LoadResult { LOADED, MISSING, UNPARSABLE };

    explicit XMLSerializable(const String& tag);
    // Empty bindings and the same tag.
    XMLSerializable(const XMLSerializable& other);
    // Copies only the tag.
    XMLSerializable& operator=(const XMLSerializable& other);
    ~XMLSerializable() override;

    void AddFloat(const String& key, float* member, float defaultValue);
    void AddInt(const String& key, int* member, int defaultValue);
    void AddUInt(const String& key, unsigned* member, unsigned defaultValue);
    void AddBool(const String& key, bool* member, bool defaultValue);
    void AddString(const String& key, String* member, const String& defaultValue);
    // Binds a made binder and owns it; one bound earlier to the key is
    // deleted and replaced.
    void AddProperty(const String& key, std::unique_ptr<XMLProperty> binder);
    // Binds a member object (not owned); a key already bound keeps its
    // first child.
    void AddChild(const String& key, XMLSerializable* child);

    // Reads the object from the child element `key` of node; false, leaving
    // the object unchanged, when there is none.
    virtual bool Load(const String& key, const XMLNode* node);
    // Appends an element `key` to node and writes the object into it.
    virtual void Save(const String& key, XMLNode* node) const;
    // Every property in key order, then every child in key order.
    virtual void ReadAll(const XMLNode* node);
    virtual void WriteAll(XMLNode* node) const;

    // Parses the file and loads the object from the root's element named by
    // the tag; false when the file cannot be read or parsed.
    bool LoadFromFile(const String& path);
    // The same, telling a missing file from one that does not parse.
    LoadResult LoadFromFileChecked(const String& path);
    // For per-user files: LoadFromFileChecked, and a file that exists but
    // does not parse, cannot be read, is larger than MaxUserFileSize or is
    // no regular file (a folder, say; those two logged, and not parsed) is
    // set aside (SetAsideBadFile) so that saving defaults later does not
    // destroy it; that case gives UNPARSABLE. A value that holds a NUL
    // character is refused with a log line naming the file: its key keeps
    // the default, and an item of a list it lies in is dropped.
    LoadResult LoadUserFile(const String& path);

    // The largest per-user file read: many times what the program writes.
    static constexpr long long MaxUserFileSize = 4ll * 1024ll * 1024ll;

    // Writes the object inside a root element "xml"; missing directories
    // are created.
    bool SaveToFile(const String& path) const;
    // For an object that keeps the file it was loaded from: saves it there.
    // Objects that keep none return false.
    virtual bool SaveToOwnFile() const;

    const String& GetTag() const { return m_tag; }

    // From XMLObjectBase: Load and Save.
    void Read(const String& key, const XMLNode* node) final;
    void Write(const String& key, XMLNode* node) const final;

protected:
    // Takes over the values of every property that `other` binds under the
    // same key with the same kind (lists included); members not bound and
    // child objects are the copier's own business.
    void CopyBoundValues(const XMLSerializable& other);

private:
    // LoadFromFileChecked; for a player's file, values holding a NUL
    // character are refused first.
    LoadResult ParseAndLoad(const String& path, bool playersFile);

    std::map<String, std::unique_ptr<XMLProperty>> m_properties;
    std::map<String, XMLSerializable*> m_children;
    String m_tag;
};
