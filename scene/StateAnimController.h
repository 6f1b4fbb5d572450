#pragma once
#include "core/RefPtr.h"
#include "core/String.h"

#include <memory>

class AnimState;
class AnimationSet;
class SceneNode;
class ModelInstance;
class Billboard;

// A controller attached to a scene node that rewrites the node's local
// matrix every frame, and the base that keeps the animation set (counted),
// the current state and the time spent in it. The base's Update does
// nothing and its clones suit no node kind: the animation controllers
// override what they support.
class StateAnimController {
public:
    StateAnimController();
    // Shares the source's set; selects the state of the same name with time
    // 0 when the source has one.
    StateAnimController(const StateAnimController& other);
    StateAnimController& operator=(const StateAnimController&) = delete;
    // Releases the set.
    virtual ~StateAnimController();

    virtual void Update(float /*dt*/) {}
    // The state of that name (exact case) becomes current with time 0; null
    // and nothing changed when the set holds none.
    virtual const AnimState* SetState(const String& name);
    // The set's first state becomes current with time 0; null when none.
    virtual const AnimState* SetFirstState();
    // The copy bound to a node of that kind, or null when the controller
    // does not apply to it.
    virtual std::unique_ptr<StateAnimController> CloneForNode(SceneNode* /*node*/) const { return nullptr; }
    virtual std::unique_ptr<StateAnimController> CloneForModelInstance(ModelInstance* /*node*/) const
    {
        return nullptr;
    }
    virtual std::unique_ptr<StateAnimController> CloneForBillboard(Billboard* /*node*/) const { return nullptr; }

    // Counts the new set, releases the old one; no state, time 0.
    void SetAnimationSet(AnimationSet* set);
    AnimationSet* GetAnimationSet() const { return m_set.Get(); }
    const AnimState* GetState() const { return m_state; }
    float GetTime() const { return m_time; }

protected:
    float m_time = 0.0f;
    const AnimState* m_state = nullptr;
    RefPtr<AnimationSet> m_set;
};
