#pragma once
#include "scene/ModelRef.h"
#include "view/visuals/EffectType.h"

// An effect that shows a model or particle tree for a while.
class ParticleEffectType : public EffectType {
public:
    ParticleEffectType();
    // A timed model instance with its own copy of the tree.
    std::unique_ptr<EffectInstance> CreateInstance() override;
    ModelRef& GetModel() { return m_file; }
    float GetTime() const { return m_time; }

    // Entry i of the fixed table of 64; null out of range.
    static ParticleEffectType* Get(int index);
    static constexpr int kCount = 64;

private:
    float m_time = 1.0f;
    ModelRef m_file;
};
