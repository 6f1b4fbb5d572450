#include "platform/FramePacer.h"

#include <chrono>
#include <thread>

namespace platform {

namespace {
// With vertical sync granted, the part of a period below which a frame
// shows that the swap did not wait.
constexpr double kShortFrame = 0.75;
// Short frames in a row that show a swap with vertical sync does not wait:
// more than a driver's queue of swaps that return before the blank holds.
constexpr int kShortRunsToLearn = 8;

void SleepThread(double seconds)
{
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}
} // namespace

FramePacer::FramePacer(const Clock& clock, Sleep sleep) : m_clock(clock), m_sleep(sleep ? std::move(sleep) : SleepThread)
{
}

void FramePacer::SetRefreshRate(int hertz)
{
    m_period = 1.0 / (hertz > 0 ? double(hertz) : 60.0);
}

double FramePacer::Now() const
{
    int64_t counter = 0, frequency = 0;
    if (!m_clock.QueryCounter(counter) || !m_clock.QueryFrequency(frequency) || frequency <= 0)
        return double(m_clock.TickMilliseconds()) * 0.001;
    return double(counter) / double(frequency);
}

void FramePacer::AfterSwap()
{
    const double now = Now();
    if (m_enabled && m_started) {
        const double elapsed = now - m_lastEnd;
        // A clock that ran backwards gives no reason to sleep.
        if (elapsed >= 0.0 && SwapWaits()) {
            m_shortRun = elapsed < kShortFrame * m_period ? m_shortRun + 1 : 0;
            if (m_shortRun >= kShortRunsToLearn)
                m_swapWaits = false;
        }
        const double shortFrame = SwapWaits() ? kShortFrame * m_period : m_period;
        if (elapsed >= 0.0 && elapsed < shortFrame) {
            m_sleep(m_period - elapsed);
            ++m_slept;
            // The frame was meant to end a period after the last; a sleep
            // that overshot by less than a period leaves that as the mark.
            const double intended = m_lastEnd + m_period;
            const double woke = Now();
            m_lastEnd = woke >= intended && woke - intended < m_period ? intended : woke;
            return;
        }
    }
    m_started = true;
    m_lastEnd = now;
}

} // namespace platform
