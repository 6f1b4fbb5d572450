#include "core/Noise.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

struct NoiseCase {
    const char* name;
    float (*function)();
    double expected;
};

class NoiseValueTest : public ::testing::TestWithParam<NoiseCase> {};

// Fixed points, worked out by hand from the lattice formula.
TEST_P(NoiseValueTest, IsTheSameOnEveryRun)
{
    const NoiseCase& c = GetParam();
    EXPECT_NEAR(c.function(), c.expected, 1e-5);
    EXPECT_EQ(c.function(), c.function());
}

INSTANTIATE_TEST_SUITE_P(
    FixedPoints, NoiseValueTest,
    ::testing::Values(NoiseCase{"Lattice0", [] { return LatticeNoise(0); }, -0.2817910},
                      NoiseCase{"Lattice1", [] { return LatticeNoise(1); }, -0.2263731},
                      NoiseCase{"Lattice57", [] { return LatticeNoise2D(0, 1); }, 0.2043440},
                      NoiseCase{"LatticeMinus1", [] { return LatticeNoise2D(-1, 0); }, 0.9001263},
                      NoiseCase{"Smoothed2D", [] { return SmoothedNoise2D(0, 0); }, 0.0074298},
                      NoiseCase{"Interpolated2D", [] { return InterpolatedNoise2D(0.5f, 0.5f); }, -0.0026743},
                      // Truncation toward zero: x < 0 still uses the cell from 0 to 1.
                      NoiseCase{"NegativeX", [] { return InterpolatedNoise2D(-0.999f, 0.25f); }, 0.1642227},
                      NoiseCase{"Perlin2D", [] { return PerlinNoise2D(3.7f, 1.2f, 0.5f, 3); }, -0.8316517},
                      NoiseCase{"Perlin1D", [] { return PerlinNoise1D(2.5f, 0.5f, 1); }, 0.0585913},
                      NoiseCase{"Turbulence", [] { return Turbulence2D(1.5f, 2.5f, 2, 2.0f, 0.5f); }, 0.9873851}),
    [](const ::testing::TestParamInfo<NoiseCase>& info) { return info.param.name; });

TEST(NoiseTest, OctaveCounts)
{
    EXPECT_EQ(PerlinNoise2D(3.7f, 1.2f, 0.5f, 0), 0.0f);
    EXPECT_EQ(PerlinNoise2D(3.7f, 1.2f, 0.5f, 1), InterpolatedNoise2D(3.7f, 1.2f));
    EXPECT_EQ(PerlinNoise1D(2.5f, 0.5f, 0), 0.0f);
    EXPECT_EQ(Turbulence2D(1.0f, 1.0f, 0, 2.0f, 0.5f), 0.0f);
}

TEST(NoiseTest, LatticeValuesStayInRangeAndFarCoordinatesAreDefined)
{
    for (uint32_t n : {0u, 1u, 12345u, 0x7fffffffu, 0x80000000u, 0xffffffffu}) {
        const float v = LatticeNoise(n);
        EXPECT_GT(v, -1.0f);
        EXPECT_LE(v, 1.0f);
    }
    // Coordinates past the integer range and NaN give finite values.
    EXPECT_TRUE(std::isfinite(InterpolatedNoise2D(3e9f, -3e9f)));
    EXPECT_TRUE(std::isfinite(SmoothedNoise1D(std::nanf(""))));
}

} // namespace
