#include "platform/ProcessGroupChild.h"

#include "platform/QuitSignalCatch.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace platform {

namespace {

// How long the wait rests between looks at the child and the caught signal;
// a signal that reaches this thread ends the rest at once.
constexpr int kLookMilliseconds = 20;
// How long the members of an ended group are waited for, and how often.
constexpr int kReapBoundMilliseconds = 1000;
constexpr int kReapLookMilliseconds = 2;

// The signal the child is sent when its parent ends.
constexpr int kParentEnded = SIGHUP;

void TakeAction(int signal, void (*handler)(int))
{
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    sigaction(signal, &action, nullptr);
}

void EndOwnGroup(int)
{
    kill(0, SIGKILL);
}

// The child and what it starts end with the parent, however the parent
// ends: a box left up by a program that is gone would answer to no one.
void EndWithParent(pid_t parent)
{
    TakeAction(kParentEnded, &EndOwnGroup);
    sigset_t parentEnded;
    sigemptyset(&parentEnded);
    sigaddset(&parentEnded, kParentEnded);
    sigprocmask(SIG_UNBLOCK, &parentEnded, nullptr);
    prctl(PR_SET_PDEATHSIG, kParentEnded);
    // The parent may have ended before the death signal was asked for.
    if (getppid() != parent)
        EndOwnGroup(kParentEnded);
}

// The descriptors the child inherits are the program's (its lock, its log,
// its display): held on in the child, the lock would keep every later start
// out for as long as the box is up, the program gone or not. The standard
// three stay for the box's helper.
void CloseInheritedDescriptors()
{
    if (close_range(3, ~0U, 0) == 0)
        return;
    const long most = sysconf(_SC_OPEN_MAX);
    for (long fd = 3; fd < most; ++fd)
        close(static_cast<int>(fd));
}

} // namespace

ProcessGroupChild::ProcessGroupChild(Body body, const void* context)
{
    // What the child forks or runs is left to this process when the child
    // ends first (it does, when the group is ended): it can reap it then.
    int was = 0;
    if (prctl(PR_GET_CHILD_SUBREAPER, &was) == 0 && prctl(PR_SET_CHILD_SUBREAPER, 1) == 0) {
        m_wasSubreaper = was;
        m_subreaper = true;
    }
    const pid_t parent = getpid();
    m_pid = fork();
    if (m_pid == 0) {
        setpgid(0, 0);
        TakeAction(SIGTERM, SIG_DFL);
        TakeAction(SIGINT, SIG_DFL);
        EndWithParent(parent);
        CloseInheritedDescriptors();
        body(context);
        // The program's exit handlers and destructors belong to the parent.
        _exit(0);
    }
    // Set on both sides: the group must stand before either uses it.
    if (m_pid > 0)
        setpgid(m_pid, m_pid);
}

ProcessGroupChild::~ProcessGroupChild()
{
    if (m_pid > 0 && !m_reaped)
        EndGroup();
    if (m_subreaper)
        prctl(PR_SET_CHILD_SUBREAPER, static_cast<unsigned long>(m_wasSubreaper));
}

bool ProcessGroupChild::WaitUnless(const QuitSignalCatch& quit)
{
    if (m_pid <= 0 || m_reaped)
        return true;
    for (;;) {
        // Left unreaped, the ended child keeps its group's number from being
        // given to another group before the group is ended.
        siginfo_t ended{};
        const int looked = waitid(P_PID, static_cast<id_t>(m_pid), &ended, WEXITED | WNOHANG | WNOWAIT);
        if (looked == 0 && ended.si_pid == m_pid) {
            EndGroup();
            return true;
        }
        // Reaped elsewhere (SIGCHLD ignored): its number may be another's now.
        if (looked != 0 && errno == ECHILD) {
            m_reaped = true;
            return true;
        }
        if (quit.Caught()) {
            EndGroup();
            return false;
        }
        poll(nullptr, 0, kLookMilliseconds);
    }
}

void ProcessGroupChild::EndGroup()
{
    // The child, alive or not yet reaped, holds the group's number.
    if (kill(-m_pid, SIGKILL) != 0)
        kill(m_pid, SIGKILL);
    while (waitpid(m_pid, nullptr, 0) < 0 && errno == EINTR) {
    }
    m_reaped = true;
    // By the time the child is reaped, what it left has come to this
    // process: the group's last members are reaped here, as they end. A
    // member that does not end (none should outlive SIGKILL) is not waited
    // for past the bound.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kReapBoundMilliseconds);
    for (;;) {
        const pid_t reaped = waitpid(-m_pid, nullptr, WNOHANG);
        if (reaped > 0 || (reaped < 0 && errno == EINTR))
            continue;
        if (reaped < 0 || std::chrono::steady_clock::now() >= deadline)
            break;
        poll(nullptr, 0, kReapLookMilliseconds);
    }
}

} // namespace platform
