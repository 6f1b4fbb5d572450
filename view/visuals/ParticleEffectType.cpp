/*
 * Binds a model and its showing time, 1 by default, and builds each running effect from a copy of
 * that model.
 */
#include "view/visuals/ParticleEffectType.h"

#include "scene/SceneNode.h"
#include "view/visuals/TimedModelInstance.h"

ParticleEffectType::ParticleEffectType()
{
    AddFloat("time", &m_time, 1.0f);
    m_file.SetDoLoad(true);
    AddChild("file", &m_file);
}

std::unique_ptr<EffectInstance> ParticleEffectType::CreateInstance()
{
    return std::make_unique<TimedModelInstance>(m_file.GetInstanceCopy(), m_time);
}
