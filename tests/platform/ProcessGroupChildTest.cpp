#include "platform/ProcessGroupChild.h"

#include "platform/QuitSignalCatch.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The child's body as SDL's box is: it starts a helper (zenity) and waits
// for it. Both their numbers go to the parent through the pipe.
struct Helped {
    int pipeWrite;
};

void StartHelperAndWait(const void* context)
{
    const Helped& helped = *static_cast<const Helped*>(context);
    const pid_t helper = fork();
    if (helper == 0) {
        for (;;)
            pause();
    }
    const pid_t numbers[2] = {getpid(), helper};
    if (write(helped.pipeWrite, numbers, sizeof numbers) != static_cast<ssize_t>(sizeof numbers))
        return;
    while (waitpid(helper, nullptr, 0) < 0 && errno == EINTR) {
    }
}

void EndAtOnce(const void*) {}

bool Gone(pid_t pid)
{
    return kill(pid, 0) != 0 && errno == ESRCH;
}

// A quit signal ends the child and the helper it started, and both are
// reaped before the wait returns: nothing of them is left, not even an
// entry in the process table.
TEST(ProcessGroupChildTest, AQuitSignalEndsTheChildAndWhatItStarted)
{
    int ends[2];
    ASSERT_EQ(pipe2(ends, O_CLOEXEC), 0);
    const platform::QuitSignalCatch quit;
    const Helped helped{ends[1]};
    platform::ProcessGroupChild child(&StartHelperAndWait, &helped);
    ASSERT_TRUE(child.Started());
    close(ends[1]);
    pid_t numbers[2] = {-1, -1};
    ssize_t got;
    while ((got = read(ends[0], numbers, sizeof numbers)) < 0 && errno == EINTR) {
    }
    close(ends[0]);
    ASSERT_EQ(got, static_cast<ssize_t>(sizeof numbers));
    ASSERT_FALSE(Gone(numbers[0]));
    ASSERT_FALSE(Gone(numbers[1]));

    std::raise(SIGTERM);
    EXPECT_FALSE(child.WaitUnless(quit));
    for (const pid_t left : numbers) {
        EXPECT_TRUE(Gone(left)) << "process " << left << " is left";
        if (!Gone(left) && kill(left, SIGKILL) == 0)
            waitpid(left, nullptr, 0);
    }
}

// A child that ends by itself is waited for, and a quit signal caught after
// it ended changes nothing.
TEST(ProcessGroupChildTest, AChildThatEndsByItselfIsWaitedFor)
{
    const platform::QuitSignalCatch quit;
    platform::ProcessGroupChild child(&EndAtOnce, nullptr);
    ASSERT_TRUE(child.Started());
    EXPECT_TRUE(child.WaitUnless(quit));
    std::raise(SIGTERM);
    EXPECT_TRUE(child.WaitUnless(quit));
}

} // namespace
