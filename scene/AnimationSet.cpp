/*
 * Keeps a process-wide map from lower-cased names to living sets. The constructor enters a set and
 * the destructor takes it out, so the map holds plain pointers and counts nothing.
 */
#include "scene/AnimationSet.h"

namespace {
// Never destroyed: a set still held at exit can then leave it safely.
std::map<String, AnimationSet*>& Sets()
{
    static auto* sets = new std::map<String, AnimationSet*>;
    return *sets;
}

String Lower(const String& name)
{
    String key = name;
    key.ToLower();
    return key;
}
} // namespace

const std::map<String, AnimationSet*>& AnimationSet::Registry() { return Sets(); }

bool AnimationSet::GetOrCreate(const String& name, AnimationSet*& set)
{
    auto it = Sets().find(Lower(name));
    if (it != Sets().end()) {
        set = it->second;
        return true;
    }
    // The constructor registers the set, so the next call with this name finds it.
    set = new AnimationSet(name);
    return false;
}

AnimationSet::AnimationSet(const String& name) : m_name(name)
{
    m_name.ToUpper();
    // emplace leaves an existing entry alone, so a second set of the same name lives unregistered.
    Sets().emplace(Lower(name), this);
}

AnimationSet::~AnimationSet()
{
    auto it = Sets().find(Lower(m_name));
    // The pointer test keeps an unregistered namesake from removing the registered set's entry.
    if (it != Sets().end() && it->second == this)
        Sets().erase(it);
}

void AnimationSet::Add(const AnimState& state) { m_states.emplace(state.name, state); }

const AnimState* AnimationSet::Find(const String& name) const
{
    auto it = m_states.find(name);
    return it == m_states.end() ? nullptr : &it->second;
}

const AnimState* AnimationSet::First() const { return m_states.empty() ? nullptr : &m_states.begin()->second; }
