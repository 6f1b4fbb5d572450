/*
 * A fixed table of plain pointers, searched from entry 0 up. Find compares the ids the types
 * carry, SlotOf compares addresses, so SlotOf still finds a type whose id has just changed.
 */
#include "view/visuals/EffectTypeRegistry.h"

#include "view/visuals/EffectType.h"

EffectTypeRegistry& EffectTypeRegistry::Global()
{
    static EffectTypeRegistry registry;
    return registry;
}

bool EffectTypeRegistry::Enter(unsigned slot, EffectType* type)
{
    if (slot >= kSize)
        return false;
    m_slots[slot] = type;
    return true;
}

void EffectTypeRegistry::Remove(const EffectType* type)
{
    // Goes through the whole table, since Enter does not stop one type from standing in several
    // entries.
    for (EffectType*& entry : m_slots)
        if (entry == type)
            entry = nullptr;
}

EffectType* EffectTypeRegistry::Find(unsigned id) const
{
    for (EffectType* entry : m_slots)
        if (entry && entry->GetId() == id)
            return entry;
    return nullptr;
}

int EffectTypeRegistry::SlotOf(const EffectType* type) const
{
    for (unsigned i = 0; i < kSize; ++i)
        if (m_slots[i] == type)
            return int(i);
    return -1;
}
