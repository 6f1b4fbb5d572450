/*
 * Puts a model into the scene by giving each of its meshes a render item of its own. SetModel
 * builds the items and SetShader assigns shaders to the items that exist, so the model has to be
 * set first. After each update PostUpdate carries the items' spheres into world space, and Draw
 * uses them to cull item by item within a node that has already passed its own culling.
 */
#include "scene/ModelInstance.h"

#include "core/Log.h"
#include "render/Camera.h"
#include "render/Frustum.h"
#include "render/Mesh.h"
#include "render/MeshInstance.h"
#include "render/RenderList.h"
#include "scene/ItemShaders.h"
#include "scene/MeshModel.h"
#include "scene/NodeVisitor.h"
#include "scene/StateAnimController.h"

std::unique_ptr<ModelInstance> ModelInstance::Load(const String& modelFile, const String& shaderList)
{
    MeshModel* model = MeshModel::Load(modelFile);
    if (model == nullptr) {
        Log::Printf("ModelInstance::Load Could Not Load Model: %s", modelFile.c_str());
        return nullptr;
    }
    auto instance = std::make_unique<ModelInstance>();
    instance->SetModel(model);
    if (!instance->SetShader(shaderList)) {
        Log::Printf("ModelInstance::Load Could Not Set Shader: %s", shaderList.c_str());
        return nullptr;
    }
    return instance;
}

ModelInstance::ModelInstance() = default;

ModelInstance::ModelInstance(const ModelInstance& other) : SceneNode(other)
{
    // Builds new items instead of copying the source's, so that each worldMatrix points at this
    // node's m_world.
    SetModel(other.m_model.Get());
    for (size_t i = 0; i < m_items.size() && i < other.m_items.size(); ++i) {
        const MeshInstance& from = *other.m_items[i];
        MeshInstance& to = *m_items[i];
        if (from.GetShader() != nullptr)
            to.SetShader(from.GetShader());
        if (from.GetMesh() != nullptr)
            to.SetMesh(from.GetMesh());
        to.owner = from.owner;
    }
}

ModelInstance::~ModelInstance()
{
    // The items go first: they point into the model's meshes.
    m_items.clear();
}

void ModelInstance::SetModel(MeshModel* model)
{
    // The items point into the old model's meshes, so they go before the reference to it is
    // dropped.
    m_items.clear();
    m_model.Reset(model);
    if (model == nullptr) {
        m_localSphere = Sphere();
        return;
    }
    m_localSphere = model->GetBoundingSphere();
    for (const std::unique_ptr<Mesh>& mesh : model->GetMeshes()) {
        auto item = std::make_unique<MeshInstance>();
        item->variables.Init();
        item->worldMatrix = &m_world;
        item->SetMesh(mesh.get());
        // Still in model space; PostUpdate replaces it with the world sphere that Draw expects.
        item->sphere = Sphere(mesh->GetCenter(), mesh->GetRadius());
        m_items.push_back(std::move(item));
    }
}

bool ModelInstance::SetShader(const String& shaderList)
{
    return SetItemShaders(m_items, shaderList, "ModelInstance");
}

void ModelInstance::AddController(StateAnimController* controller)
{
    if (controller == nullptr)
        return;
    // The model-specific copy is tried first; a controller that gives none is handed to the base
    // class, which asks for a plain node copy.
    if (std::unique_ptr<StateAnimController> copy = controller->CloneForModelInstance(this))
        m_controllers.push_back(std::move(copy));
    else
        SceneNode::AddController(controller);
}

void ModelInstance::Accept(NodeVisitor* visitor) { visitor->VisitModelInstance(this); }

void ModelInstance::Draw(Camera*, RenderList* list)
{
    for (auto& item : m_items)
        if (Frustum::SphereVisible(item->sphere))
            list->AddItem(item.get());
}

void ModelInstance::PostUpdate(float)
{
    for (auto& item : m_items) {
        const Mesh* mesh = item->GetMesh();
        if (mesh == nullptr)
            continue;
        Vector3 centre = mesh->GetCenter();
        // FinishUpdate has already multiplied the scale into m_world, so the centre needs no
        // scaling of its own.
        centre.TransformPoint(m_world);
        item->sphere = Sphere(centre, mesh->GetRadius() * m_scale);
    }
}
