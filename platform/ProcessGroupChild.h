#pragma once
#include <sys/types.h>

namespace platform {

class QuitSignalCatch;

// A child process that runs one function and ends, leading a process group
// of its own: ending the group ends whatever the child started too (a
// helper it forked, a program it ran). While the object lives this process
// stands in as the parent of what the child leaves behind, so that all of
// the group is reaped here. The child takes the default action of SIGTERM
// and SIGINT and ends without running this program's exit handlers. It
// holds none of this process's descriptors but the standard three, and when
// this process ends, however it ends (SIGKILL among the ways), the child
// ends its whole group: the system tells it through SIGHUP, which the body
// must leave as it is. That tie is to the thread that made the object,
// which must live as long as the process (the main thread does).
class ProcessGroupChild {
public:
    using Body = void (*)(const void* context);

    ProcessGroupChild(Body body, const void* context);
    // Ends the group if it still runs, and reaps it.
    ~ProcessGroupChild();
    ProcessGroupChild(const ProcessGroupChild&) = delete;
    ProcessGroupChild& operator=(const ProcessGroupChild&) = delete;

    // False when no process could be made; the body did not run.
    bool Started() const { return m_pid > 0; }
    // Waits until the child has ended (true), or until `quit` has caught a
    // signal (false): the whole group is then ended and reaped.
    bool WaitUnless(const QuitSignalCatch& quit);

private:
    void EndGroup();

    pid_t m_pid = -1;
    bool m_reaped = false;
    int m_wasSubreaper = 0;
    bool m_subreaper = false;
};

} // namespace platform
