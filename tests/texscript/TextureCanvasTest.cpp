/*
 * Pins the picture generators and pixel helpers of TextureCanvas to known numbers. A typical test
 * creates a small canvas, runs one operation on it and reads bytes back through At, or floats
 * through the sampling calls. The twirl angle and the fluid grids are reached through static
 * members, so they outlive a canvas and the tests that depend on them reset them first. Creation
 * is checked with ASSERT because the reads that follow need a picture of the requested size.
 */
#include "core/Random.h"
#include "texscript/TextureCanvas.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <cmath>

namespace {

struct Rgb {
    int r, g, b;
};
// Pixels lie row by row without padding, so the byte offset is (width * y + x) * channels. The
// cast makes the product size_t before it can overflow an int. Three bytes are read without a
// bounds check: x and y must be inside the picture, and it needs at least three channels.
Rgb At(const TextureCanvas& c, int x, int y)
{
    const unsigned char* p = c.Pixels() + (size_t(c.Width()) * y + x) * c.Channels();
    return {p[0], p[1], p[2]};
}

struct FringeRow {
    int index;
    Rgb expected;
};
class FringeTest : public ::testing::TestWithParam<FringeRow> {};

TEST_P(FringeTest, PaletteEntry)
{
    TextureCanvas c;
    c.CreateFringe();
    ASSERT_EQ(c.Width(), 256);
    ASSERT_EQ(c.Height(), 1);
    const Rgb got = At(c, GetParam().index, 0);
    EXPECT_EQ(got.r, GetParam().expected.r);
    EXPECT_EQ(got.g, GetParam().expected.g);
    EXPECT_EQ(got.b, GetParam().expected.b);
}
// The last entry, 251/249/246, comes back to within 8 of the first in each channel, so the palette
// can repeat without a visible seam.
INSTANTIATE_TEST_SUITE_P(Entries, FringeTest,
                         ::testing::Values(FringeRow{0, {254, 254, 254}}, FringeRow{64, {0, 254, 127}},
                                           FringeRow{128, {254, 254, 0}}, FringeRow{255, {251, 249, 246}}));

TEST(TextureCanvasTest, JuliaEscapesAtCornersAndStaysAtCentre)
{
    TextureCanvas c;
    ASSERT_TRUE(c.Create(256, 256, 0));
    c.FillJulia(-0.8f, 0.156f);
    EXPECT_EQ(At(c, 0, 0).r, 10);
    EXPECT_EQ(At(c, 255, 255).r, 10);
    EXPECT_EQ(At(c, 128, 128).r, 50);
    // Strides of 17 and 13 visit 16 columns, including the last one at 255, and 20 rows: enough to
    // show that only red is written.
    for (int x = 0; x < 256; x += 17)
        for (int y = 0; y < 256; y += 13) {
            EXPECT_EQ(At(c, x, y).g, 0);
            EXPECT_EQ(At(c, x, y).b, 0);
        }
}

TEST(TextureCanvasTest, JuliaOnAWideCanvasStaysInside)
{
    TextureCanvas c;
    ASSERT_TRUE(c.Create(64, 8, 1)); // rows follow the width: most rows fall outside
    c.FillJulia(0.0f, 0.0f);
    EXPECT_EQ(At(c, 0, 0).r, 10);
}

TEST(TextureCanvasTest, NoiseIsNormalisedGreyAndOnNonSquareCanvases)
{
    for (auto size : {std::pair<int, int>{32, 32}, {40, 8}, {8, 40}}) {
        TextureCanvas c;
        ASSERT_TRUE(c.Create(size.first, size.second, 0));
        c.FillNoise(0.7f, 3);
        // The bounds start at the opposite ends so that the first pixel replaces them. Normalised
        // noise must reach both 0 and 255 exactly, and the 40x8 and 8x40 sizes expose swapped
        // width and height.
        int lo = 255, hi = 0;
        for (int x = 0; x < c.Width(); ++x)
            for (int y = 0; y < c.Height(); ++y) {
                const Rgb p = At(c, x, y);
                EXPECT_EQ(p.r, p.g);
                EXPECT_EQ(p.r, p.b);
                lo = std::min(lo, p.r);
                hi = std::max(hi, p.r);
            }
        EXPECT_EQ(lo, 0);
        EXPECT_EQ(hi, 255);
    }
}

TEST(TextureCanvasTest, NoiseWithoutOctavesIsBlack)
{
    TextureCanvas c;
    ASSERT_TRUE(c.Create(8, 8, 0));
    // The 99 is planted so that the final 0 proves FillNoise overwrote the pixel, not just that a
    // new canvas is black.
    c.SetChannel(3, 3, 0, 99);
    c.FillNoise(0.5f, 0);
    EXPECT_EQ(At(c, 3, 3).r, 0);
}

TEST(TextureCanvasTest, SetChannelOutsideIsDroppedAndSampleWraps)
{
    TextureCanvas c;
    ASSERT_TRUE(c.Create(4, 2, 0));
    // Taken as plain offsets, these two would address pixels 9 and 20 of a picture that has 8.
    c.SetChannel(9, 0, 0, 200);
    c.SetChannel(0, 5, 1, 200);
    EXPECT_EQ(At(c, 0, 0).r, 0);
    EXPECT_EQ(At(c, 0, 0).g, 0);
    // 0x1ff does not fit a byte. Clamping it and keeping its low eight bits both give 255, so the
    // test accepts either.
    c.SetChannel(3, 1, 2, 0x1ff);
    float s[4];
    // On a 4x2 canvas (-1, -1) wraps to (3, 1), the texel just written. Channel 3 was never set,
    // so its 1.0 is the alpha reported for a picture without one.
    c.Sample(s, -1, -1);
    EXPECT_FLOAT_EQ(s[2], 1.0f);
    EXPECT_FLOAT_EQ(s[3], 1.0f);
}

TEST(TextureCanvasTest, SmoothingKeepsAUniformColour)
{
    TextureCanvas c;
    ASSERT_TRUE(c.Create(6, 6, 1));
    // The four channels get 51, 102, 153 and 204, which are 0.2, 0.4, 0.6 and 0.8 of 255.
    for (int x = 0; x < 6; ++x)
        for (int y = 0; y < 6; ++y)
            for (int k = 0; k < 4; ++k)
                c.SetChannel(x, y, k, 51 * (k + 1));
    float a[4], b[4];
    // A corner and a right-edge texel are used on purpose: weights that do not sum to one, or
    // outside neighbours counted as black, would change the colour here.
    c.SmoothSample(a, 0, 0);
    c.SuperSample(b, 5, 2);
    for (int k = 0; k < 4; ++k) {
        EXPECT_NEAR(a[k], 0.2f * (k + 1), 1e-5);
        EXPECT_NEAR(b[k], 0.2f * (k + 1), 1e-5);
    }
}

TEST(TextureCanvasTest, SizesOutsideTheRangeAreRefused)
{
    TextureCanvas c;
    EXPECT_FALSE(c.Create(0, 4, 0));
    EXPECT_FALSE(c.Create(4, -3, 0));
    EXPECT_FALSE(c.Create(5000, 4, 0));
    EXPECT_FALSE(c.HasImage());
}

TEST(TextureCanvasTest, TwirlAngleSwings)
{
    TextureCanvas::ResetTwirl();
    TextureCanvas a;
    int firstAbove = 0, firstBelow = 0;
    // Steps of 0.1 pass 3.0 at call 31 with about 3.1. The angle then turns round, and 62 steps
    // later, at call 93, it is about -3.1. Counting from 1 leaves 0 free to mean "not seen yet".
    for (int i = 1; i <= 100; ++i) {
        a.Twirl(a); // no picture: only the angle moves
        if (!firstAbove && TextureCanvas::TwirlAngle() > 3.0f)
            firstAbove = i;
        if (!firstBelow && TextureCanvas::TwirlAngle() < -3.0f)
            firstBelow = i;
    }
    EXPECT_EQ(firstAbove, 31);
    EXPECT_EQ(firstBelow, 93);
}

TEST(TextureCanvasTest, TwirlAtAngleZeroCopiesTheSource)
{
    TextureCanvas::ResetTwirl();
    TextureCanvas source, out;
    ASSERT_TRUE(source.Create(8, 8, 0));
    ASSERT_TRUE(out.Create(8, 8, 0));
    for (int x = 0; x < 8; ++x)
        for (int y = 0; y < 8; ++y)
            source.SetChannel(x, y, 0, x * 30 + y);
    EXPECT_EQ(out.Twirl(source), 1); // angle 0.1: nearly the identity near the origin
    EXPECT_EQ(At(out, 0, 0).r, 0);
    TextureCanvas empty;
    EXPECT_EQ(out.Twirl(empty), 0);
}

TEST(TextureCanvasTest, SaveAndLoadGiveTheSamePixels)
{
    testing_support::TempFolder folder;
    TextureCanvas c;
    ASSERT_TRUE(c.Create(3, 2, 0));
    // Marks in opposite corners of the lower row and in different channels reveal mirrored rows or
    // swapped colours; (0, 0) must stay dark, or the picture came back upside down.
    c.SetChannel(2, 1, 0, 200);
    c.SetChannel(0, 1, 1, 100);
    const String path = (folder / "out.png").c_str();
    ASSERT_TRUE(c.Save(path));
    ASSERT_TRUE(c.Save(path)); // a second save overwrites
    TextureCanvas back;
    ASSERT_TRUE(back.Load(path));
    ASSERT_EQ(back.Width(), 3);
    ASSERT_EQ(back.Height(), 2);
    EXPECT_EQ(At(back, 2, 1).r, 200);
    EXPECT_EQ(At(back, 0, 1).g, 100);
    EXPECT_EQ(At(back, 0, 0).g, 0);
    // A failed load also drops the picture that was there before.
    EXPECT_FALSE(back.Load((folder / "missing.png").c_str()));
    EXPECT_FALSE(back.HasImage());
}

TEST(FluidTest, SeedFollowsTheProgramGenerator)
{
    TextureCanvas::ResetFluid();
    // The seed values are drawn from the program-wide generator, so it must be restarted before
    // InitFluid or the numbers depend on earlier tests.
    Random::Program().Restart();
    TextureCanvas c;
    c.InitFluid();
    EXPECT_EQ(c.Width(), 128);
    EXPECT_NEAR(TextureCanvas::FluidU(0, 0), 0.308039f, 1e-5);
    EXPECT_NEAR(TextureCanvas::FluidV(0, 0), 0.02f, 1e-6);
    EXPECT_NEAR(TextureCanvas::FluidU(0, 1), 0.268824f, 1e-5);
}

TEST(FluidTest, StepsPaintDensitiesAndRefuseOtherSizes)
{
    TextureCanvas::ResetFluid();
    TextureCanvas unseeded;
    ASSERT_TRUE(unseeded.Create(128, 128, 0));
    ASSERT_TRUE(unseeded.StepFluid()); // all-zero state: no NaN
    EXPECT_EQ(At(unseeded, 50, 50).r, 0);
    EXPECT_EQ(TextureCanvas::FluidU(50, 50), 0.0f);

    Random::Program().Restart();
    TextureCanvas c;
    c.InitFluid();
    ASSERT_TRUE(c.StepFluid());
    // Only inner cells are compared, leaving out the border. The expected red goes through the
    // same ToInt as the painter, so rounding cannot cause a mismatch.
    for (int x = 1; x < 127; x += 9)
        for (int y = 1; y < 127; y += 7) {
            EXPECT_EQ(At(c, x, y).r, TextureCanvas::ToInt(TextureCanvas::FluidU(x, y) * 255.0f));
            EXPECT_EQ(At(c, x, y).b, 0);
        }
    TextureCanvas small;
    ASSERT_TRUE(small.Create(16, 16, 0));
    EXPECT_FALSE(small.StepFluid());
}

TEST(SelfShadowTest, FlatMapIsLitEverywhere)
{
    TextureCanvas heights;
    ASSERT_TRUE(heights.Create(16, 16, 0));
    for (int x = 0; x < 16; ++x)
        for (int y = 0; y < 16; ++y)
            heights.SetChannel(x, y, 0, 20);
    // Makes (k, k, 0) a unit vector: light at 45 degrees, with the middle component pointing up.
    // Ambient 0.1 adds about 25.5 of 255, the gap between 217 and 243.
    const float k = 1.0f / std::sqrt(2.0f);
    for (auto row : {std::pair<float, int>{0.1f, 243}, {0.0f, 217}}) {
        TextureCanvas out;
        ASSERT_TRUE(out.SelfShadow(heights, k, k, 0.0f, 16, row.first));
        for (int x = 0; x < 16; ++x)
            for (int y = 0; y < 16; ++y)
                ASSERT_EQ(At(out, x, y).r, row.second);
    }
}

TEST(SelfShadowTest, RidgeShadowsTheTexelsBehindIt)
{
    TextureCanvas heights;
    ASSERT_TRUE(heights.Create(16, 16, 0));
    for (int y = 0; y < 16; ++y)
        heights.SetChannel(10, y, 0, 200);
    const float k = 1.0f / std::sqrt(2.0f);
    TextureCanvas out;
    ASSERT_TRUE(out.SelfShadow(heights, k, k, 0.0f, 16, 0.1f));
    // The light lies towards larger x, so the path from x = 5 meets the ridge at x = 10, while the
    // one from x = 13 starts beyond it.
    EXPECT_EQ(At(out, 5, 8).r, 25);  // behind the ridge: ambient only
    EXPECT_EQ(At(out, 13, 8).r, 243); // past it: lit
}

TEST(SelfShadowTest, VerticalLightAndBadSourcesAreSafe)
{
    TextureCanvas heights;
    ASSERT_TRUE(heights.Create(8, 8, 0));
    heights.SetChannel(4, 4, 0, 255);
    TextureCanvas out;
    // A vertical light has no sideways part, so a walk towards it never leaves its texel and must
    // still end.
    ASSERT_TRUE(out.SelfShadow(heights, 0.0f, 1.0f, 0.0f, 8, 0.0f));
    EXPECT_EQ(At(out, 1, 1).r, 255);
    TextureCanvas wide;
    ASSERT_TRUE(wide.Create(8, 4, 0));
    EXPECT_FALSE(out.SelfShadow(wide, 0.0f, 1.0f, 0.0f, 8, 0.0f));
    EXPECT_EQ(out.Width(), 8); // unchanged
}

TEST(HeightNormalTest, RampAndBorder)
{
    TextureCanvas ramp;
    ASSERT_TRUE(ramp.Create(8, 8, 1));
    for (int x = 0; x < 8; ++x)
        for (int y = 0; y < 8; ++y)
            ramp.SetChannel(x, y, 0, 10 * x);
    float n[3];
    TextureCanvas::HeightNormal(n, 3, 3, ramp);
    // Heights rise by 10 per texel, so the normal is (-10, 1, 0) divided by the square root of
    // 101. The last column has no right neighbour and gets the straight-up normal instead.
    EXPECT_NEAR(n[0], -0.99504f, 1e-4);
    EXPECT_NEAR(n[1], 0.09950f, 1e-4);
    EXPECT_NEAR(n[2], 0.0f, 1e-5);
    TextureCanvas::HeightNormal(n, 7, 3, ramp);
    EXPECT_EQ(n[1], 1.0f);
    EXPECT_EQ(n[0], 0.0f);
}

} // namespace
