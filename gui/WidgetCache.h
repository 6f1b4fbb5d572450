#pragma once
#include <cstddef>
#include <functional>
#include <unordered_map>
#include <utility>

class Widget;

// What a drawer keeps for the widgets it draws from one frame to the next,
// one entry per widget and part (a widget may draw several sprites). An
// entry not asked for between two calls of DropUnused goes with the second;
// the widget itself is never read, so an entry outlives a deleted widget
// harmlessly until then. An entry must hold everything its contents were
// made from, since a new widget may take a deleted one's address.
template <typename Kept>
class WidgetCache {
public:
    // The entry of the widget's part, a default Kept the first time.
    Kept& Get(const Widget* widget, const void* part = nullptr)
    {
        Slot& slot = m_slots[Key{widget, part}];
        slot.used = true;
        return slot.kept;
    }
    // Forgets the entries no Get asked for since the last call.
    void DropUnused()
    {
        for (auto it = m_slots.begin(); it != m_slots.end();) {
            if (it->second.used) {
                it->second.used = false;
                ++it;
            } else {
                it = m_slots.erase(it);
            }
        }
    }
    std::size_t Size() const { return m_slots.size(); }

private:
    using Key = std::pair<const Widget*, const void*>;
    struct KeyHash {
        std::size_t operator()(const Key& key) const
        {
            const std::size_t a = std::hash<const void*>()(key.first);
            return a ^ (std::hash<const void*>()(key.second) + 0x9e3779b97f4a7c15ull + (a << 6) + (a >> 2));
        }
    };
    struct Slot {
        Kept kept;
        bool used = false;
    };
    std::unordered_map<Key, Slot, KeyHash> m_slots;
};
