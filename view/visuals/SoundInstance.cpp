/*
 * Start only accepts the effect; the first Update plays a sound and returns false to finish.
 */
#include "view/visuals/SoundInstance.h"

#include "sound/SoundBuffers.h"

SoundInstance::SoundInstance(SoundBuffers* sounds) : m_sounds(sounds) {}

bool SoundInstance::Start(const Vector3&, const Vector3&) { return true; }

bool SoundInstance::Update(float, RenderList&)
{
    if (m_sounds)
        m_sounds->Play();
    return false;
}
