/*
 * Places a shared animated model in the scene: a tree of bone nodes under this node, and one
 * drawable item per mesh. The items share a table of pointers to the bone nodes' world matrices,
 * so a bone that moves is seen through the table without copying. Entries without a bone node
 * point at this node's own world matrix. PostUpdate moves the items' spheres into world space, and
 * Draw hands the items that have a shader to the render list.
 */
#include "scene/AnimatedModelInstance.h"

#include "core/Log.h"
#include "render/Mesh.h"
#include "render/MeshInstance.h"
#include "render/RenderList.h"
#include "scene/AnimatedModel.h"
#include "scene/BoneRecord.h"
#include "scene/ItemShaders.h"
#include "scene/NodeAnimator.h"
#include "scene/NodeVisitor.h"

std::unique_ptr<AnimatedModelInstance> AnimatedModelInstance::Load(const String& fileName, const String& shaderList)
{
    std::unique_ptr<AnimatedModelInstance> instance = AnimatedModel::CreateInstance(fileName);
    if (instance == nullptr) {
        Log::Printf("AnimatedModelInstance::Load Could Not Load Animation: %s", fileName.c_str());
        return nullptr;
    }
    // An empty list skips the call and leaves the items as MakeItems built them. When the shaders
    // cannot be set, the new instance is destroyed on return.
    if (!shaderList.empty() && !instance->SetShader(shaderList)) {
        Log::Printf("AnimatedModelInstance::Load Could Not Set Shader: %s", shaderList.c_str());
        return nullptr;
    }
    return instance;
}

AnimatedModelInstance::AnimatedModelInstance(AnimatedModel* model)
    : m_model(model), m_bones(kBoneTableSize, &m_world)
{
    // Bind later pairs children with bone records by position, so the root bone nodes have to be
    // the first children, in record order.
    for (const auto& bone : m_model->GetRootBones())
        CreateBoneNode(this, *bone);
    m_localSphere = m_model->GetBoundingSphere();
    m_worldSphere = m_localSphere;
    ResetAnimationState();
    MakeItems();
}

// The other instance's table points at its own nodes, so it is not taken over: here each entry
// starts at this node's world matrix. BindBones points the entries at the bone nodes, and can do
// so only once this node has its children.
AnimatedModelInstance::AnimatedModelInstance(const AnimatedModelInstance& other)
    : SceneNode(other), m_model(other.m_model), m_bones(kBoneTableSize, &m_world)
{
    MakeItems();
    for (size_t i = 0; i < m_items.size() && i < other.m_items.size(); ++i) {
        if (other.m_items[i]->GetShader() != nullptr)
            m_items[i]->SetShader(other.m_items[i]->GetShader());
        m_items[i]->owner = other.m_items[i]->owner;
    }
}

AnimatedModelInstance::~AnimatedModelInstance()
{
    // The items point into the model's meshes, so they go before the
    // model is let go.
    m_items.clear();
}

void AnimatedModelInstance::MakeItems()
{
    const std::vector<std::unique_ptr<Mesh>>& meshes = m_model->GetMeshes();
    for (size_t i = 0; i < meshes.size(); ++i) {
        auto item = std::make_unique<MeshInstance>();
        item->variables.Init();
        item->SetMesh(meshes[i].get());
        item->worldMatrix = &m_world;
        // The items keep the address of the table itself, so BindBones can refill it without
        // touching them.
        item->bones = &m_bones;
        // Still in model space; PostUpdate replaces it with the world-space sphere. The model
        // stores one sphere per mesh in the same order, which makes the shared index valid.
        item->sphere = m_model->GetMeshSpheres()[i];
        m_items.push_back(std::move(item));
    }
}

void AnimatedModelInstance::CreateBoneNode(SceneNode* parent, const BoneRecord& bone)
{
    NodeAnimator animator;
    animator.SetBoneTrack(bone.track.Get());
    animator.SetAnimationSet(m_model->GetAnimationSet());
    animator.SetRestMatrix(bone.rest);
    auto made = std::make_unique<SceneNode>();
    // Bones are placed by their animators and never culled on their own.
    made->SetDetailThreshold(0.0f);
    made->SetMatrix(bone.rest);
    made->AddController(&animator);
    SceneNode* node = parent->AddChild(std::move(made));
    // A bone whose index lies outside the table still gets a node, so that its children hang from
    // the right parent, but no entry.
    if (bone.index >= 0 && size_t(bone.index) < m_bones.size())
        m_bones[size_t(bone.index)] = &node->GetWorldMatrix();
    for (const auto& child : bone.children)
        CreateBoneNode(node, *child);
}

namespace {
// Walks records and nodes in step, depth first. Extra nodes after the bones are ignored, while one
// inserted before them would shift the pairing; if nodes run out, the remaining entries keep their
// earlier value.
void Bind(std::vector<const Matrix4*>& table, const std::vector<std::unique_ptr<BoneRecord>>& bones,
          const SceneNode& parent)
{
    auto node = parent.GetChildren().begin();
    for (const auto& bone : bones) {
        if (node == parent.GetChildren().end())
            return;
        if (bone->index >= 0 && size_t(bone->index) < table.size())
            table[size_t(bone->index)] = &(*node)->GetWorldMatrix();
        Bind(table, bone->children, **node);
        ++node;
    }
}
} // namespace

void AnimatedModelInstance::BindBones()
{
    // Resetting first means no entry is left pointing at a node from an earlier binding.
    m_bones.assign(kBoneTableSize, &m_world);
    Bind(m_bones, m_model->GetRootBones(), *this);
}

bool AnimatedModelInstance::SetShader(const String& shaderList)
{
    return SetItemShaders(m_items, shaderList, "AnimatedModelInstance");
}

void AnimatedModelInstance::Accept(NodeVisitor* visitor) { visitor->VisitAnimatedModelInstance(this); }

void AnimatedModelInstance::Draw(Camera*, RenderList* list)
{
    for (auto& item : m_items)
        if (item->GetShader() != nullptr)
            list->AddItem(item.get());
}

void AnimatedModelInstance::PostUpdate(float)
{
    const std::vector<Sphere>& spheres = m_model->GetMeshSpheres();
    for (size_t i = 0; i < m_items.size() && i < spheres.size(); ++i) {
        // Starts from the model's bind-pose sphere each time, not from the item's last one, so
        // transforms do not pile up. The radius takes only the scale: 2 at scale 3 becomes 6.
        Vector3 centre = spheres[i].centre;
        centre.TransformPoint(m_world);
        m_items[i]->sphere = Sphere(centre, spheres[i].radius * m_scale);
    }
}
