#include "scene/MeshModel.h"

#include "core/Log.h"
#include "core/MilkshapeModel.h"
#include "render/Mesh.h"

namespace {
// Never destroyed: a model still held at exit can then leave it safely.
std::map<String, MeshModel*>& Models()
{
    static auto* models = new std::map<String, MeshModel*>;
    return *models;
}

String Lower(const String& name)
{
    String key = name;
    key.ToLower();
    return key;
}
} // namespace

const std::map<String, MeshModel*>& MeshModel::Registry() { return Models(); }

MeshModel* MeshModel::Load(const String& fileName)
{
    auto it = Models().find(Lower(fileName));
    if (it != Models().end())
        return it->second;
    auto* model = new MeshModel(fileName);
    if (model->CreateModel())
        return model;
    Log::Write((String("Model::Load Could Not Load Model: ") + fileName).c_str());
    delete model;
    return nullptr;
}

MeshModel::MeshModel(const String& fileName) : m_fileName(fileName) { Models()[Lower(fileName)] = this; }

MeshModel::~MeshModel()
{
    for (Mesh* mesh : m_meshes)
        delete mesh;
    auto it = Models().find(Lower(m_fileName));
    if (it != Models().end() && it->second == this)
        Models().erase(it);
}

bool MeshModel::CreateModel()
{
    MilkshapeModel& milkshape = MilkshapeModel::Shared();
    if (!milkshape.Load(m_fileName)) {
        Log::Printf("Model::CreateModel Could Not Load Model: %s", m_fileName.c_str());
        return false;
    }
    if (!ConvertMilkshape(milkshape)) {
        Log::Printf("Model::CreateModel Could not convert from milkshape: %s", m_fileName.c_str());
        return false;
    }
    ComputeBoundingSphere();
    return true;
}

bool MeshModel::ConvertMilkshape(const MilkshapeModel& source)
{
    for (const MilkshapeMesh& group : source.Meshes()) {
        auto* mesh = new Mesh;
        m_meshes.push_back(mesh);
        IndexGroup triangles;
        for (const MilkshapeTriangle& t : group.triangles) {
            for (int c = 0; c < 3; ++c) {
                const int v = t.vertices[c], n = t.normals[c];
                if (v < 0 || v >= int(group.vertices.size()) || n < 0 || n >= int(group.normals.size()))
                    return false;
                const MilkshapeVertex& mv = group.vertices[v];
                triangles.indices.push_back(mesh->AddVertex(Vector3(mv.x, mv.y, mv.z), group.normals[n],
                                                            Vector2(mv.u, 1.0f - mv.v)));
            }
        }
        mesh->groups.push_back(std::move(triangles));
    }
    return true;
}

void MeshModel::ComputeBoundingSphere()
{
    m_sphere = Sphere();
    for (Mesh* mesh : m_meshes) {
        mesh->ComputeBoundingSphere();
        m_sphere.Merge(Sphere(mesh->GetCenter(), mesh->GetRadius()));
    }
}
