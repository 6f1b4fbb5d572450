#pragma once
#include <array>

class EffectType;

// The table of 128 effect types by id. Entries are not owned.
class EffectTypeRegistry {
public:
    static constexpr unsigned kSize = 128;

    // The one table of the process, which every effect type enters.
    static EffectTypeRegistry& Global();

    // The entry; null when empty or out of range.
    EffectType* At(unsigned slot) const { return slot < kSize ? m_slots[slot] : nullptr; }
    // False, changing nothing, for a slot out of range.
    bool Enter(unsigned slot, EffectType* type);
    // Empties every entry that holds the type.
    void Remove(const EffectType* type);
    // The first type, from entry 0 up, whose id is `id`; null when none.
    EffectType* Find(unsigned id) const;
    // The index of the first entry holding the type; -1 when none does.
    int SlotOf(const EffectType* type) const;

private:
    std::array<EffectType*, kSize> m_slots{};
};
