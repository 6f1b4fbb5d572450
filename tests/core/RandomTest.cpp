/*
 * Checks that restarting without a seed replays one fixed sequence beginning with 41, and that
 * 10000 draws after the largest 32-bit seed stay from 0 to kMax, both included.
 */
#include "core/Random.h"

#include <gtest/gtest.h>

TEST(RandomTest, FreshGeneratorGivesTheRunTimeSequence)
{
    Random& random = Random::Program();
    random.Restart();
    const int expected[] = {41, 18467, 6334, 26500, 19169, 15724, 11478, 29358, 26962, 24464};
    for (int value : expected)
        EXPECT_EQ(random.Next(), value);
    random.Restart();
    EXPECT_EQ(random.Next(), 41);
}

TEST(RandomTest, ResultsStayInRange)
{
    Random random;
    random.Restart(0xFFFFFFFFu);
    for (int i = 0; i < 10000; ++i) {
        const int v = random.Next();
        ASSERT_GE(v, 0);
        ASSERT_LE(v, Random::kMax);
    }
}
