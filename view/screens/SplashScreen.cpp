/*
 * Fades two logos in, lets them drift apart and fades them out, driven by two times that Update
 * moves together. The countdown m_remaining decides the opacity and the end, while m_elapsed
 * decides growth and drift. OnInput shortens only the countdown, so a skip does not make the logos
 * jump in place or size.
 */
#include "view/screens/SplashScreen.h"

#include "core/Log.h"
#include "gui/InputState.h"
#include "gui/Screen.h"

#include <memory>

SplashScreen::SplashScreen()
{
    m_publisherLogo.SetSize(266.0f, 266.0f);
    m_studioLogo.SetSize(236.0f, 236.0f);
    // Placed for real by the first update.
    m_publisherLogo.SetPosition2D(400.0f, 100.0f);
    m_studioLogo.SetPosition2D(400.0f, 400.0f);
    SetAlpha(0);
}

std::unique_ptr<SplashScreen> SplashScreen::Create()
{
    // The constructor is private and out of reach for std::make_unique, hence the plain new.
    std::unique_ptr<SplashScreen> splash(new SplashScreen());
    if (!splash->m_publisherLogo.SetShader("data/gui/mainmenu/logos/Kestrine.shader") ||
        !splash->m_studioLogo.SetShader("data/gui/mainmenu/logos/ondrovan.shader")) {
        // The names in this line are not the files asked for; tools match it as it stands.
        Log::Write("SplashScreen::Create : Could not load logos 'data/gui/logos/Kestrine.shader' or "
                   "'data/gui/logos/tlk.shader'");
        return nullptr;
    }
    return splash;
}

void SplashScreen::SetAlpha(int alpha)
{
    m_alpha = static_cast<unsigned char>(alpha);
    const uint8_t colour[4] = {255, 255, 255, m_alpha};
    m_publisherLogo.SetColor(colour);
    m_studioLogo.SetColor(colour);
}

unsigned char SplashScreen::OnInput(unsigned char mask, InputState& input)
{
    if (input.AnyKeyDown()) {
        // Example: a key at 4.3 s remaining, where the fade-in gives alpha 178, moves the
        // countdown to 0.7 s, where the fade-out gives 178 too. Within the last second neither
        // branch applies, so further keys change nothing.
        if (m_remaining > kDuration - kFade)
            // Still fading in: jump to the point of the fade-out with the
            // same opacity.
            m_remaining = kDuration - m_remaining;
        else if (m_remaining > kFade)
            m_remaining = kFade;
    }
    return mask;
}

void SplashScreen::Update(float dt, RenderList& list)
{
    float size[2];
    GetScreenSize(size);
    const float cx = size[0] * 0.5f;
    const float cy = size[1] * 0.5f;

    m_elapsed += dt;
    m_remaining -= dt;
    if (m_remaining > kDuration - kFade)
        SetAlpha(static_cast<int>(255.0f - (m_remaining - (kDuration - kFade)) * 255.0f));
    // The last frame can pass zero, and a negative value would wrap in SetAlpha's cast to a byte,
    // so it is held at 0.
    if (m_remaining < kFade)
        SetAlpha(m_remaining < 0.0f ? 0 : static_cast<int>(m_remaining * 255.0f));
    if (m_remaining < 0.0f)
        Set(0);

    const float scale = 1.0f + m_elapsed * 0.0166667f;
    m_publisherLogo.SetScale(scale);
    m_studioLogo.SetScale(scale);
    m_publisherLogo.SetPosition2D(static_cast<float>(static_cast<int>(cx)) + 128.0f + 3.0f * m_elapsed,
                                  static_cast<float>(static_cast<int>(cy)));
    m_studioLogo.SetPosition2D(static_cast<float>(static_cast<int>(cx)) - 128.0f - 3.0f * m_elapsed,
                               static_cast<float>(static_cast<int>(cy)));
    m_publisherLogo.AddToRenderList(&list);
    m_studioLogo.AddToRenderList(&list);
}
