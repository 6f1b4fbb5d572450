#include "platform/GlProcs.h"
#include "platform/LastError.h"
#include "platform/PixelFormatChooser.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Plays the display: a request above `maxSamples` matches nothing, while others get `offered`
// formats and are rounded up to `roundedUpTo` samples. Requests are recorded in CountFormats
// alone, so one choice leaves one entry in `seen`.
class RecordingChooser final : public platform::PixelFormatChooser {
public:
    int CountFormats(const platform::PixelFormat& format) override
    {
        seen.push_back(format);
        return format.samples <= maxSamples ? offered : 0;
    }
    int FewestSamples(const platform::PixelFormat& format) override
    {
        return format.samples <= maxSamples ? roundedUpTo : 0;
    }
    int roundedUpTo = 4;
    int maxSamples = 4;
    int offered = 5;
    std::vector<platform::PixelFormat> seen;
};

class WglStandInTest : public ::testing::Test {
protected:
    void SetUp() override { platform::PixelFormatChooser::SetCurrent(&m_chooser); }
    // The chooser is a member of the fixture, so the global pointer to it must go before the
    // fixture does.
    void TearDown() override { platform::PixelFormatChooser::SetCurrent(nullptr); }
    RecordingChooser m_chooser;
};

TEST_F(WglStandInTest, ChoosePixelFormatReadsTheAttributeList)
{
    // Name and value pairs, ended by a 0 where a name would stand. The 0 values for alpha, stencil
    // and double buffering must not end the list early, or the sample count behind them would be
    // lost.
    const int attributes[] = {platform::kWglDrawToWindow, 1, platform::kWglColorBits, 24, platform::kWglAlphaBits, 0,
                              platform::kWglDepthBits, 16, platform::kWglStencilBits, 0, platform::kWglDoubleBuffer, 0,
                              platform::kWglSampleBuffers, 1, platform::kWglSamples, 4, 0};
    int formats[3] = {};
    // The chooser offers 5 formats but there is room for 3, so 99 must become 3.
    unsigned count = 99;
    EXPECT_EQ(platform::WglChoosePixelFormatARB(nullptr, attributes, nullptr, 3, formats, &count), 1);
    ASSERT_EQ(m_chooser.seen.size(), 1u);
    const platform::PixelFormat& f = m_chooser.seen[0];
    EXPECT_EQ(f.colourBits, 24);
    EXPECT_EQ(f.alphaBits, 0);
    EXPECT_EQ(f.depthBits, 16);
    EXPECT_EQ(f.stencilBits, 0);
    EXPECT_FALSE(f.doubleBuffer);
    EXPECT_EQ(f.samples, 4);
    // At most the formats asked for, each naming the sample count.
    EXPECT_EQ(count, 3u);
    EXPECT_EQ(formats[0], 4);
}

TEST_F(WglStandInTest, TheFormatNamesTheSamplesTheDisplayRoundsUpTo)
{
    // 2 samples are within the limit of 4, so formats are offered, but the format returned reads
    // back as the 4 the chooser rounds up to.
    const int attributes[] = {platform::kWglSampleBuffers, 1, platform::kWglSamples, 2, 0};
    m_chooser.roundedUpTo = 4;
    int format = 0;
    unsigned count = 0;
    EXPECT_EQ(platform::WglChoosePixelFormatARB(nullptr, attributes, nullptr, 1, &format, &count), 1);
    EXPECT_EQ(count, 1u);
    EXPECT_EQ(platform::SamplesOfFormat(format), 4);
}

TEST_F(WglStandInTest, NothingMatchingStillSucceedsWithNoFormats)
{
    // 6 samples exceed the chooser's 4, so it counts 0 formats. The call still returns 1, the
    // count is overwritten with 0 and the format keeps its -1.
    const int attributes[] = {platform::kWglSampleBuffers, 1, platform::kWglSamples, 6, 0};
    int format = -1;
    unsigned count = 99;
    EXPECT_EQ(platform::WglChoosePixelFormatARB(nullptr, attributes, nullptr, 1, &format, &count), 1);
    EXPECT_EQ(count, 0u);
    EXPECT_EQ(format, -1);
}

TEST(GlProcsTest, WindowSystemNamesResolveToTheStandIns)
{
    EXPECT_EQ(platform::GetGlProcAddress("wglChoosePixelFormatARB"),
              reinterpret_cast<void*>(&platform::WglChoosePixelFormatARB));
    EXPECT_EQ(platform::GetGlProcAddress("wglGetExtensionsStringARB"),
              reinterpret_cast<void*>(&platform::WglExtensionsString));
    // Cleared first, so that a code found afterwards can come only from the failed lookup.
    platform::LastError::Set(0);
    EXPECT_EQ(platform::GetGlProcAddress("wglSwapIntervalEXT"), nullptr);
    EXPECT_NE(platform::LastError::Code(), 0);
    platform::LastError::Set(0);
}

} // namespace
