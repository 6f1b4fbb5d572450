#pragma once
#include "core/String.h"
#include "platform/Clock.h"

#include <cstdint>

// The application base: one instance per process, reachable through the
// application slot, with the frame timer that measures each frame.
//
// The frame time is the mean of two 7-sample running averages, one from the
// high-resolution counter and one from the millisecond tick; a sample outside
// 0.5 to 1.5 times its average is replaced in its ring by the average, so a
// single long frame does not reach the game as one huge step.
class Application {
public:
    static constexpr int kRingSize = 7;

    explicit Application(const platform::Clock& clock = platform::SystemClock::Instance());
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // One frame; false ends the program.
    virtual bool Update(float frameTime) = 0;
    // Start-up and shutdown; an empty text is success.
    virtual String Initialize() = 0;
    virtual String Terminate() = 0;
    // The display went away: the program ends at once after this, running
    // neither Terminate nor any destructor, so what is to be kept is saved
    // here without touching the window. Nothing by default.
    virtual void KeepWithoutDisplay() {}

    // The live application, or null.
    static Application* Instance();

    void ResetFrameTimer();
    double GetFrameTime();
    double SampleCounterTime();
    double SampleTickTime();

private:
    static double RingStep(double (&ring)[kRingSize], int32_t& index, double sample);

    const platform::Clock& m_clock;
    double m_tickRing[kRingSize] = {};
    int32_t m_tickIndex = 0;
    uint32_t m_lastTick = 0;
    bool m_hasCounter = false;
    double m_counterRing[kRingSize] = {};
    int32_t m_counterIndex = 0;
    int64_t m_lastCounter = 0;
    int64_t m_counterFrequency = 0;

    static Application* s_instance;
};
