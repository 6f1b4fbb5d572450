/*
 * Turns two clocks into one smoothed frame time and keeps the slot that holds the current
 * application. GetFrameTime samples both clocks, and each sample passes through RingStep into that
 * clock's own ring. Every call moves the last readings forward, so a second caller shortens the
 * next caller's step.
 */
#include "app/Application.h"

#include <cmath>

Application* Application::s_instance = nullptr;

Application::Application(const platform::Clock& clock) : m_clock(clock)
{
    s_instance = this;
    ResetFrameTimer();
}

Application::~Application()
{
    if (s_instance == this)
        s_instance = nullptr;
}

Application* Application::Instance()
{
    return s_instance;
}

void Application::ResetFrameTimer()
{
    m_lastCounter = 0;
    m_clock.QueryCounter(m_lastCounter);
    m_counterFrequency = 0;
    m_hasCounter = m_clock.QueryFrequency(m_counterFrequency) && m_counterFrequency > 0;
    m_counterIndex = 0;
    m_tickIndex = 0;
    m_lastTick = m_clock.TickMilliseconds();
    for (int i = 0; i < kRingSize; ++i) {
        m_tickRing[i] = 0.0;
        m_counterRing[i] = 0.0;
    }
}

double Application::RingStep(double (&ring)[kRingSize], int32_t& index, double sample)
{
    ring[index] = sample;
    double sum = 0.0;
    for (double entry : ring)
        sum += entry;
    const double average = sum * (1.0 / kRingSize);
    // The average already includes the sample: six entries of 0.01 and a new 0.08 give 0.02, which
    // is both returned and stored, since 0.08 exceeds 0.03.
    if (sample > 1.5 * average || sample < 0.5 * average)
        ring[index] = average;
    index = (index + 1) % kRingSize;
    return average;
}

double Application::SampleCounterTime()
{
    int64_t now = m_lastCounter;
    m_clock.QueryCounter(now);
    // Without a frequency there is no counter time; the tick alone is used then.
    const double sample = m_counterFrequency > 0
        ? static_cast<double>(now - m_lastCounter) / static_cast<double>(m_counterFrequency)
        : 0.0;
    m_lastCounter = now;
    return RingStep(m_counterRing, m_counterIndex, sample);
}

double Application::SampleTickTime()
{
    const uint32_t now = m_clock.TickMilliseconds();
    const int32_t difference = static_cast<int32_t>(now - m_lastTick);
    double sample = static_cast<double>(difference);
    // A tick wrapping from 4294967290 to 4 still gives 10; only a gap of 2^31 ms or more reads as
    // negative.
    if (difference < 0)
        sample += 4294967296.0;
    sample *= 0.001;
    m_lastTick = now;
    return RingStep(m_tickRing, m_tickIndex, sample);
}

double Application::GetFrameTime()
{
    const double c = SampleCounterTime();
    const double t = SampleTickTime();
    // Truncation makes any gap under one second count as agreement; from there on the tick decides
    // alone.
    if (m_hasCounter && std::fabs(std::trunc(c - t)) < 0.2)
        return (c + t) * 0.5;
    return t;
}
