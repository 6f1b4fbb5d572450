#pragma once
#include <cstdint>

// The program-wide random generator: the linear congruential rule
// state * 214013 + 2531011, each result bits 16 to 30 of the new state
// (0 to 32767). It starts from state 1 and is never reseeded by the game;
// game rules, effects and noise draw from it in a fixed order.
class Random {
public:
    static constexpr int kMax = 32767;

    // The one generator of the program.
    static Random& Program();

    int Next();
    // Restarts the sequence; tests use state 1 to see a fresh run.
    void Restart(uint32_t state = 1) { m_state = state; }
    uint32_t State() const { return m_state; }

private:
    uint32_t m_state = 1;
};
