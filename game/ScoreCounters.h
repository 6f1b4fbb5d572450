#pragma once

// The five counters of a level's bonus, each with its weight:
// 0 bricks destroyed (100), 1 balls in play when the level-end phase starts
// (1000), 2 drop items caught (250), 3 levels finished without losing a ball
// (10000), 4 ball contacts with the pad (100).
class ScoreCounters {
public:
    static constexpr int COUNT = 5;

    // Adds one to the counter; an index outside 0 to 4 changes nothing.
    void Increment(int index);
    // The sum of counter x weight over the five counters.
    int GetBonus() const;
    void Clear();
    int Get(int index) const;

    int counters[COUNT] = {};
};
