#include "view/visuals/ParticleEffectType.h"

#include "scene/SceneNode.h"
#include "view/visuals/TimedModelInstance.h"

ParticleEffectType::ParticleEffectType()
{
    AddFloat("time", &m_time, 1.0f);
    m_file.SetDoLoad(true);
    AddChild("file", &m_file);
}

EffectInstance* ParticleEffectType::CreateInstance()
{
    return new TimedModelInstance(m_file.GetInstanceCopy(), m_time);
}
