#pragma once
#include "core/RefPtr.h"
#include "scene/SceneNode.h"

#include <memory>
#include <vector>

class MeshInstance;
class MeshModel;

// The scene node showing one MeshModel: one render item per mesh, each with
// a shader from a ":"-separated list (cycled), its sphere kept in world space.
class ModelInstance : public SceneNode {
public:
    // A new instance for the caller, or null after logging.
    static std::unique_ptr<ModelInstance> Load(const String& modelFile, const String& shaderList);

    ModelInstance();
    // Shares the model and the items' shaders; items bound to this node.
    ModelInstance(const ModelInstance& other);
    ~ModelInstance() override;

    void SetModel(MeshModel* model);
    bool SetShader(const String& shaderList);

    void AddController(StateAnimController* controller) override;
    void Accept(NodeVisitor* visitor) override;
    void Draw(Camera* camera, RenderList* list) override;
    void PostUpdate(float dt) override;

    MeshModel* GetModel() const { return m_model.Get(); }
    size_t ItemCount() const { return m_items.size(); }
    MeshInstance& Item(size_t i) const { return *m_items[i]; }

private:
    // Items are not copyable, so each lives on its own.
    std::vector<std::unique_ptr<MeshInstance>> m_items;
    RefPtr<MeshModel> m_model;
};
