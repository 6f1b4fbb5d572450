#pragma once
#include "platform/Clock.h"

#include <cstdint>

// A clock the test moves by hand.
class FakeClock final : public platform::Clock {
public:
    bool QueryCounter(int64_t& counter) const override
    {
        if (!hasCounter)
            return false;
        counter = this->counter;
        return true;
    }
    bool QueryFrequency(int64_t& frequency) const override
    {
        if (!hasCounter)
            return false;
        frequency = this->frequency;
        return true;
    }
    uint32_t TickMilliseconds() const override { return tick; }

    // Moves both clocks on by a number of milliseconds.
    void Advance(uint32_t milliseconds)
    {
        tick += milliseconds;
        counter += static_cast<int64_t>(milliseconds) * (frequency / 1000);
    }

    bool hasCounter = true;
    int64_t frequency = 1000000;
    int64_t counter = 5000;
    uint32_t tick = 1000;
};
