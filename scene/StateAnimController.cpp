/*
 * Tracks which state of a counted animation set is current and how long it has run. Selecting a
 * state restarts the time, while a failed lookup leaves both untouched.
 */
#include "scene/StateAnimController.h"

#include "scene/AnimationSet.h"

StateAnimController::StateAnimController(const StateAnimController& other) : m_set(other.m_set)
{
    if (m_set == nullptr)
        return;
    if (other.m_state != nullptr)
        m_state = m_set->Find(other.m_state->name);
}

StateAnimController::StateAnimController() = default;
StateAnimController::~StateAnimController() = default;

const AnimState* StateAnimController::SetState(const String& name)
{
    const AnimState* state = m_set != nullptr ? m_set->Find(name) : nullptr;
    if (state != nullptr) {
        m_state = state;
        m_time = 0.0f;
    }
    return state;
}

const AnimState* StateAnimController::SetFirstState()
{
    const AnimState* state = m_set != nullptr ? m_set->First() : nullptr;
    if (state != nullptr) {
        m_state = state;
        m_time = 0.0f;
    }
    return state;
}

void StateAnimController::SetAnimationSet(AnimationSet* set)
{
    m_set.Reset(set);
    // The state pointer is not counted and came from the old set, so it must not outlive the swap.
    m_state = nullptr;
    m_time = 0.0f;
}
