#pragma once
#include "core/String.h"
#include "core/XMLSerializable.h"

#include <memory>

class SceneNode;
class XMLNode;

// The XML-bound path of a hierarchy file (element "file"): loads the tree
// at once (doLoad) or on first use, keeps it as the master and hands out
// deep copies that the caller owns.
class ModelRef : public XMLSerializable {
public:
    ModelRef();
    explicit ModelRef(const String& file);
    ModelRef(const ModelRef& other);
    ModelRef& operator=(const ModelRef& other);
    ~ModelRef() override;

    // Drops the tree and takes the name; loads at once when doLoad is set.
    void SetFile(const String& file);
    const String& GetFile() const { return m_file; }
    void SetDoLoad(bool doLoad) { m_doLoad = doLoad; }
    bool GetDoLoad() const { return m_doLoad; }
    bool HasTree() const { return m_tree != nullptr; }

    // The master tree, loaded first when there is none; never null (an
    // empty node when the file does not load). The ModelRef keeps it.
    SceneNode* GetInstance();
    // A deep copy of the master tree for the caller; null when the master's
    // root is left out of copies.
    std::unique_ptr<SceneNode> GetInstanceCopy();
    void ResetInstance();

    void ReadAll(const XMLNode* node) override;

private:
    void Bind();
    void LoadTree();

    String m_file;
    std::unique_ptr<SceneNode> m_tree;
    bool m_doLoad = false;
    // The name was read from data and refused: it is kept, never loaded.
    bool m_refused = false;
};
