/*
 * Binds a number to the property "effectId", 0 by default. The other constructors run the default
 * one first, so that each object is bound to its own member.
 */
#include "view/visuals/EffectTypeId.h"

EffectTypeId::EffectTypeId() : XMLSerializable("EffectTypeId") { AddUInt("effectId", &m_id, 0); }

EffectTypeId::EffectTypeId(unsigned id) : EffectTypeId() { m_id = id; }

EffectTypeId::EffectTypeId(const EffectTypeId& other) : EffectTypeId() { m_id = other.m_id; }

EffectTypeId& EffectTypeId::operator=(const EffectTypeId& other)
{
    XMLSerializable::operator=(other);
    m_id = other.m_id;
    return *this;
}
