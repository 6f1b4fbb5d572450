#pragma once
#include "scene/NodeVisitor.h"

#include <memory>

// Makes a deep copy of a scene tree, each node by its kind's copy
// constructor.
class InstanceBuilder : public NodeVisitor {
public:
    InstanceBuilder() = default;

    // The copy of the tree under root, for the caller; null for a null root
    // and for a root left out of copies.
    std::unique_ptr<SceneNode> Build(SceneNode* root);

    void VisitLight(Light* node) override;
    void VisitBillboard(Billboard* node) override;
    void VisitModelInstance(ModelInstance* node) override;
    void VisitSpriteEmitter(SpriteEmitter* node) override;
    void VisitAnimatedModelInstance(AnimatedModelInstance* node) override;
    void VisitNode(SceneNode* node) override;

    // Carries the source's controllers to the copy, hangs the copy under the
    // current copy (the first one becomes the root) and copies the source's
    // children beneath it.
    void Attach(std::unique_ptr<SceneNode> copy, SceneNode* source);

private:
    std::unique_ptr<SceneNode> m_root;
    SceneNode* m_current = nullptr;
};
