#include "view/visuals/SoundEffectType.h"

#include "view/visuals/SoundInstance.h"

SoundEffectType::SoundEffectType() { AddChild("soundBuffers", &m_sounds); }

EffectInstance* SoundEffectType::CreateInstance() { return new SoundInstance(&m_sounds); }
