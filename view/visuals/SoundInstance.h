#pragma once
#include "view/visuals/EffectInstance.h"

class SoundBuffers;

// A sound played once, at the first update after it was started.
class SoundInstance : public EffectInstance {
public:
    // The sounds are not owned and must outlive the instance's first update.
    explicit SoundInstance(SoundBuffers* sounds);

    // Plays one of the sounds and finishes.
    bool Update(float frameTime, RenderList& renderList) override;
    bool Start(const Vector3& position, const Vector3& direction) override;

private:
    SoundBuffers* m_sounds;
};
