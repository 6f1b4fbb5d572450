/*
 * Checks how the data folder is taken from the environment, that the system clock's counter and
 * tick move together, and that the last error keeps an errno value. The folder cases run through
 * one parameterised test, whose fixture saves both variables before a case and puts them back
 * after it, since the environment is shared by the whole process. The clock and error tests need
 * no fixture.
 */
#include "platform/Clock.h"
#include "platform/LastError.h"
#include "platform/UserFolder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <string>

namespace {

// A null `xdg` or `home` stands for an unset variable. Where `ok` is false, `folder` is the text
// the output string held before the call.
struct EnvCase {
    const char* xdg;
    const char* home;
    bool ok;
    const char* folder;
};

class UserFolderTest : public ::testing::TestWithParam<EnvCase> {
protected:
    void SetUp() override
    {
        Save("XDG_DATA_HOME", m_xdg, m_hadXdg);
        Save("HOME", m_home, m_hadHome);
    }
    void TearDown() override
    {
        Restore("XDG_DATA_HOME", m_xdg, m_hadXdg);
        Restore("HOME", m_home, m_hadHome);
    }
    static void Set(const char* name, const char* value)
    {
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }

private:
    static void Save(const char* name, std::string& value, bool& had)
    {
        const char* v = std::getenv(name);
        had = v != nullptr;
        value = v ? v : "";
    }
    // A variable that was unset is removed again, not set to an empty string; the saved value
    // alone could not tell the two apart.
    static void Restore(const char* name, const std::string& value, bool had)
    {
        Set(name, had ? value.c_str() : nullptr);
    }
    std::string m_xdg, m_home;
    bool m_hadXdg = false, m_hadHome = false;
};

TEST_P(UserFolderTest, FollowsXdgRules)
{
    const EnvCase& c = GetParam();
    Set("XDG_DATA_HOME", c.xdg);
    Set("HOME", c.home);
    std::string folder = "unchanged";
    EXPECT_EQ(platform::GetApplicationDataFolder(folder), c.ok);
    EXPECT_EQ(folder, c.folder);
}

INSTANTIATE_TEST_SUITE_P(Cases, UserFolderTest,
    ::testing::Values(EnvCase{"/x/data", "/home/u", true, "/x/data"},
                      EnvCase{"/x/data/", "/home/u", true, "/x/data"},
                      EnvCase{nullptr, "/home/u", true, "/home/u/.local/share"},
                      EnvCase{"relative", "/home/u", true, "/home/u/.local/share"},
                      EnvCase{nullptr, nullptr, false, "unchanged"}));

TEST(SystemClockTest, CounterAndTickAdvanceTogether)
{
    const platform::SystemClock& clock = platform::SystemClock::Instance();
    int64_t frequency = 0, before = 0, after = 0;
    ASSERT_TRUE(clock.QueryFrequency(frequency));
    EXPECT_EQ(frequency, 1000000000LL);
    ASSERT_TRUE(clock.QueryCounter(before));
    const uint32_t tickBefore = clock.TickMilliseconds();
    timespec pause{0, 20 * 1000000};
    nanosleep(&pause, nullptr);
    ASSERT_TRUE(clock.QueryCounter(after));
    const uint32_t tickAfter = clock.TickMilliseconds();
    EXPECT_GE(after - before, 20000000LL);
    // One millisecond of slack on the 20 ms pause, as the tick counts whole milliseconds. The
    // unsigned difference stays right if the tick wraps between the two readings.
    EXPECT_GE(tickAfter - tickBefore, 19u);
}

TEST(LastErrorTest, RecordsErrnoAndItsMessage)
{
    errno = ENOENT;
    platform::LastError::SetFromErrno();
    EXPECT_EQ(platform::LastError::Code(), ENOENT);
    EXPECT_EQ(platform::LastError::Message(ENOENT), "No such file or directory");
    platform::LastError::Set(0);
    EXPECT_EQ(platform::LastError::Code(), 0);
}

} // namespace
