#pragma once
#include "core/RefPtr.h"
#include "scene/SceneNode.h"

#include <memory>
#include <vector>

class AnimatedModel;
class MeshInstance;
struct BoneRecord;

// The scene node showing one AnimatedModel: one plain child node per bone,
// each posed by its own NodeAnimator, and one skinned render item per mesh.
// The items reach the render queue with the bone table through
// MeshInstance::bones (their world matrix is the instance's own): the table
// has an entry for every bone index a vertex can carry, the world matrix of
// that bone's node, or the instance's world matrix for a vertex without a
// bone and for an index no bone has.
class AnimatedModelInstance : public SceneNode {
public:
    // Entries of the bone table: every value of a vertex's bone byte.
    static constexpr size_t kBoneTableSize = 256;

    // An instance of the animation file with the shaders of the list
    // (cycled over the meshes); an empty list leaves the items without a
    // shader, undrawn. Null after logging when the model or a shader does
    // not load.
    static std::unique_ptr<AnimatedModelInstance> Load(const String& fileName, const String& shaderList);

    // Counts the model, builds the bone nodes and the items and selects
    // every bone's first state.
    explicit AnimatedModelInstance(AnimatedModel* model);
    // Shares the model and the items' shaders; the bone nodes are not
    // copied (the instance builder copies the children and then calls
    // BindBones), so the table starts with the instance's own matrix.
    AnimatedModelInstance(const AnimatedModelInstance& other);
    ~AnimatedModelInstance() override;

    bool SetShader(const String& shaderList);
    // Points the table at the bone nodes among the children: the root bones
    // are the first children in order, and each bone node's first children
    // are its child bones.
    void BindBones();

    void Accept(NodeVisitor* visitor) override;
    // Adds every item that has a shader.
    void Draw(Camera* camera, RenderList* list) override;
    // Places the items' spheres in the world.
    void PostUpdate(float dt) override;

    AnimatedModel* GetModel() const { return m_model.Get(); }
    const std::vector<const Matrix4*>& BoneTable() const { return m_bones; }
    size_t ItemCount() const { return m_items.size(); }
    MeshInstance& Item(size_t i) const { return *m_items[i]; }

private:
    void MakeItems();
    void CreateBoneNode(SceneNode* parent, const BoneRecord& bone);

    RefPtr<AnimatedModel> m_model;
    std::vector<const Matrix4*> m_bones;
    std::vector<std::unique_ptr<MeshInstance>> m_items;
};
