#pragma once
#include <array>

// A process-wide table from an entity id to the visual that draws it, one
// per kind of visual, sized like the entity's pool. A visual enters itself
// when it is made and leaves when it is destroyed, so that no entry ever
// points at a visual that is gone.
template <typename Visual, int Size>
class VisualTable {
public:
    static constexpr int kSize = Size;

    // The visual of an id; null for an id without one or out of range.
    static Visual* Get(int id) { return InRange(id) ? Slots()[id] : nullptr; }
    // False, entering nothing, for an id out of range.
    static bool Enter(int id, Visual* visual)
    {
        if (!InRange(id))
            return false;
        Slots()[id] = visual;
        return true;
    }
    // Empties the entry only while it still holds this visual: a newer
    // visual of the same id keeps its place.
    static void Leave(int id, const Visual* visual)
    {
        if (InRange(id) && Slots()[id] == visual)
            Slots()[id] = nullptr;
    }
    static bool InRange(int id) { return id >= 0 && id < Size; }

private:
    static std::array<Visual*, Size>& Slots()
    {
        static std::array<Visual*, Size> slots{};
        return slots;
    }
};
