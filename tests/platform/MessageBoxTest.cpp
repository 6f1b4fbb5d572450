#include "platform/MessageBox.h"

#include "platform/SdlMessagePump.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdlib>
#include <mutex>
#include <thread>

namespace {

// Sends SIGTERM to the process once `after` has passed, unless stopped first.
class LateSignal {
public:
    explicit LateSignal(std::chrono::seconds after)
        : m_thread([this, after] {
              std::unique_lock<std::mutex> lock(m_mutex);
              if (!m_stop.wait_for(lock, after, [this] { return m_stopped; }))
                  kill(getpid(), SIGTERM);
          })
    {
    }
    ~LateSignal()
    {
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_stopped = true;
        }
        m_stop.notify_one();
        m_thread.join();
    }
    LateSignal(const LateSignal&) = delete;
    LateSignal& operator=(const LateSignal&) = delete;

private:
    std::mutex m_mutex;
    std::condition_variable m_stop;
    bool m_stopped = false;
    std::thread m_thread;
};

// SIGTERM during a start that then fails (SDL queues it as the quit message,
// which no loop takes): the error box does not wait for a button.
TEST(SystemMessageBoxTest, AQuitSignalBeforeTheBoxEndsItAtOnce)
{
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display || std::system("command -v zenity >/dev/null") != 0)
        GTEST_SKIP() << "no display or no zenity: no box would wait";
    platform::SdlMessagePump pump;
    std::raise(SIGTERM);

    platform::SystemMessageBox box;
    const auto start = std::chrono::steady_clock::now();
    {
        // Were the box shown, this ends it.
        const LateSignal late(std::chrono::seconds(20));
        box.Show("Initialization Error", "the start failed after a quit signal");
    }
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    EXPECT_LT(took.count(), 10000) << "the box waited";
    EXPECT_TRUE(box.QuitSignalCame());
}

} // namespace
