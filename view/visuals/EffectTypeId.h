#pragma once
#include "core/XMLSerializable.h"

// One entry of an effect list: the id of an effect type.
class EffectTypeId : public XMLSerializable {
public:
    EffectTypeId();
    explicit EffectTypeId(unsigned id);
    EffectTypeId(const EffectTypeId& other);
    EffectTypeId& operator=(const EffectTypeId& other);

    unsigned GetId() const { return m_id; }
    void SetId(unsigned id) { m_id = id; }

private:
    unsigned m_id = 0;
};
