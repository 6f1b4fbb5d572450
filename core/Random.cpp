/*
 * Steps a wrapping 32-bit state per draw; state 1 gives 41 first.
 */
#include "core/Random.h"

Random& Random::Program()
{
    static Random generator;
    return generator;
}

int Random::Next()
{
    m_state = m_state * 214013u + 2531011u;
    return static_cast<int>((m_state >> 16) & 0x7FFF);
}
