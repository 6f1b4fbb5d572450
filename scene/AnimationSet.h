#pragma once
#include "core/RefCounted.h"
#include "core/String.h"
#include "scene/AnimState.h"

#include <map>

// The named states of one animated model, shared and counted by the
// controllers that play them. Sets are registered by their lower-cased
// name while they live.
class AnimationSet : public RefCounted {
public:
    // The registered set of that name (letter case ignored): true and the
    // set in `set`; otherwise a new set of that name (count 0) and false.
    static bool GetOrCreate(const String& name, AnimationSet*& set);
    // The live sets by lower-cased name.
    static const std::map<String, AnimationSet*>& Registry();

    // Registers under the lower-cased name unless a set already holds it.
    explicit AnimationSet(const String& name);
    ~AnimationSet() override;

    // Stores a copy under the state's name; a name already held keeps its
    // first state.
    void Add(const AnimState& state);
    // Exact, case-sensitive lookup; null when absent.
    const AnimState* Find(const String& name) const;
    // The state with the smallest name in byte order; null when empty.
    const AnimState* First() const;

    const String& GetName() const { return m_name; }
    const std::map<String, AnimState>& States() const { return m_states; }

private:
    std::map<String, AnimState> m_states;
    String m_name;
};
