#include "scene/ModelRef.h"

#include "core/PathNames.h"
#include "scene/Hierarchy.h"
#include "scene/InstanceBuilder.h"
#include "scene/SceneNode.h"

ModelRef::ModelRef() : XMLSerializable("file") { Bind(); }

ModelRef::ModelRef(const String& file) : XMLSerializable("file")
{
    Bind();
    SetFile(file);
}

ModelRef::ModelRef(const ModelRef& other) : XMLSerializable("file")
{
    Bind();
    *this = other;
}

ModelRef& ModelRef::operator=(const ModelRef& other)
{
    // Assigning to itself must not destroy the tree it would copy.
    if (this == &other)
        return *this;
    m_tree.reset();
    m_doLoad = other.m_doLoad;
    m_file = other.m_file;
    m_refused = other.m_refused;
    if (other.m_tree != nullptr)
        m_tree = InstanceBuilder().Build(other.m_tree.get());
    XMLSerializable::operator=(other);
    return *this;
}

ModelRef::~ModelRef() = default;

void ModelRef::Bind()
{
    AddString("file", &m_file, "");
    AddBool("doLoad", &m_doLoad, false);
}

void ModelRef::LoadTree()
{
    // A name refused when it was read stays for writing back; a tree made
    // later from it (after a release, say) must not open it either.
    if (!m_refused)
        m_tree = LoadHierarchy(m_file);
    if (m_tree == nullptr)
        m_tree = std::make_unique<SceneNode>();
}

void ModelRef::SetFile(const String& file)
{
    m_tree.reset();
    // The name read from data, given again, is still refused.
    m_refused = m_refused && file == m_file;
    m_file = file;
    if (m_doLoad)
        LoadTree();
}

SceneNode* ModelRef::GetInstance()
{
    if (m_tree == nullptr)
        LoadTree();
    return m_tree.get();
}

std::unique_ptr<SceneNode> ModelRef::GetInstanceCopy()
{
    return InstanceBuilder().Build(GetInstance());
}

void ModelRef::ResetInstance() { m_tree = std::make_unique<SceneNode>(); }

void ModelRef::ReadAll(const XMLNode* node)
{
    XMLSerializable::ReadAll(node);
    const String file = m_file;
    // A name from data that leaves the data folders is never read; the name
    // stays, so it is written back as it was.
    m_refused = !CheckDataPath(file, "ModelRef::ReadAll");
    if (m_refused) {
        ResetInstance();
        return;
    }
    SetFile(file);
}
