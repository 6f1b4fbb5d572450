/*
 * Turns clicks on a small grid of controls into pending display choices, kept apart from the
 * view's settings in m_view until Apply. Reset copies those settings into the check box,
 * m_selectedMode and m_selectedSamples, and must run before the captions show more than the
 * constructor's "n/a". The two buttons step the indices and rewrite their captions. OnApply
 * compares the choices with m_view and only raises a request in the menu; the public getters hand
 * out the choices themselves.
 */
#include "view/menu/GraphicsOptionsScreen.h"

#include "core/Log.h"
#include "gui/Button.h"
#include "gui/CheckBox.h"
#include "render/DisplayModeEnumerator.h"
#include "view/menu/Menu.h"
#include "view/menu/MenuLayout.h"

#include <cstdio>

GraphicsOptionsScreen::GraphicsOptionsScreen(Menu& menu, const MenuSettings& settings,
                                             const DisplayModeEnumerator& modes, int maxSamples)
    : OptionScreenFrame(menu, "settings.gfxmenu", 500, 231), m_view(settings), m_modes(modes),
      m_maxSamples(maxSamples)
{
    PutText(*this, 0, 0, "settings.gfxmenu.caption", "Graphics Options");
    GridWidget& table = *PutTable("settings.gfxmenu.innertable", 4, 0.5f, 0.5f);
    SetRows(table, {{0, 32}, {0, 32}, {0, 32}, {0, 16}});
    PutText(table, 0, 0, "settings.fullscreen.text", "Fullscreen:", 20);
    m_fullscreen = new CheckBox("settings.fullscreen.switch", 32, 32);
    m_fullscreen->AddListener(this);
    table.SetCell(0, 1, m_fullscreen, 17);
    PutText(table, 1, 0, "settings.resolution.text", "Resolution:", 20);
    // The handler is tied to the widget's name, so this string and the name given to PutButton
    // have to stay equal.
    OnClick("settings.resolution.button", MemberCallback(this, &GraphicsOptionsScreen::OnResolution));
    m_resolution = PutButton(table, 1, 1, "settings.resolution.button", "n/a", this, 17, 200, 32, 17);
    PutText(table, 2, 0, "settings.multisample.text", "Anti-Aliasing:", 20);
    OnClick("settings.multisample.button", MemberCallback(this, &GraphicsOptionsScreen::OnSamples));
    m_samples = PutButton(table, 2, 1, "settings.multisample.button", "n/a", this, 17, 150, 32, 17);
    // Both step through their choices.
    m_resolution->countsBothClicks = true;
    m_samples->countsBothClicks = true;
    PutText(table, 3, 0, "settings.multisample.explanation", "Gives smoother edges ", 12, 0, 128, 16);
    PutAction(*this, 3, 0, "settings.gfx.back", "Apply", MemberCallback(this, &GraphicsOptionsScreen::OnApply), 18,
              150, 32);
}

// An index equal to the number of modes means that no mode matches, and gives null. The range is
// tested on each call, so an empty list gives null as well.
const DisplayMode* GraphicsOptionsScreen::SelectedMode() const
{
    const auto& modes = m_modes.GetModes();
    return m_selectedMode >= 0 && size_t(m_selectedMode) < modes.size() ? &modes[size_t(m_selectedMode)] : nullptr;
}

void GraphicsOptionsScreen::Reset()
{
    m_fullscreen->checked = m_view.fullscreen;
    const auto& modes = m_modes.GetModes();
    m_selectedMode = 0;
    // Takes the first mode of equal width and height; the frequency is not compared. Without a
    // match the index ends at modes.size(), which SelectedMode reads as none.
    while (size_t(m_selectedMode) < modes.size() &&
           !(int(modes[size_t(m_selectedMode)].width) == m_view.width &&
             int(modes[size_t(m_selectedMode)].height) == m_view.height))
        ++m_selectedMode;
    if (size_t(m_selectedMode) >= modes.size())
        Log::Printf("Menu::ResetViewSettings - Could not find matching resolution");
    SetResolutionCaption();
    if (m_maxSamples > 0) {
        m_selectedSamples = m_view.aaSamples;
        // Steps down by two, as OnSamples steps up: 16 samples with a maximum of 8 go 14, 12, 10,
        // 8.
        while (m_selectedSamples > m_maxSamples)
            m_selectedSamples -= 2;
    }
    SetSamplesCaption();
}

void GraphicsOptionsScreen::Drop()
{
    Leave();
    // Puts the controls back to m_view, so that dropped choices do not show up again on the next
    // visit.
    Reset();
}

bool GraphicsOptionsScreen::IsFullscreenChecked() const
{
    return m_fullscreen->checked;
}

int GraphicsOptionsScreen::GetResolutionWidth() const
{
    const DisplayMode* mode = SelectedMode();
    // Without a mode the view's own width stands in, so OnApply sees no change of size.
    return mode ? int(mode->width) : m_view.width;
}

int GraphicsOptionsScreen::GetResolutionHeight() const
{
    const DisplayMode* mode = SelectedMode();
    return mode ? int(mode->height) : m_view.height;
}

int GraphicsOptionsScreen::GetRefreshRate() const
{
    const DisplayMode* mode = SelectedMode();
    return mode ? int(mode->frequency) : 60;
}

void GraphicsOptionsScreen::OnResolution()
{
    // Without any mode the caption stays as it is; from a size that is no
    // mode the first mode comes next.
    const auto& modes = m_modes.GetModes();
    if (modes.empty())
        return;
    // With three modes the index runs 0, 1, 2 and back to 0.
    m_selectedMode = SelectedMode() ? int((size_t(m_selectedMode) + 1) % modes.size()) : 0;
    SetResolutionCaption();
}

void GraphicsOptionsScreen::OnSamples()
{
    if (m_maxSamples <= 0)
        return;
    m_selectedSamples += 2;
    // Past the maximum the choice wraps to off: with a maximum of 4 the clicks give 2, 4, 0.
    if (m_selectedSamples > m_maxSamples)
        m_selectedSamples = 0;
    SetSamplesCaption();
}

void GraphicsOptionsScreen::OnApply()
{
    Leave();
    // The refresh rate takes no part in this test, so a mode that differs from the view only in
    // frequency raises no request.
    if (m_selectedSamples != m_view.aaSamples || GetResolutionWidth() != m_view.width ||
        GetResolutionHeight() != m_view.height || IsFullscreenChecked() != m_view.fullscreen)
        m_menu.Requests().apply = true;
}

void GraphicsOptionsScreen::SetResolutionCaption()
{
    char text[64];
    if (const DisplayMode* mode = SelectedMode()) {
        // The frequency is left out, so modes of one size with different rates read the same.
        std::snprintf(text, sizeof text, "%i x %i", int(mode->width), int(mode->height));
        m_resolution->caption = text;
    } else if (m_view.width > 0 && m_view.height > 0) {
        // A window of a size the display lists no mode for: its own size.
        std::snprintf(text, sizeof text, "%i x %i", m_view.width, m_view.height);
        m_resolution->caption = text;
    } else {
        m_resolution->caption = "n/a";
    }
}

void GraphicsOptionsScreen::SetSamplesCaption()
{
    char text[64];
    std::snprintf(text, sizeof text, "%ix", m_selectedSamples);
    // Tested before the count: without sample support the button reads "n/a", never "Off".
    // Otherwise 4 reads "4x" and 0 reads "Off".
    if (m_maxSamples <= 0)
        m_samples->caption = "n/a";
    else
        m_samples->caption = m_selectedSamples > 0 ? String(text) : String("Off");
}
