#pragma once
#include "core/String.h"

class AnimState;
class SceneNode;
class ModelInstance;
class Billboard;

// A controller attached to a scene node that rewrites the node's local
// matrix every frame. The base does nothing and suits no node kind: the
// animation controllers override what they support.
class StateAnimController {
public:
    virtual ~StateAnimController() = default;

    virtual void Update(float /*dt*/) {}
    virtual const AnimState* SetState(const String& /*name*/) { return nullptr; }
    virtual const AnimState* SetFirstState() { return nullptr; }
    // The copy bound to a node of that kind, or null when the controller
    // does not apply to it.
    virtual StateAnimController* CloneForNode(SceneNode* /*node*/) const { return nullptr; }
    virtual StateAnimController* CloneForModelInstance(ModelInstance* /*node*/) const { return nullptr; }
    virtual StateAnimController* CloneForBillboard(Billboard* /*node*/) const { return nullptr; }
};
