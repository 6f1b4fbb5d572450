#include "platform/ProcessGroupChild.h"

#include "platform/FileLock.h"
#include "platform/QuitSignalCatch.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <ctime>
#include <memory>
#include <poll.h>
#include <semaphore.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// What the child tells the test once its body runs: its number and that of
// the helper it started. The child keeps no descriptor of the test, so this
// goes through memory both share.
class ChildNotes {
public:
    ChildNotes()
        : m_page(mmap(nullptr, sizeof(Page), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0))
    {
        if (m_page == MAP_FAILED || sem_init(&Shared().told, 1, 0) != 0)
            m_page = nullptr;
    }
    ~ChildNotes()
    {
        if (!m_page)
            return;
        sem_destroy(&Shared().told);
        munmap(m_page, sizeof(Page));
    }
    ChildNotes(const ChildNotes&) = delete;
    ChildNotes& operator=(const ChildNotes&) = delete;

    bool Made() const { return m_page != nullptr; }
    // From the child.
    void Tell(pid_t child, pid_t helper) const
    {
        Shared().numbers[0] = child;
        Shared().numbers[1] = helper;
        sem_post(&Shared().told);
    }
    // False when no word came within a bound only a broken child reaches.
    bool Wait(pid_t (&numbers)[2]) const
    {
        timespec deadline{};
        clock_gettime(CLOCK_REALTIME, &deadline);
        deadline.tv_sec += 60;
        int waited;
        while ((waited = sem_timedwait(&Shared().told, &deadline)) != 0 && errno == EINTR) {
        }
        numbers[0] = Shared().numbers[0];
        numbers[1] = Shared().numbers[1];
        return waited == 0;
    }

private:
    struct Page {
        sem_t told;
        pid_t numbers[2];
    };
    Page& Shared() const { return *static_cast<Page*>(m_page); }

    void* m_page;
};

// The child's body as SDL's box is: it starts a helper (zenity) and waits
// for it.
void StartHelperAndWait(const void* context)
{
    const ChildNotes& notes = *static_cast<const ChildNotes*>(context);
    const pid_t helper = fork();
    if (helper == 0) {
        for (;;)
            pause();
    }
    notes.Tell(getpid(), helper);
    while (waitpid(helper, nullptr, 0) < 0 && errno == EINTR) {
    }
}

void EndAtOnce(const void*) {}

bool Gone(pid_t pid)
{
    return kill(pid, 0) != 0 && errno == ESRCH;
}

void KillLeftOver(const pid_t (&numbers)[2])
{
    for (const pid_t left : numbers) {
        if (left > 0 && !Gone(left) && kill(left, SIGKILL) == 0)
            waitpid(left, nullptr, 0);
    }
}

// A quit signal ends the child and the helper it started, and both are
// reaped before the wait returns: nothing of them is left, not even an
// entry in the process table.
TEST(ProcessGroupChildTest, AQuitSignalEndsTheChildAndWhatItStarted)
{
    const ChildNotes notes;
    ASSERT_TRUE(notes.Made());
    const platform::QuitSignalCatch quit;
    platform::ProcessGroupChild child(&StartHelperAndWait, &notes);
    ASSERT_TRUE(child.Started());
    pid_t numbers[2] = {-1, -1};
    ASSERT_TRUE(notes.Wait(numbers));
    ASSERT_FALSE(Gone(numbers[0]));
    ASSERT_FALSE(Gone(numbers[1]));

    std::raise(SIGTERM);
    EXPECT_FALSE(child.WaitUnless(quit));
    for (const pid_t left : numbers)
        EXPECT_TRUE(Gone(left)) << "process " << left << " is left";
    KillLeftOver(numbers);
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

// While it lives, this process stands in as the parent of what its
// children leave when they end, so that it can see those reaped.
class StandInParent {
public:
    StandInParent()
    {
        m_standsIn = prctl(PR_GET_CHILD_SUBREAPER, &m_was) == 0 && prctl(PR_SET_CHILD_SUBREAPER, 1) == 0;
    }
    ~StandInParent()
    {
        while (waitpid(-1, nullptr, WNOHANG) > 0) {
        }
        if (m_standsIn)
            prctl(PR_SET_CHILD_SUBREAPER, static_cast<unsigned long>(m_was));
    }
    StandInParent(const StandInParent&) = delete;
    StandInParent& operator=(const StandInParent&) = delete;

    bool StandsIn() const { return m_standsIn; }

private:
    int m_was = 0;
    bool m_standsIn = false;
};

// The program killed outright, its box up: the child and the helper it
// started end too.
TEST(ProcessGroupChildTest, TheChildAndWhatItStartedEndWithTheParent)
{
    const StandInParent standIn;
    ASSERT_TRUE(standIn.StandsIn());
    const ChildNotes notes;
    ASSERT_TRUE(notes.Made());
    const pid_t program = fork();
    ASSERT_GE(program, 0);
    if (program == 0) {
        platform::ProcessGroupChild child(&StartHelperAndWait, &notes);
        for (;;)
            pause();
    }
    pid_t numbers[2] = {-1, -1};
    const bool told = notes.Wait(numbers);
    kill(program, SIGKILL);
    while (waitpid(program, nullptr, 0) < 0 && errno == EINTR) {
    }
    ASSERT_TRUE(told);

    // Only a child that outlives its parent reaches the bound.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!(Gone(numbers[0]) && Gone(numbers[1])) && std::chrono::steady_clock::now() < deadline) {
        while (waitpid(-1, nullptr, WNOHANG) > 0) {
        }
        poll(nullptr, 0, 5);
    }
    for (const pid_t left : numbers)
        EXPECT_TRUE(Gone(left)) << "process " << left << " outlived the program";
    KillLeftOver(numbers);
}

void TellAndWait(const void* context)
{
    static_cast<const ChildNotes*>(context)->Tell(getpid(), -1);
    for (;;)
        pause();
}

// The program's lock, given up while its box is up, is free for the next
// start: the child holds no copy of it.
TEST(ProcessGroupChildTest, TheChildHoldsNoLockOfTheProgram)
{
    const testing_support::TempFolder folder;
    const std::string path = folder / "Vorlix.lock";
    auto programs = std::make_unique<platform::FileLock>(path);
    ASSERT_EQ(programs->GetState(), platform::FileLock::State::HELD);
    const ChildNotes notes;
    ASSERT_TRUE(notes.Made());
    platform::ProcessGroupChild child(&TellAndWait, &notes);
    ASSERT_TRUE(child.Started());
    pid_t numbers[2] = {-1, -1};
    ASSERT_TRUE(notes.Wait(numbers));

    programs.reset();
    const platform::FileLock next(path);
    EXPECT_EQ(next.GetState(), platform::FileLock::State::HELD) << "the child keeps the lock";
}

} // namespace
