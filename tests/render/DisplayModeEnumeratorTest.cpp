/*
 * Feeds the display mode enumerator a scripted mode list and checks which modes it keeps and what
 * it writes to the log. FakeModes takes the platform's place: a test sets its fields first, then
 * passes it to the enumerator's constructor. Sizes turns the kept modes into short strings, so one
 * comparison covers both content and order. The log is created in SetUp, before a test makes its
 * enumerator, and LogText reads it back whole.
 */
#include "core/Log.h"
#include "platform/LastError.h"
#include "render/DisplayModeEnumerator.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

namespace {

class FakeModes final : public platform::DisplayModes {
public:
    bool HasPrimaryDevice() override { return hasDevice; }
    bool RegistryMode(platform::DisplayModeInfo& mode) override
    {
        if (!registryReadable) {
            // The last error is set before failing because the enumerator logs it: EIO is the 5
            // that the registry test looks for in parentheses.
            platform::LastError::Set(EIO);
            return false;
        }
        mode = registry;
        return true;
    }
    bool CurrentMode(platform::DisplayModeInfo& mode) override
    {
        // This ignores registryReadable, so the current mode can still be read when the registry
        // mode cannot.
        mode = registry;
        return true;
    }
    bool Mode(uint32_t index, platform::DisplayModeInfo& mode) override
    {
        // The first index past the end answers false, which is how a caller counting up from 0
        // learns that the list is over.
        if (index >= modes.size())
            return false;
        mode = modes[index];
        return true;
    }

    bool hasDevice = true;
    bool registryReadable = true;
    platform::DisplayModeInfo registry{32, 1280, 1024, 75};
    std::vector<platform::DisplayModeInfo> modes;
};

std::vector<platform::DisplayModeInfo> EveryMode(uint32_t frequency)
{
    std::vector<platform::DisplayModeInfo> modes;
    // Three sizes are there to be dropped: 1280x768 is too wide (about 1.67), 600x800 is upright
    // (0.75), and 512x384 is 4:3 but narrower than the 640 the tests ask for. 1280x1024, at 1.25,
    // still counts as near 4:3.
    const uint32_t sizes[][2] = {{640, 480}, {800, 600}, {1024, 768}, {1152, 864}, {1280, 768},
                                 {1280, 960}, {1280, 1024}, {1600, 1200}, {512, 384}, {600, 800}};
    for (uint32_t bits : {16u, 32u})
        for (const auto& size : sizes)
            modes.push_back({bits, size[0], size[1], frequency});
    return modes;
}

std::vector<std::string> Sizes(const DisplayModeEnumerator& enumerator)
{
    std::vector<std::string> sizes;
    for (const DisplayMode& mode : enumerator.GetModes())
        sizes.push_back(std::to_string(mode.bitsPerPixel) + ":" + std::to_string(mode.width) + "x" +
                        std::to_string(mode.height) + "@" + std::to_string(mode.frequency));
    return sizes;
}

class DisplayModeEnumeratorTest : public ::testing::Test {
protected:
    void SetUp() override { Log::Create((m_user / "Vorlix.log").c_str()); }
    std::string LogText() const { return testing_support::ReadWholeFile(m_user / "Vorlix.log"); }

    testing_support::TempFolder m_user{true};
    FakeModes m_modes;
};

TEST_F(DisplayModeEnumeratorTest, KeepsModesNearFourToThreeAtTheDesktopRate)
{
    // The 60 Hz modes go in first, so the 75 Hz ones must be picked from behind twenty at the
    // wrong rate.
    m_modes.modes = EveryMode(60);
    const auto at75 = EveryMode(75);
    m_modes.modes.insert(m_modes.modes.end(), at75.begin(), at75.end());
    DisplayModeEnumerator enumerator(m_modes);
    EXPECT_TRUE(enumerator.EnumerateDisplayModesToDesktop(640, 32));
    EXPECT_EQ(Sizes(enumerator), (std::vector<std::string>{"32:640x480@75", "32:800x600@75", "32:1024x768@75",
                                                           "32:1152x864@75", "32:1280x960@75", "32:1280x1024@75"}));
    const std::string log = LogText();
    EXPECT_NE(log.find("\r\n*** DISPLAY MODES ***\r\nBpp = 32  Size = 640 x 480  Freq = 75\r\n"), std::string::npos)
        << log;
    // The count covers the modes examined, not the six kept: 2 depths x 10 sizes x 2 rates = 40.
    EXPECT_NE(log.find("*** Num modes = 40\r\n*** END DISPLAY MODES ***\r\n"), std::string::npos) << log;
    EXPECT_EQ(log.find("Trying any Hz"), std::string::npos);
}

TEST_F(DisplayModeEnumeratorTest, WithoutTheDesktopRateASecondPassTakesAnyRate)
{
    m_modes.modes = EveryMode(60);
    DisplayModeEnumerator enumerator(m_modes);
    EXPECT_TRUE(enumerator.EnumerateDisplayModesToDesktop(640, 32));
    EXPECT_EQ(Sizes(enumerator), (std::vector<std::string>{"32:640x480@60", "32:800x600@60", "32:1024x768@60",
                                                           "32:1152x864@60", "32:1280x960@60", "32:1280x1024@60"}));
    // The desktop runs at 75 Hz and the list offers 60 alone, so the first pass counts 20 modes
    // and keeps none; the second starts right after that count.
    EXPECT_NE(LogText().find("*** Num modes = 20\r\n*** Trying any Hz mode ***\r\nBpp = 32"), std::string::npos);
}

TEST_F(DisplayModeEnumeratorTest, NoDeviceIsAFailure)
{
    m_modes.hasDevice = false;
    DisplayModeEnumerator enumerator(m_modes);
    EXPECT_FALSE(enumerator.EnumerateDisplayModesToDesktop(640, 32));
    EXPECT_NE(LogText().find(" DisplayModeEnumerator::EnumerateDisplayModesToDesktop : EnumDisplayDevices\r\n"),
              std::string::npos);
}

TEST_F(DisplayModeEnumeratorTest, AnUnreadableRegistryModeIsLoggedAndZeroed)
{
    m_modes.registryReadable = false;
    DisplayModeEnumerator enumerator(m_modes);
    enumerator.ReadRegistryMode();
    // A failed read still leaves a mode, filled with zeros. A null pointer is what Clear leaves,
    // as checked below.
    ASSERT_NE(enumerator.GetRegistryMode(), nullptr);
    EXPECT_EQ(enumerator.GetRegistryMode()->width, 0u);
    EXPECT_NE(LogText().find("EnumDisplaySettingsEx(ddevice.DeviceName, ENUM_REGISTRY_SETTINGS, &devMode, NULL); : (5) "),
              std::string::npos);
    enumerator.Clear();
    EXPECT_EQ(enumerator.GetRegistryMode(), nullptr);
    EXPECT_TRUE(enumerator.GetModes().empty());
}

} // namespace
