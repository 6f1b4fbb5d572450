#pragma once
#include "core/String.h"
#include "gui/GridWidget.h"

#include <memory>

class InfoTV;
class SceneNode;

// The HUD's bonus-info panel: the last caught bonus on its screen, fully
// visible for 15 seconds after each new text, then fading out over 2.
class InfoWidget : public GridWidget {
public:
    static constexpr float kShowTime = 15.0f;
    static constexpr float kFadeTime = 2.0f;

    // The screen's text scale is at least 0.5.
    explicit InfoWidget(float scale);
    // Deletes the model it holds.
    ~InfoWidget() override;

    void SetTitle(const String& title);
    // Restarts the timers: the panel is fully visible again.
    void SetText(const String& text);
    // The model its screen shows from now on; the previous one is deleted;
    // null clears.
    void SetModel(std::unique_ptr<SceneNode> model);
    void Update(float dt);

    InfoTV& Screen() const { return *m_screen; }
    float GetShowTime() const { return m_showTime; }
    float GetFadeTime() const { return m_fadeTime; }

private:
    InfoTV* m_screen;
    // The one the screen shows; the screen only points at it.
    std::unique_ptr<SceneNode> m_model;
    float m_showTime = kShowTime;
    float m_fadeTime = kFadeTime;
};
