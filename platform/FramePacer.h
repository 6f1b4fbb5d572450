#pragma once
#include "platform/Clock.h"

#include <cstdint>
#include <functional>

namespace platform {

// Keeps frames to the display's refresh rate when the buffer swap does not
// wait for the vertical blank. Without vertical sync every frame that, swap
// included, took less than the refresh period since the last one ended
// sleeps for the rest of the period. With vertical sync granted the swap may
// still not wait (a driver that ignores it, a virtual display): then only a
// frame shorter than three quarters of the period sleeps, since a swap that
// waits makes every frame last about a period and must not be fought; once
// eight such short frames came in a row, the swap is known not to wait and
// frames are paced as without vertical sync. A frame that already took
// longer is never held back. A sleep that overshoots is taken from the next
// frame's share, so the frames keep the refresh rate on average.
class FramePacer {
public:
    using Sleep = std::function<void(double seconds)>;

    // Paces by the given clock and sleeps with `sleep` (the thread sleeps by
    // default), at 60 Hz until told the refresh rate.
    explicit FramePacer(const Clock& clock = SystemClock::Instance(), Sleep sleep = nullptr);

    // Hertz; 0 (the display does not say) or less gives 60.
    void SetRefreshRate(int hertz);
    double GetPeriod() const { return m_period; }
    // Whether the driver took vertical sync; not at first. Forgets what was
    // learnt about the swap.
    void SetVerticalSync(bool granted)
    {
        m_verticalSync = granted;
        m_swapWaits = true;
        m_shortRun = 0;
    }
    // False once frames showed that a swap with vertical sync does not wait.
    bool SwapWaits() const { return m_verticalSync && m_swapWaits; }
    // Off, frames run as fast as they come; on by default.
    void SetEnabled(bool enabled) { m_enabled = enabled; }
    bool IsEnabled() const { return m_enabled; }

    // Called right after each swap; sleeps when the frame was short.
    void AfterSwap();
    // How many frames slept so far.
    int64_t SleptFrames() const { return m_slept; }

private:
    double Now() const;

    const Clock& m_clock;
    Sleep m_sleep;
    double m_period = 1.0 / 60.0;
    bool m_enabled = true;
    bool m_verticalSync = false;
    bool m_swapWaits = true;
    int m_shortRun = 0;
    bool m_started = false;
    double m_lastEnd = 0.0;
    int64_t m_slept = 0;
};

} // namespace platform
