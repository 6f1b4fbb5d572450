/*
 * Pins the numeric results of the VertexMath functions on small inputs whose answers can be worked
 * out by hand: waveforms, colour bytes, deformed positions, texture coordinates, light attenuation
 * and lighting values per vertex. Most of these functions read source arrays and fill a target
 * array that the test passes in, so the tests check the target's length as well as its values. The
 * tests share no state beyond a table of waves and one small mesh.
 */
#include "render/VertexMath.h"

#include "core/Noise.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// One row of the wave table; piScaled chooses sin(pi x) over sin(x) for the sine.
struct WaveCase {
    int function;
    float x;
    bool piScaled;
    float expected;
};

class Wave : public ::testing::TestWithParam<WaveCase> {};

TEST_P(Wave, HasItsValue)
{
    EXPECT_NEAR(VertexMath::Wave(GetParam().function, GetParam().x, GetParam().piScaled), GetParam().expected, 1e-5);
}

// Triangle is |1 - (x mod 2)|, so 1.25 gives 0.25. Square is 1 where x truncated toward zero is
// odd: -1.5 becomes -1 and gives 1, where rounding down to -2 would give 0. Sawtooth keeps the
// sign of x, and its inverse is 1 - frac(x). The unknown function number 17 falls back to the
// sine.
INSTANTIATE_TEST_SUITE_P(
    Functions, Wave,
    ::testing::Values(WaveCase{VertexMath::Triangle, 0.25f, true, 0.75f},
                      WaveCase{VertexMath::Triangle, 1.25f, true, 0.25f}, WaveCase{VertexMath::Triangle, 2, true, 1},
                      WaveCase{VertexMath::Square, 1.2f, true, 1}, WaveCase{VertexMath::Square, 2.5f, true, 0},
                      WaveCase{VertexMath::Square, -1.5f, true, 1}, WaveCase{VertexMath::Sawtooth, 2.75f, true, 0.75f},
                      WaveCase{VertexMath::Sawtooth, -0.25f, true, -0.25f},
                      WaveCase{VertexMath::InverseSawtooth, 2.75f, true, 0.25f},
                      WaveCase{VertexMath::Sin, 0.5f, true, std::sin(3.141592f * 0.5f)},
                      WaveCase{VertexMath::Sin, 0.5f, false, std::sin(0.5f)},
                      WaveCase{VertexMath::Sin, 1.0f, true, std::sin(3.141592f)},
                      WaveCase{17, 1.5f, false, std::sin(1.5f)}));

TEST(WaveNoise, IsTenOctavesOfPerlinNoiseAtHalfPersistence)
{
    EXPECT_EQ(VertexMath::Wave(VertexMath::Noise, 3.3f, true), PerlinNoise1D(3.3f, 0.5f, 10));
}

TEST(ColorWaveBytes, WrapModulo256WithoutClamping)
{
    ColorRGBA c{250, 100, 7, 0};
    // Red goes 250 + 10 = 260, which wraps to 4, and alpha 0 becomes 10; green and blue are not in
    // the mask and stay.
    VertexMath::ColorWave(c, VertexMath::Red | VertexMath::Alpha, 10.0f);
    EXPECT_EQ(c, (ColorRGBA{4, 100, 7, 10}));
    VertexMath::ColorWave(c, VertexMath::Blue, -8.5f);
    EXPECT_EQ(c.b, 255); // trunc(7 - 8.5) = -1
    VertexMath::ColorWave(c, 0, 50.0f);
    EXPECT_EQ(c, (ColorRGBA{4, 100, 255, 10}));
}

TEST(Deform, ThreeDimensionalWavesUseSinWithoutPi)
{
    const std::vector<Vector3> src = {{3, 4, 0}, {0, 0, 0}};
    std::vector<Vector3> dst;
    // (3, 4, 0) has length 5, so x is 5.75, while the origin gives 0.75. The direction (0, 0, 1)
    // confines the movement to z.
    VertexMath::Deform3(src, dst, VertexMath::Sin, Vector3(0, 0, 1), 2.0f, 0.5f, 1.0f, 0.25f);
    ASSERT_EQ(dst.size(), 2u);
    // x = 1 * 0.25 + |p| + 0.5
    EXPECT_NEAR(dst[0].z, 2.0f * std::sin(5.75f), 1e-5);
    EXPECT_EQ(dst[0].x, 3.0f);
    EXPECT_NEAR(dst[1].z, 2.0f * std::sin(0.75f), 1e-5);
}

TEST(Deform, TwoDimensionalWavesUseSinOfPiTimesX)
{
    const std::vector<Vector2> src = {{0.3f, 0.4f}};
    std::vector<Vector2> dst;
    // The length of (0.3, 0.4) is 0.5 and the zero before the 9 cancels it, so x is 0.5 and the
    // wave is at its peak.
    VertexMath::Deform2(src, dst, VertexMath::Sin, Vector2(1, 0), 1.0f, 0.0f, 0.0f, 9.0f);
    EXPECT_NEAR(dst[0].x, 0.3f + std::sin(3.141592f * 0.5f), 1e-5);
    EXPECT_EQ(dst[0].y, 0.4f);
}

TEST(Deform, ZeroAmplitudeCopiesAndAnEmptySourceEmptiesTheTarget)
{
    const std::vector<Vector3> src = {{1, 2, 3}};
    std::vector<Vector3> dst(5);
    // The target starts with five elements, so equality also proves that it shrinks to the
    // source's length.
    VertexMath::Deform3(src, dst, VertexMath::Square, Vector3(1, 1, 1), 0.0f, 1.0f, 1.0f, 1.0f);
    EXPECT_EQ(dst, src);
    VertexMath::Deform3({}, dst, VertexMath::Sin, Vector3(1, 1, 1), 1.0f, 0.0f, 1.0f, 1.0f);
    EXPECT_TRUE(dst.empty());
}

TEST(Deform, TheSameArrayAsSourceAndTargetDrifts)
{
    // Each run reads positions that the run before has already moved, so a wave that must not
    // wander needs its undeformed source kept in another array.
    std::vector<Vector3> a = {{0, 0, 0}};
    for (int i = 0; i < 3; ++i)
        VertexMath::Deform3(a, a, VertexMath::InverseSawtooth, Vector3(1, 0, 0), 1.0f, 0.5f, 0.0f, 0.0f);
    // x 0 -> 0.5 (1 - frac(0.5)) -> 1.5 (1 - frac(1.0)) -> 2.5 (1 - frac(2.0)): grows on every run.
    EXPECT_NEAR(a[0].x, 2.5f, 1e-5);
}

TEST(TexCoords, RotateTurnsAboutTheCentre)
{
    std::vector<Vector2> dst;
    // The offset from the centre (0.5, 0.5) turns from (0.5, 0) to (0, 0.5), which lands on (0.5,
    // 1).
    VertexMath::Rotate({{1, 0.5f}}, dst, 1.0f, float(M_PI / 2));
    EXPECT_NEAR(dst[0].x, 0.5f, 1e-6);
    EXPECT_NEAR(dst[0].y, 1.0f, 1e-6);
    VertexMath::Rotate({{0.2f, 0.9f}}, dst, 0.0f, 5.0f);
    EXPECT_NEAR(dst[0].x, 0.2f, 1e-6);
    EXPECT_NEAR(dst[0].y, 0.9f, 1e-6);
}

TEST(TexCoords, ScrollScaleAndTranslate)
{
    std::vector<Vector2> dst;
    // Coordinates are not wrapped into 0 to 1: 0.5 + 0.25 * 2 = 1 and 0.5 - 1 * 2 = -1.5.
    VertexMath::Scroll({{0.5f, 0.5f}}, dst, 0.25f, -1.0f, 2.0f);
    EXPECT_EQ(dst[0], Vector2(1.0f, -1.5f));
    // Scaling is about the origin, not the centre as in Rotate, which would have left (0.5, 0.5)
    // in place.
    VertexMath::Scale({{0.5f, 0.5f}}, dst, 2.0f, 4.0f);
    EXPECT_EQ(dst[0], Vector2(1.0f, 2.0f));
    VertexMath::Translate({{0.5f, 0.5f}}, dst, 0.25f, -0.5f);
    EXPECT_EQ(dst[0], Vector2(0.75f, 0.0f));
}

TEST(TexCoords, AnUnchangedLengthReusesTheTargetsStorage)
{
    const std::vector<Vector2> src(100, Vector2(0.5f, 0.5f));
    std::vector<Vector2> dst;
    VertexMath::Scroll(src, dst, 1, 1, 0.5f);
    // Taken after the first call, because that one has to allocate for the empty target.
    const Vector2* storage = dst.data();
    VertexMath::Scroll(src, dst, 1, 1, 0.75f);
    EXPECT_EQ(dst.data(), storage);
}

TEST(Attenuation, MapsTheLightsSphereToTheUnitSquareAndInterval)
{
    std::vector<Vector2> uv;
    std::vector<float> w;
    // Each result is the offset from the light / (2 * range) + 0.5: x = 4 gives 4 / 8 + 0.5 = 1,
    // and z = 2 gives 0.75.
    VertexMath::Attenuation({{0, 0, 0}, {4, 0, 0}, {0, -4, 2}}, Vector3(0, 0, 0), 4.0f, uv, w);
    ASSERT_EQ(uv.size(), 3u);
    EXPECT_EQ(uv[0], Vector2(0.5f, 0.5f));
    EXPECT_EQ(w[0], 0.5f);
    EXPECT_EQ(uv[1], Vector2(1.0f, 0.5f));
    EXPECT_EQ(uv[2], Vector2(0.5f, 0.0f));
    EXPECT_EQ(w[2], 0.75f);
}

TEST(Attenuation, ARangeOfZeroGivesNoNaN)
{
    std::vector<Vector2> uv;
    std::vector<float> w;
    VertexMath::Attenuation({{0, 0, 0}, {1, 1, 1}}, Vector3(0, 0, 0), 0.0f, uv, w);
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_TRUE(std::isfinite(uv[i].x) && std::isfinite(uv[i].y) && std::isfinite(w[i]));
    }
    EXPECT_EQ(uv[0], Vector2(0.5f, 0.5f));
}

// Vertex 1 has its normal turned to -z, so a light above it on the z axis gives a cosine of -1.
struct Dot3Mesh {
    std::vector<Vector3> positions{{0, 0, 0}, {0, 0, -10}, {0, 0, -5}};
    std::vector<Vector3> normals{{0, 0, 1}, {0, 0, -1}, {0, 0, 1}};
    std::vector<Vector3> tangents{{1, 0, 0}, {1, 0, 0}, {1, 0, 0}};
    std::vector<Vector3> binormals{{0, 1, 0}, {0, 1, 0}, {0, 1, 0}};
};

TEST(Dot3, EncodesTheTangentSpaceLightVectorAndTheDistanceInAlpha)
{
    const Dot3Mesh m;
    std::vector<ColorRGBA> colors;
    // Light 10 above vertex 0 with range 10; vertex 1 is 20 away (2 r), vertex 2 15 (1.5 r).
    VertexMath::Dot3Colors(m.positions, m.normals, m.tangents, m.binormals, Vector3(0, 0, 10), 10.0f, colors);
    ASSERT_EQ(colors.size(), 3u);
    // A component c is stored as trunc((c + 1) * 127.5), so 0 gives 127, 1 gives 255 and -1 gives
    // 0. Alpha is distance / range * 255.
    EXPECT_EQ(colors[0], (ColorRGBA{127, 127, 255, 255}));
    EXPECT_EQ(colors[1].b, 0);
    EXPECT_EQ(colors[1].a, 254); // trunc(510) = 510, low 8 bits
    EXPECT_EQ(colors[2].a, 126); // 382 wraps
}

TEST(Dot3, MissingTangentsReadAsZeroAndALightOnTheVertexGivesNoNaN)
{
    const Dot3Mesh m;
    std::vector<ColorRGBA> colors;
    VertexMath::Dot3Colors(m.positions, m.normals, {}, {}, Vector3(0, 0, 0), 10.0f, colors);
    ASSERT_EQ(colors.size(), 3u);
    EXPECT_EQ(colors[0], (ColorRGBA{127, 127, 127, 0}));
    EXPECT_EQ(colors[1], (ColorRGBA{127, 127, 0, 255}));
}

TEST(Dot3, SpecularEncodesTheHalfVectorWithFullAlpha)
{
    const Dot3Mesh m;
    std::vector<ColorRGBA> colors;
    VertexMath::SpecularDot3Colors(m.positions, m.normals, m.tangents, m.binormals, Vector3(10, 0, 0),
                                   Vector3(0, 0, 10), colors);
    ASSERT_EQ(colors.size(), 3u);
    // Half of (1, 0, 0) and (0, 0, 1): (0.7071, 0, 0.7071).
    EXPECT_EQ(colors[0].r, 217);
    EXPECT_EQ(colors[0].g, 127);
    EXPECT_EQ(colors[0].b, 217);
    for (const ColorRGBA& c : colors)
        EXPECT_EQ(c.a, 255);
}

TEST(CelShade, IsTheCosineToTheLightPerVertexWithANormal)
{
    const Dot3Mesh m;
    std::vector<float> w;
    VertexMath::CelShade(m.positions, m.normals, Vector3(0, 0, 10), w);
    // The cosine is not clamped at 0, so the vertex facing away keeps its -1.
    EXPECT_EQ(w, (std::vector<float>{1, -1, 1}));
    // The shorter of the two arrays sets the length: one normal gives one weight, and no positions
    // give none.
    VertexMath::CelShade(m.positions, {{0, 0, 1}}, Vector3(0, 0, 10), w);
    EXPECT_EQ(w.size(), 1u);
    VertexMath::CelShade({}, m.normals, Vector3(0, 0, 10), w);
    EXPECT_TRUE(w.empty());
}

} // namespace
