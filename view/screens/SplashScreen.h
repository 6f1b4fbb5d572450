#pragma once
#include "gui/StateFlags.h"
#include "render/Sprite.h"

#include <memory>

class InputState;
class RenderList;

// The publisher's and the studio's logos side by side for five seconds
// before the menu: they fade in during the first second, drift apart and
// grow slowly, and fade out during the last second. A key or a click skips
// to the fade-out. The state byte is 0 when built, set to 7 by its owner and
// back to 0 by the splash when it has finished.
class SplashScreen final : public StateFlags {
public:
    static constexpr float kDuration = 5.0f;
    static constexpr float kFade = 1.0f;

    // Null, with a log line, when a logo's shader cannot be loaded.
    static std::unique_ptr<SplashScreen> Create();
    ~SplashScreen() override = default;
    SplashScreen(const SplashScreen&) = delete;
    SplashScreen& operator=(const SplashScreen&) = delete;

    // The skip rule; the mask is returned unchanged, so the same input
    // reaches whoever comes next.
    unsigned char OnInput(unsigned char mask, InputState& input);
    // Advances the timing, places and colours the logos and submits them to
    // the owner's list, which the owner executes.
    void Update(float dt, RenderList& list);

    float GetRemaining() const { return m_remaining; }
    float GetElapsed() const { return m_elapsed; }
    const Sprite& GetPublisherLogo() const { return m_publisherLogo; }
    const Sprite& GetStudioLogo() const { return m_studioLogo; }
    // The logos' current alpha (both share it).
    unsigned char GetAlpha() const { return m_alpha; }

private:
    SplashScreen();
    void SetAlpha(int alpha);

    Sprite m_publisherLogo;
    Sprite m_studioLogo;
    float m_remaining = kDuration;
    float m_elapsed = 0.0f;
    unsigned char m_alpha = 0;
};
