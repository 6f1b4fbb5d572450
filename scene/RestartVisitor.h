#pragma once
#include "scene/NodeVisitor.h"

// Restarts every particle emitter and every animated model of a subtree,
// each node before its children.
class RestartVisitor : public NodeVisitor {
public:
    RestartVisitor() = default;
    ~RestartVisitor() override = default;

    void VisitLight(Light* node) override;
    void VisitBillboard(Billboard* node) override;
    void VisitModelInstance(ModelInstance* node) override;
    void VisitSpriteEmitter(SpriteEmitter* node) override;
    void VisitAnimatedModelInstance(AnimatedModelInstance* node) override;
    void VisitNode(SceneNode* node) override;
};
