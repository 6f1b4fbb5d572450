#include "platform/QuitSignalCatch.h"

#include <gtest/gtest.h>

#include <atomic>
#include <csignal>

namespace {

std::atomic<int> g_earlierCalls{0};

void EarlierHandler(int)
{
    g_earlierCalls.fetch_add(1);
}

void SetHandler(int signal, void (*handler)(int))
{
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    sigaction(signal, &action, nullptr);
}

// Each quit signal is caught in place of the handler set before (SDL's or
// the hang-up's in the game), which gets it again once the catch is gone.
TEST(QuitSignalCatchTest, CatchesEachQuitSignalInPlaceOfTheEarlierHandlerAndPutsItBack)
{
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(signal);
        g_earlierCalls = 0;
        SetHandler(signal, &EarlierHandler);
        {
            const platform::QuitSignalCatch quit;
            EXPECT_FALSE(quit.Caught());
            std::raise(signal);
            EXPECT_TRUE(quit.Caught());
            EXPECT_EQ(g_earlierCalls.load(), 0);
        }
        std::raise(signal);
        EXPECT_EQ(g_earlierCalls.load(), 1);
        // A new catch starts with nothing caught.
        EXPECT_FALSE(platform::QuitSignalCatch().Caught());
        SetHandler(signal, SIG_DFL);
    }
}

// A program started in the background ignores SIGINT, and so must the catch.
TEST(QuitSignalCatchTest, ASignalTheProgramIgnoresStaysIgnored)
{
    SetHandler(SIGINT, SIG_IGN);
    {
        const platform::QuitSignalCatch quit;
        std::raise(SIGINT);
        EXPECT_FALSE(quit.Caught());
    }
    struct sigaction after {};
    sigaction(SIGINT, nullptr, &after);
    EXPECT_EQ(after.sa_handler, SIG_IGN);
    SetHandler(SIGINT, SIG_DFL);
}

} // namespace
