#pragma once
#include "sound/SoundBuffers.h"
#include "view/visuals/EffectType.h"

// An effect that plays one of its sounds once.
class SoundEffectType : public EffectType {
public:
    SoundEffectType();
    // A sound instance on the sounds.
    std::unique_ptr<EffectInstance> CreateInstance() override;
    SoundBuffers& GetSounds() { return m_sounds; }

    // Entry i of the fixed table of 64; null out of range.
    static SoundEffectType* Get(int index);
    static constexpr int kCount = 64;

private:
    SoundBuffers m_sounds;
};
