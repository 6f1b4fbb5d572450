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

// The corners' smoothed values, each worked out on its own as the lattice
// formula gives them: the interpolation must match to the bit, on both sides
// of 0, at cell edges and where float spacing reaches whole numbers.
TEST(NoiseTest, InterpolationMatchesTheCornersSmoothedOneByOne)
{
    const auto byCorners = [](float x, float y) {
        const float X0 = float(noise_detail::Trunc(x)), Y0 = float(noise_detail::Trunc(y));
        const float fx = x - X0, fy = y - Y0;
        const float s00 = SmoothedNoise2D(X0, Y0), s10 = SmoothedNoise2D(X0 + 1.0f, Y0);
        const float s01 = SmoothedNoise2D(X0, Y0 + 1.0f), s11 = SmoothedNoise2D(X0 + 1.0f, Y0 + 1.0f);
        return (1.0f - fy) * (s00 * (1.0f - fx) + s10 * fx) + fy * (s01 * (1.0f - fx) + s11 * fx);
    };
    const float points[] = {0.0f,     0.5f,      -0.999f,  1.0f,       -1.0f,      3.7f,       -12.25f,
                            127.96f,  -4096.5f,  8388607.0f, -8388607.0f, 8388608.0f, 16777215.0f, 3e9f};
    for (float x : points)
        for (float y : points)
            EXPECT_EQ(InterpolatedNoise2D(x, y), byCorners(x, y)) << x << ", " << y;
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
