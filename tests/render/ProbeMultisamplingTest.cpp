/*
 * Runs the multisampling probe of rnd::OGL against a fake pixel format chooser. The fixture
 * installs the fake and points the WGL entry at the platform function, then each case calls
 * ProbeMultisampling and compares the returned count, the stored maximum, the log text and the
 * exact list of sample counts asked. Chooser and entry point are static, so every test that sets
 * them has to reset them. A last test calls ChoosePixelFormat directly.
 */
#include "core/Log.h"
#include "platform/GlProcs.h"
#include "platform/PixelFormatChooser.h"
#include "render/ExtensionHandler.h"
#include "render/OGL.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A display whose multisampled configurations have the `offered` sample
// counts; like GLX it matches a request with every count at or above it and
// picks the fewest.
class FakeChooser final : public platform::PixelFormatChooser {
public:
    int CountFormats(const platform::PixelFormat& format) override
    {
        // Each query is kept in order, since the tests compare the whole list and one query too
        // many is a failure.
        asked.push_back(format.samples);
        lastFormat = format;
        // A request without samples finds formats whatever `offered` holds, so a display without
        // multisampling is not a display without formats.
        if (format.samples <= 0)
            return 3;
        int count = 0;
        for (int samples : offered)
            count += samples >= format.samples ? 1 : 0;
        return count;
    }
    int FewestSamples(const platform::PixelFormat& format) override
    {
        // Zero means both nothing found yet and no count high enough. With {4, 8} a request for 6
        // skips 4 and gives 8, and a request for 9 gives 0.
        int fewest = 0;
        for (int samples : offered)
            if (samples >= format.samples && (fewest == 0 || samples < fewest))
                fewest = samples;
        return fewest;
    }
    std::vector<int> offered;
    std::vector<int> asked;
    platform::PixelFormat lastFormat;
};

std::vector<int> EveryCountUpTo(int most)
{
    std::vector<int> counts;
    for (int n = 2; n <= most; ++n)
        counts.push_back(n);
    return counts;
}

struct ProbeCase {
    std::vector<int> offered;
    int requested;
    int maxSamples;  // what the probe stores
    int format;      // what it returns (the chosen sample count, 0 for none)
    std::vector<int> requestTries;
};

class ProbeMultisamplingTest : public ::testing::TestWithParam<ProbeCase> {
protected:
    void SetUp() override
    {
        Log::Create((m_user / "Vorlix.log").c_str());
        platform::PixelFormatChooser::SetCurrent(&m_chooser);
        rnd::ExtensionHandler::wglChoosePixelFormatARB = &platform::WglChoosePixelFormatARB;
    }
    void TearDown() override
    {
        // The fake is a member of the fixture and dies with it, so the static pointer must not
        // outlive the case.
        platform::PixelFormatChooser::SetCurrent(nullptr);
        rnd::ExtensionHandler::ResetEntryPoints();
    }
    std::string LogText() const { return testing_support::ReadWholeFile(m_user / "Vorlix.log"); }

    testing_support::TempFolder m_user{true};
    FakeChooser m_chooser;
};

TEST_P(ProbeMultisamplingTest, FindsTheMaximumThenStepsTheRequestDown)
{
    const ProbeCase& c = GetParam();
    m_chooser.offered = c.offered;
    platform::PixelFormat descriptor;
    descriptor.colourBits = 32;
    rnd::OGL& ogl = rnd::OGL::GetInstance();
    EXPECT_EQ(ogl.ProbeMultisampling(descriptor, c.requested), c.format);
    EXPECT_EQ(ogl.MaxSamples(), c.maxSamples);

    const std::string log = LogText();
    EXPECT_NE(log.find("Max Multisamplings set to: " + std::to_string(c.maxSamples) + "\r\n"), std::string::npos);
    if (c.format)
        EXPECT_NE(log.find("Multisampling set to: " + std::to_string(c.format) + "\r\n"), std::string::npos);
    else
        EXPECT_EQ(log.find("Multisampling set to:"), std::string::npos);

    // The maximum probe asks 2, 4, ... up to the first refusal (or the cap).
    int most = 0;
    // With {2, 4} the highest count is 4, so the loop below stores 2, 4 and the refused 6 before
    // it breaks. With no counts it stores 2 alone.
    for (int samples : c.offered)
        most = samples > most ? samples : most;
    std::vector<int> maxTries;
    for (int n = 2; n <= rnd::OGL::kMaxProbedSamples; n += 2) {
        maxTries.push_back(n);
        if (n > most)
            break;
    }
    std::vector<int> expected = maxTries;
    expected.insert(expected.end(), c.requestTries.begin(), c.requestTries.end());
    EXPECT_EQ(m_chooser.asked, expected);
    // The test filled in the colour bits only, yet the last request has to carry these depth and
    // stencil sizes.
    EXPECT_EQ(m_chooser.lastFormat.depthBits, 24);
    EXPECT_EQ(m_chooser.lastFormat.stencilBits, 8);
}

// In the first case 8 and 6 find nothing and 4 is met exactly. A request for 3 on {4} ends after
// one try, because the next even step would fall below 2.
INSTANTIATE_TEST_SUITE_P(Cases, ProbeMultisamplingTest,
    ::testing::Values(ProbeCase{{2, 4}, 8, 4, 4, {8, 6, 4}},
                      ProbeCase{{2, 4}, 2, 4, 2, {2}},
                      ProbeCase{{2, 4}, 0, 4, 0, {}},
                      ProbeCase{{2, 4}, 1, 4, 0, {}},
                      ProbeCase{{}, 8, 0, 0, {8, 6, 4, 2}},
                      // Mesa's software renderer has 4 samples only: asking
                      // for 2 (or 3) gets no multisampling, never 4.
                      ProbeCase{{4}, 2, 4, 0, {2}},
                      ProbeCase{{4}, 3, 4, 0, {3}},
                      ProbeCase{{4}, 4, 4, 4, {4}},
                      // 6 would be rounded up to 8: the request steps down to 4.
                      ProbeCase{{4, 8}, 6, 8, 4, {6, 4}},
                      // A display that accepts any count: the probe stops at its cap.
                      ProbeCase{EveryCountUpTo(1000), 4, 32, 4, {4}},
                      ProbeCase{EveryCountUpTo(1000), 1000000, 32, 32, {32}}));

TEST(ChoosePixelFormatTest, GivesTheSingleSampleFormatWhenTheDisplayHasOne)
{
    FakeChooser chooser;
    platform::PixelFormatChooser::SetCurrent(&chooser);
    platform::PixelFormat format;
    format.samples = 4;
    EXPECT_EQ(platform::ChoosePixelFormat(format), platform::kSingleSampleFormat);
    // The caller's 4 samples must be replaced by 0 in the one query made.
    EXPECT_EQ(chooser.asked, std::vector<int>{0});
    platform::PixelFormatChooser::SetCurrent(nullptr);
}

} // namespace
