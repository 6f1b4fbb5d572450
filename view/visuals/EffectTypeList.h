#pragma once
#include "core/XMLSerializable.h"
#include "view/visuals/EffectTypeId.h"

#include <vector>

struct Vector3;

// A list of effect-type ids, stored as an element "effectIds" of
// "effectId" children, with a count of the times it was used to start
// effects (not stored).
class EffectTypeList : public XMLSerializable {
public:
    EffectTypeList();
    EffectTypeList(const EffectTypeList& other);
    // Copies the ids and the use count.
    EffectTypeList& operator=(const EffectTypeList& other);

    std::vector<EffectTypeId>& GetIds() { return m_ids; }
    const std::vector<EffectTypeId>& GetIds() const { return m_ids; }
    void Add(unsigned id) { m_ids.emplace_back(id); }
    bool Empty() const { return m_ids.empty(); }
    int GetUseCount() const { return m_useCount; }
    void CountUse() { ++m_useCount; }

    // Counts a use, then starts one effect of every id in order at the point
    // and adds it to the running effects; ids no effect type carries are
    // skipped. The number of effects started.
    int StartAll(const Vector3& position, const Vector3& direction);
    // Counts a use, then starts the one effect at index rand() modulo the
    // length; an empty list starts nothing (and draws nothing).
    int StartRandom(const Vector3& position, const Vector3& direction);

private:
    std::vector<EffectTypeId> m_ids;
    int m_useCount = 0;
};
