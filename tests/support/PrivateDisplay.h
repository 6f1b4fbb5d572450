#pragma once
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace testing_support {

// An X server of the test program's own. Where the view reads how far the
// pointer moved and puts it back in the middle, or where the test places the
// pointer, another test's window on a shared display would move this test's
// pointer. The program's X connection lives as long as the program (the video
// subsystem stays up to its end), so the server does too: it starts with the
// first case that needs it, serves every later case of the program and ends
// with the program.
class PrivateDisplay {
public:
    // Started once; false when no server could be started.
    static bool Ensure()
    {
        static const bool started = [] {
            if (!Instance().Start())
                return false;
            std::atexit([] { Instance().Stop(); });
            return true;
        }();
        return started;
    }

private:
    PrivateDisplay() = default;
    PrivateDisplay(const PrivateDisplay&) = delete;
    PrivateDisplay& operator=(const PrivateDisplay&) = delete;

    static PrivateDisplay& Instance()
    {
        static PrivateDisplay display;
        return display;
    }
    bool Start()
    {
        int fds[2];
        if (pipe(fds) != 0)
            return false;
        m_pid = fork();
        if (m_pid == 0) {
            close(fds[0]);
            // Ends with the test program, however the program ends.
            prctl(PR_SET_PDEATHSIG, SIGTERM);
            const std::string fd = std::to_string(fds[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
                   static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        if (m_pid < 0) {
            close(fds[0]);
            return false;
        }
        // The server writes its display number once it takes clients.
        std::string number;
        char c = 0;
        while (read(fds[0], &c, 1) == 1 && c != '\n')
            number += c;
        close(fds[0]);
        if (number.empty()) {
            Stop();
            return false;
        }
        setenv("DISPLAY", (":" + number).c_str(), 1);
        return true;
    }
    void Stop()
    {
        if (m_pid <= 0)
            return;
        kill(m_pid, SIGTERM);
        waitpid(m_pid, nullptr, 0);
        m_pid = -1;
    }

    pid_t m_pid = -1;
};

} // namespace testing_support
