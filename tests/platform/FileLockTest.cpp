#include "platform/FileLock.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using platform::FileLock;
using testing_support::TempFolder;

namespace {

// A child process that takes the lock (or execs a program with the lock
// taken), tells the parent through a pipe, and waits to be killed.
class LockingChild {
public:
    LockingChild(const std::string& path, bool execAfterwards)
    {
        // The pipe's end in the child closes at its exec, which the parent
        // then sees as the end of the pipe.
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0)
            return;
        m_pid = ::fork();
        if (m_pid == 0) {
            ::close(fds[0]);
            FileLock lock(path);
            const char state = lock.GetState() == FileLock::State::HELD ? 'H' : 'N';
            if (::write(fds[1], &state, 1) != 1)
                ::_exit(2);
            if (execAfterwards)
                ::execl("/bin/sleep", "sleep", "300", static_cast<char*>(nullptr));
            ::close(fds[1]);
            for (;;)
                ::pause();
        }
        ::close(fds[1]);
        if (m_pid > 0 && ::read(fds[0], &m_state, 1) != 1)
            m_state = '?';
        for (char end; m_pid > 0;) {
            const ssize_t n = ::read(fds[0], &end, 1);
            if (n == 0 || (n < 0 && errno != EINTR))
                break;
        }
        ::close(fds[0]);
    }
    ~LockingChild() { Kill(); }
    LockingChild(const LockingChild&) = delete;
    LockingChild& operator=(const LockingChild&) = delete;

    bool Held() const { return m_state == 'H'; }
    // As a crash ends it: no destructor, no close of its own.
    void Kill()
    {
        if (m_pid <= 0)
            return;
        ::kill(m_pid, SIGKILL);
        int status;
        ::waitpid(m_pid, &status, 0);
        m_pid = -1;
    }

private:
    pid_t m_pid = -1;
    char m_state = '?';
};

TEST(FileLockTest, OneHolderAtATimeInTheSameProcess)
{
    TempFolder folder;
    const std::string path = folder / "Vorlix.lock";
    {
        FileLock first(path);
        EXPECT_EQ(first.GetState(), FileLock::State::HELD);
        EXPECT_EQ(first.ErrorCode(), 0);
        FileLock second(path);
        EXPECT_EQ(second.GetState(), FileLock::State::TAKEN);
        EXPECT_EQ(second.ErrorCode(), 0);
    }
    FileLock after(path);
    EXPECT_EQ(after.GetState(), FileLock::State::HELD);
}

// Another process's lock keeps this one out until that process dies, and a
// killed holder leaves nothing behind that would keep the next one out.
TEST(FileLockTest, AnotherProcessHoldsItUntilItIsKilled)
{
    TempFolder folder;
    const std::string path = folder / "Vorlix.lock";
    LockingChild child(path, false);
    ASSERT_TRUE(child.Held());
    EXPECT_EQ(FileLock(path).GetState(), FileLock::State::TAKEN);
    child.Kill();
    EXPECT_EQ(FileLock(path).GetState(), FileLock::State::HELD);
}

// A program the holder starts does not keep the lock once the holder is gone.
TEST(FileLockTest, ProgramsStartedByTheHolderDoNotInheritIt)
{
    TempFolder folder;
    const std::string path = folder / "Vorlix.lock";
    {
        LockingChild child(path, true);
        ASSERT_TRUE(child.Held());
        // The exec'd program holds no lock: its copy of the holder's goes
        // with the exec, though maybe a moment after the pipe's end.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (FileLock(path).GetState() != FileLock::State::HELD && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        EXPECT_EQ(FileLock(path).GetState(), FileLock::State::HELD);
    }
}

TEST(FileLockTest, AFileThatCannotBeOpenedFailsWithTheReason)
{
    TempFolder folder;
    const FileLock lock(folder / "missing/Vorlix.lock");
    EXPECT_EQ(lock.GetState(), FileLock::State::FAILED);
    EXPECT_EQ(lock.ErrorCode(), ENOENT);
}

// A link at the lock's path is not followed, whether it names a file of the
// player's or nothing: a plain file takes its place and holds the lock, and
// what the link named stays as it was.
TEST(FileLockTest, ALinkGivesWayToAPlainFile)
{
    TempFolder folder;
    TempFolder outside;
    const std::string notes = outside / "notes.txt";
    std::ofstream(notes) << "the player's notes";
    for (const std::string& target : {notes, outside / "missing.lock"}) {
        const std::string path = folder / "Vorlix.lock";
        std::filesystem::remove(path);
        std::filesystem::create_symlink(target, path);
        {
            const FileLock lock(path);
            EXPECT_EQ(lock.GetState(), FileLock::State::HELD) << target;
            EXPECT_TRUE(lock.ReplacedLink()) << target;
            EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(path))) << target;
            EXPECT_EQ(FileLock(path).GetState(), FileLock::State::TAKEN) << target;
            EXPECT_FALSE(FileLock(path).ReplacedLink()) << target;
        }
        std::ifstream in(notes);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "the player's notes");
        EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(outside / "missing.lock")));
    }
}

} // namespace
