/*
 * Binds its sounds to the XML and lends them to the instances it creates.
 */
#include "view/visuals/SoundEffectType.h"

#include "view/visuals/SoundInstance.h"

SoundEffectType::SoundEffectType() { AddChild("soundBuffers", &m_sounds); }

std::unique_ptr<EffectInstance> SoundEffectType::CreateInstance()
{
    return std::make_unique<SoundInstance>(&m_sounds);
}
