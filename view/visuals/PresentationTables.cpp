/*
 * Keeps the type tables in function-local statics behind Get calls that return null for an index
 * out of range. BuildPresentationTables touches each table once to fix the order in which they are
 * made.
 */
#include "view/visuals/PresentationTables.h"

#include "view/visuals/BallType.h"
#include "view/visuals/ItemType.h"
#include "view/visuals/ParticleEffectType.h"
#include "view/visuals/SoundEffectType.h"

namespace {

// One object, so that the sound types are always made first whichever
// table is asked for first.
struct EffectTypeTables {
    // Members are constructed in the order declared and each takes the next effect id, so
    // exchanging these two lines would exchange the id ranges.
    SoundEffectType sounds[SoundEffectType::kCount];
    ParticleEffectType particles[ParticleEffectType::kCount];
};

EffectTypeTables& EffectTables()
{
    static EffectTypeTables tables;
    return tables;
}

template <typename T, int N>
T* Entry(T (&table)[N], int index)
{
    return index >= 0 && index < N ? &table[index] : nullptr;
}

} // namespace

BallType* BallType::Get(int index)
{
    static BallType table[kCount];
    return Entry(table, index);
}

ItemType* ItemType::Get(int powerId)
{
    static ItemType table[kCount];
    return Entry(table, powerId);
}

SoundEffectType* SoundEffectType::Get(int index) { return Entry(EffectTables().sounds, index); }

ParticleEffectType* ParticleEffectType::Get(int index) { return Entry(EffectTables().particles, index); }

void BuildPresentationTables()
{
    // Called for its side effect, the construction of the table; the entry is not used.
    BallType::Get(0);
    ItemType::Get(0);
    EffectTables();
}
