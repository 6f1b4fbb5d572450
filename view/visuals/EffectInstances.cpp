#include "view/visuals/EffectInstances.h"

#include "view/visuals/EffectInstance.h"

EffectInstances& EffectInstances::Get()
{
    static EffectInstances instances;
    return instances;
}

EffectInstances::~EffectInstances() { Clear(); }

void EffectInstances::Add(std::unique_ptr<EffectInstance> instance)
{
    // The list deletes what it holds.
    if (instance)
        m_instances.push_back(instance.release());
}

void EffectInstances::Update(float frameTime, RenderList& renderList)
{
    for (auto it = m_instances.begin(); it != m_instances.end();) {
        if ((*it)->Update(frameTime, renderList)) {
            ++it;
        } else {
            delete *it;
            it = m_instances.erase(it);
        }
    }
}

void EffectInstances::Clear()
{
    std::list<EffectInstance*> instances;
    instances.swap(m_instances);
    for (EffectInstance* instance : instances)
        delete instance;
}
