#include "platform/HangUpAsQuit.h"

#include <gtest/gtest.h>

#include <atomic>
#include <csignal>

namespace {

std::atomic<int> g_terminations{0};
std::atomic<int> g_earlierHangUps{0};

void CountTermination(int)
{
    g_terminations.fetch_add(1);
}

void CountEarlierHangUp(int)
{
    g_earlierHangUps.fetch_add(1);
}

void SetHandler(int signal, void (*handler)(int))
{
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    sigaction(signal, &action, nullptr);
}

// A hang-up reaches SIGTERM's handler (SDL's in the game), and the handler
// set before gets it again once the object is gone.
TEST(HangUpAsQuitTest, AHangUpIsTakenAsSigtermAndTheEarlierHandlerIsPutBack)
{
    g_terminations = 0;
    g_earlierHangUps = 0;
    SetHandler(SIGTERM, &CountTermination);
    SetHandler(SIGHUP, &CountEarlierHangUp);
    {
        const platform::HangUpAsQuit hangUp;
        std::raise(SIGHUP);
        EXPECT_EQ(g_terminations.load(), 1);
        EXPECT_EQ(g_earlierHangUps.load(), 0);
    }
    std::raise(SIGHUP);
    EXPECT_EQ(g_earlierHangUps.load(), 1);
    EXPECT_EQ(g_terminations.load(), 1);
    SetHandler(SIGHUP, SIG_DFL);
    SetHandler(SIGTERM, SIG_DFL);
}

} // namespace
