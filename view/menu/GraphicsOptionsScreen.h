#pragma once
#include "view/menu/MenuSettings.h"
#include "view/menu/OptionScreenFrame.h"

class Button;
class CheckBox;
class DisplayModeEnumerator;
struct DisplayMode;

// The graphics options: fullscreen, the resolution among the display's
// modes, and the anti-aliasing samples up to what the context offers.
// "Apply" asks for the view to be rebuilt when a choice differs from the
// view's settings; Escape drops the choices.
class GraphicsOptionsScreen : public OptionScreenFrame {
public:
    GraphicsOptionsScreen(Menu& menu, const MenuSettings& settings, const DisplayModeEnumerator& modes,
                          int maxSamples);

    // The choices from the view's settings.
    void Reset();
    // Escape: the choices dropped, back to the options.
    void Drop();
    void SetViewSettings(const MenuSettings& settings) { m_view = settings; }
    const MenuSettings& GetViewSettings() const { return m_view; }
    bool IsFullscreenChecked() const;
    int GetResolutionWidth() const;
    int GetResolutionHeight() const;
    int GetRefreshRate() const;
    int GetMultisample() const { return m_selectedSamples; }

private:
    void OnResolution();
    void OnSamples();
    void OnApply();
    void SetResolutionCaption();
    void SetSamplesCaption();
    // The selected mode, or null.
    const DisplayMode* SelectedMode() const;

    MenuSettings m_view;
    const DisplayModeEnumerator& m_modes;
    int m_maxSamples;
    int m_selectedMode = 0;
    int m_selectedSamples = 0;
    CheckBox* m_fullscreen;
    Button* m_resolution;
    Button* m_samples;
};
