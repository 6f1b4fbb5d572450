/*
 * Numbers each effect type at construction and enters it in the global table under that number.
 * Loading can move a type to another entry, always by trading places, so that numbers and entries
 * stay in step.
 */
#include "view/visuals/EffectType.h"

#include "core/Log.h"
#include "view/visuals/EffectTypeRegistry.h"

namespace {

unsigned& CreationCounter()
{
    static unsigned counter = 0;
    return counter;
}

} // namespace

EffectType::EffectType() : XMLSerializable("EffectType")
{
    const unsigned id = CreationCounter()++;
    AddString("name", &m_name, "");
    AddUInt("id", &m_id, id);
    EffectTypeRegistry::Global().Enter(m_id, this);
}

EffectType::~EffectType() { EffectTypeRegistry::Global().Remove(this); }

bool EffectType::Load(const String& key, const XMLNode* node)
{
    const unsigned previous = m_id;
    const bool found = XMLSerializable::Load(key, node);
    if (m_id == previous)
        return found;
    EffectTypeRegistry& table = EffectTypeRegistry::Global();
    const int own = table.SlotOf(this);
    // A type numbered 128 or above at construction never got an entry, so SlotOf gives -1 and it
    // has nothing to trade.
    if (m_id >= kTableSize || own < 0) {
        Log::Printf("EffectType::Load : effect '%s' cannot take id %u, keeping id %u", m_name.c_str(), m_id,
                    previous);
        m_id = previous;
        return found;
    }
    // A true swap: the type found at the new id takes the old one, so that
    // every entry keeps holding the type whose id it is.
    EffectType* displaced = table.At(m_id);
    // A type in entry 3 that loads id 70 puts the type from entry 70 into entry 3 and itself into
    // 70; if 70 was empty, entry 3 becomes empty.
    table.Enter(unsigned(own), displaced);
    if (displaced)
        displaced->m_id = unsigned(own);
    table.Enter(m_id, this);
    return found;
}

EffectType* EffectType::Find(unsigned id) { return EffectTypeRegistry::Global().Find(id); }

EffectType* EffectType::At(unsigned slot) { return EffectTypeRegistry::Global().At(slot); }
