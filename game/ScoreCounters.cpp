/*
 * Counts events in five slots and sums them into a weighted bonus.
 */
#include "game/ScoreCounters.h"

namespace {
const int kWeights[ScoreCounters::COUNT] = {100, 1000, 250, 10000, 100};
}

void ScoreCounters::Increment(int index)
{
    if (index >= 0 && index < COUNT)
        ++counters[index];
}

int ScoreCounters::GetBonus() const
{
    int bonus = 0;
    // Counts of 12, 1, 2, 0 and 3 give 1200 + 1000 + 500 + 0 + 300 = 3000.
    for (int i = 0; i < COUNT; ++i)
        bonus += counters[i] * kWeights[i];
    return bonus;
}

void ScoreCounters::Clear()
{
    for (int& counter : counters)
        counter = 0;
}

int ScoreCounters::Get(int index) const
{
    return (index >= 0 && index < COUNT) ? counters[index] : 0;
}
