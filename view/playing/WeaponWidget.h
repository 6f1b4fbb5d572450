#pragma once
#include "core/String.h"
#include "gui/GridWidget.h"

class FillBar;
class ForceMeter;
class Pad;
class TextWidget;
class Widget;

// The HUD's weapon panel: the gun's rounds, up to three missile icons, the
// flame thrower's fuel bar or the gravity beam's force meter, whichever the
// pad carries; hidden when it carries nothing.
class WeaponWidget : public GridWidget {
public:
    static const char* const kFlameFiller;
    static const char* const kFlameBackground;

    WeaponWidget(float scale, const String& flameTitle, Pad* pad);

    // Only the panel's own flags: the update sets each child's visibility.
    void Show() override;
    void Hide() override;
    // Reads the pad's weapon, ammunition and gravity beam.
    void Update(float dt);

    // The running time that makes the needle tremble, shared by all panels.
    static float GravityClock();

    const TextWidget& Title() const { return *m_title; }
    const TextWidget& GunAmmo() const { return *m_gunAmmo; }
    GridWidget& Guns() const { return *m_guns; }
    GridWidget& Rockets() const { return *m_rockets; }
    GridWidget& Flames() const { return *m_flames; }
    GridWidget& Gravity() const { return *m_gravity; }
    Widget& Icon(int i) const { return *m_icons[i]; }
    FillBar& FlameBar() const { return *m_flameBar; }
    ForceMeter& Meter() const { return *m_meter; }

private:
    // Shows one of the four grids and hides the other three.
    void ShowOnly(GridWidget* shown);

    Pad* m_pad;
    String m_flameTitle;
    TextWidget* m_title;
    GridWidget* m_guns;
    GridWidget* m_rockets;
    GridWidget* m_flames;
    GridWidget* m_gravity;
    TextWidget* m_gunAmmo;
    Widget* m_icons[3];
    FillBar* m_flameBar;
    ForceMeter* m_meter;
};
