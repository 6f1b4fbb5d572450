#pragma once
#include "core/XMLSerializable.h"

#include <memory>

class EffectInstance;

// A named, numbered recipe for a short effect. Every effect type sits in one
// process-wide table of 128 entries at its id; the fixed tables of 64 sound
// and 64 particle types fill it (ids 0 to 63 and 64 to 127). Lists of effects
// name types only by id.
class EffectType : public XMLSerializable {
public:
    static constexpr unsigned kTableSize = 128;

    // Takes the next value of the creation counter as its id and enters
    // itself there when the id is inside the table.
    EffectType();
    EffectType(const EffectType&) = delete;
    EffectType& operator=(const EffectType&) = delete;
    // Clears every table entry that points at it.
    ~EffectType() override;

    // Reads the element; when the id changed, the type swaps table entries
    // with the type registered at its new id, which takes over the old id
    // so that every entry i holds the type whose id is i. An id outside the
    // table is refused with a log line and the old one kept.
    bool Load(const String& key, const XMLNode* node) override;

    // A new running effect; null when the type has nothing to show.
    virtual std::unique_ptr<EffectInstance> CreateInstance() = 0;

    unsigned GetId() const { return m_id; }
    const String& GetName() const { return m_name; }
    void SetName(const String& name) { m_name = name; }

    // The first type of the table, from entry 0 up, whose id is `id`; null
    // when none carries it.
    static EffectType* Find(unsigned id);
    // The table entry itself; null when empty or out of range.
    static EffectType* At(unsigned slot);

private:
    String m_name;
    unsigned m_id = 0;
};
