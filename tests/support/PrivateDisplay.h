#pragma once
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace testing_support {

// An X server of the test's own, the display of the test while it lives.
// Where the view reads how far the pointer moved and puts it back in the
// middle, or where the test places the pointer, another test's window on a
// shared display would move this test's pointer.
class PrivateDisplay {
public:
    PrivateDisplay() = default;
    PrivateDisplay(const PrivateDisplay&) = delete;
    PrivateDisplay& operator=(const PrivateDisplay&) = delete;

    bool Start()
    {
        int fds[2];
        if (pipe(fds) != 0)
            return false;
        m_pid = fork();
        if (m_pid == 0) {
            close(fds[0]);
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
        if (number.empty())
            return false;
        const char* old = std::getenv("DISPLAY");
        m_oldDisplay = old ? old : "";
        setenv("DISPLAY", (":" + number).c_str(), 1);
        return true;
    }
    ~PrivateDisplay()
    {
        if (m_pid <= 0)
            return;
        kill(m_pid, SIGTERM);
        waitpid(m_pid, nullptr, 0);
        setenv("DISPLAY", m_oldDisplay.c_str(), 1);
    }

private:
    pid_t m_pid = -1;
    std::string m_oldDisplay;
};

} // namespace testing_support
