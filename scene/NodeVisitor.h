#pragma once

class Light;
class Billboard;
class ModelInstance;
class SpriteEmitter;
class AnimatedModelInstance;
class SceneNode;

// Double dispatch over the node kinds: a node's Accept calls the visit of
// its own kind. A visitor walks deeper only through SceneNode::VisitChildren.
class NodeVisitor {
public:
    virtual ~NodeVisitor() = default;
    virtual void VisitLight(Light* node) = 0;
    virtual void VisitBillboard(Billboard* node) = 0;
    virtual void VisitModelInstance(ModelInstance* node) = 0;
    virtual void VisitSpriteEmitter(SpriteEmitter* node) = 0;
    virtual void VisitAnimatedModelInstance(AnimatedModelInstance* node) = 0;
    virtual void VisitNode(SceneNode* node) = 0;
};
