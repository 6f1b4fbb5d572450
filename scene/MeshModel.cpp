#include "scene/MeshModel.h"

#include "core/Log.h"
#include "core/MilkshapeModel.h"
#include "render/Mesh.h"
#include "scene/MeshConfigCache.h"
#include "scene/ModelConverter.h"

namespace {
// Never destroyed: a model still held at exit can then leave it safely.
std::map<String, MeshModel*>& Models()
{
    static auto* models = new std::map<String, MeshModel*>;
    return *models;
}

// The configurations the live models were converted with; forgotten with
// the last model, so a later load reads the files as they are then.
MeshConfigCache& Configs()
{
    static auto* configs = new MeshConfigCache;
    return *configs;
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
    // Held here until it loads; then the registry and the counts hold it.
    auto model = std::make_unique<MeshModel>(fileName);
    if (model->CreateModel())
        return model.release();
    Log::Write((String("Model::Load Could Not Load Model: ") + fileName).c_str());
    return nullptr;
}

MeshModel::MeshModel(const String& fileName) : m_fileName(fileName) { Models()[Lower(fileName)] = this; }

MeshModel::~MeshModel()
{
    m_meshes.clear();
    auto it = Models().find(Lower(m_fileName));
    if (it != Models().end() && it->second == this)
        Models().erase(it);
    if (Models().empty())
        Configs().Clear();
}

bool MeshModel::CreateModel()
{
    MilkshapeModel& milkshape = MilkshapeModel::Shared();
    if (!milkshape.Load(m_fileName)) {
        Log::Printf("Model::CreateModel Could Not Load Model: %s", m_fileName.c_str());
        return false;
    }
    if (!ModelConverter::ConvertMilkshape(milkshape, m_meshes, &Configs())) {
        Log::Printf("Model::CreateModel Could not convert from milkshape: %s", m_fileName.c_str());
        return false;
    }
    ComputeBoundingSphere();
    return true;
}

void MeshModel::ComputeBoundingSphere()
{
    m_sphere = Sphere();
    for (const std::unique_ptr<Mesh>& mesh : m_meshes) {
        mesh->ComputeBoundingSphere();
        m_sphere.Merge(Sphere(mesh->GetCenter(), mesh->GetRadius()));
    }
}
