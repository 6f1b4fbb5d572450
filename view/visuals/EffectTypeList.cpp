/*
 * Starts effects from a list of ids. StartOne looks the id up, lets the type create an instance,
 * places it at the point and hands it over to the running effects; both public start calls go
 * through it and return how many were started.
 */
#include "view/visuals/EffectTypeList.h"

#include "core/Random.h"
#include "core/XMLObjectList.h"
#include "view/visuals/EffectInstance.h"
#include "view/visuals/EffectInstances.h"
#include "view/visuals/EffectType.h"

namespace {

int StartOne(unsigned id, const Vector3& position, const Vector3& direction)
{
    EffectType* type = EffectType::Find(id);
    if (!type)
        return 0;
    std::unique_ptr<EffectInstance> instance = type->CreateInstance();
    if (!instance)
        return 0;
    instance->Start(position, direction);
    EffectInstances::Get().Add(std::move(instance));
    return 1;
}

} // namespace

EffectTypeList::EffectTypeList() : XMLSerializable("EffectTypeList")
{
    AddProperty("effectIds", std::make_unique<XMLObjectList<EffectTypeId>>(&m_ids, "effectId"));
}

// The delegated constructor binds the new object's own id vector; the assignment then fills it
// with values.
EffectTypeList::EffectTypeList(const EffectTypeList& other) : EffectTypeList() { *this = other; }

EffectTypeList& EffectTypeList::operator=(const EffectTypeList& other)
{
    XMLSerializable::operator=(other);
    m_ids = other.m_ids;
    m_useCount = other.m_useCount;
    return *this;
}

int EffectTypeList::StartAll(const Vector3& position, const Vector3& direction)
{
    CountUse();
    int started = 0;
    for (const EffectTypeId& id : m_ids)
        started += StartOne(id.GetId(), position, direction);
    return started;
}

int EffectTypeList::StartRandom(const Vector3& position, const Vector3& direction)
{
    CountUse();
    if (m_ids.empty())
        return 0;
    // The cast to unsigned keeps the index from going negative. A draw of 7 with three ids picks
    // index 1.
    const unsigned pick = static_cast<unsigned>(Random::Program().Next()) % m_ids.size();
    return StartOne(m_ids[pick].GetId(), position, direction);
}
