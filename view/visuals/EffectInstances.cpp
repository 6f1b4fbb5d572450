/*
 * Owns the running effects in one list: Add appends, Update walks the list once per call and drops
 * each instance whose own update returns false, and Clear empties it, on destruction too.
 */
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
    if (instance)
        m_instances.push_back(std::move(instance));
}

void EffectInstances::Update(float frameTime, RenderList& renderList)
{
    for (auto it = m_instances.begin(); it != m_instances.end();) {
        if ((*it)->Update(frameTime, renderList)) {
            ++it;
        } else {
            // erase destroys the instance and returns the position after it, so the iterator moves
            // on in exactly one of the two branches.
            it = m_instances.erase(it);
        }
    }
}

void EffectInstances::Clear()
{
    // Unlinked before any is deleted, so a dying instance finds the list
    // already empty.
    std::list<std::unique_ptr<EffectInstance>> instances;
    instances.swap(m_instances);
    instances.clear();
}
