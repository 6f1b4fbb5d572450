/*
 * Shows what the pad carries in one HUD panel, with four grids sharing an overlay container.
 * Update reads the pad, has ShowOnly pick the grid that fits, then feeds its text, icons or bar.
 * Ammunition comes before the gravity beam, and with neither the panel hides itself. The needle's
 * tremble runs on one file-wide clock that advances only while a panel with a pad shows the beam.
 */
#include "view/playing/WeaponWidget.h"

#include "game/Pad.h"
#include "gui/TextWidget.h"
#include "view/playing/FillBar.h"
#include "view/playing/ForceMeter.h"
#include "view/playing/OverlayContainer.h"

#include <cmath>

const char* const WeaponWidget::kFlameFiller = "data/gui/ingame/weaponicons/flamebar/filler.shader";
const char* const WeaponWidget::kFlameBackground = "data/gui/ingame/weaponicons/flamebar/bg.shader";

namespace {

const char* const kName = "game.main.right.weaponWidget";
constexpr float kFullEnergy = 12000.0f;
constexpr float kFullFlame = 60.0f;

float g_gravityClock = 0.0f;

// A one-cell grid filling its cell, holding one widget.
GridWidget* SingleCell(const char* suffix, Widget* content)
{
    GridWidget* grid = new GridWidget(String(kName) + suffix, 0, 0, 0, 0, 1, 1);
    grid->SetColumn(0, 1.0f, 0, 0, 0);
    grid->SetRow(0, 1.0f, 0, 0, 0);
    grid->SetCell(0, 0, content, 0);
    return grid;
}

} // namespace

float WeaponWidget::GravityClock()
{
    return g_gravityClock;
}

WeaponWidget::WeaponWidget(float scale, const String& flameTitle, Pad* pad)
    : GridWidget(kName, 0, 0, 0, int(72.0f * scale), 2, 1), m_pad(pad), m_flameTitle(flameTitle)
{
    SetColumn(0, 1.0f, 0, 4, 4);
    SetRow(0, 0.0f, 25, 0, 1);
    SetRow(1, 1.0f, 0, 0, 6);
    m_title = new TextWidget(String(kName) + ".weapon", "Guns");
    m_title->alignment = 18;
    SetCell(0, 0, m_title, 0);

    OverlayContainer* container = new OverlayContainer(String(kName) + ".container", 0, 0, 0, 0);
    SetCell(1, 0, container, 0);

    m_guns = new GridWidget(String(kName) + ".inner.guns", 0, 0, 0, 0, 1, 1);
    m_guns->SetColumn(0, 1.0f, 0, 5, 5);
    m_guns->SetRow(0, 1.0f, 32, 5, 5);
    m_gunAmmo = new TextWidget(String(kName) + ".inner.guns.ammo", "25");
    m_gunAmmo->alignment = 18;
    m_guns->SetCell(0, 0, m_gunAmmo, 0);

    // The missiles' grid bears the guns' name, so both take one skin.
    m_rockets = new GridWidget(String(kName) + ".inner.guns", 0, 0, 0, 0, 1, 3);
    m_rockets->SetRow(0, 1.0f, 0, 0, 0);
    // The shares add up to 1, with the middle column taking the odd hundredth.
    const float weights[3] = {0.33f, 0.34f, 0.33f};
    for (unsigned i = 0; i < 3; ++i) {
        m_rockets->SetColumn(i, weights[i], 0, 0, 0);
        m_icons[i] = new Widget(String(kName) + ".inner.rockets.on", 0, 0, 32, 32);
        m_rockets->SetCell(0, i, m_icons[i], 0);
    }

    m_flameBar = new FillBar(String(kName) + ".inner.flames.ammo", kFlameFiller, kFlameBackground, 4);
    m_flames = SingleCell(".inner.flames", m_flameBar);
    m_meter = new ForceMeter;
    m_gravity = SingleCell(".inner.gravity", m_meter);

    for (GridWidget* grid : {m_guns, m_rockets, m_flames, m_gravity})
        container->AddChild(grid);
}

void WeaponWidget::Show()
{
    Widget::SetActive(true);
    Widget::SetVisible(true);
}

void WeaponWidget::Hide()
{
    Widget::SetActive(false);
    Widget::SetVisible(false);
}

// The argument must be one of the four grids and not null, as it is shown without a check. The
// others are hidden first, so two grids are not left showing together.
void WeaponWidget::ShowOnly(GridWidget* shown)
{
    for (GridWidget* grid : {m_guns, m_rockets, m_flames, m_gravity})
        if (grid != shown)
            grid->Hide();
    shown->Show();
}

void WeaponWidget::Update(float dt)
{
    if (!m_pad)
        return;
    const int ammunition = m_pad->ammunition;
    const int weapon = m_pad->weapon;
    // This branch returns at its end, so a pad with both ammunition and gravity shows the weapon,
    // and the gravity clock stands still meanwhile.
    if (ammunition > 0) {
        Show();
        if (weapon == PAD_WEAPON_MINIGUN) {
            m_title->text = "Gun";
            ShowOnly(m_guns);
            m_gunAmmo->text.Format("%i", ammunition);
        } else {
            m_gunAmmo->text = "0";
        }
        // This constant selects the missile display; the one with bullets counted as text is
        // PAD_WEAPON_MINIGUN above.
        if (weapon == PAD_WEAPON_GUN) {
            m_title->text = "Missiles";
            ShowOnly(m_rockets);
            // Runs after ShowOnly so that the choice per icon is the last one made. Ammunition of
            // 2 shows icons 0 and 1, and 3 or more shows all three.
            for (int i = 0; i < 3; ++i) {
                if (ammunition > i)
                    m_icons[i]->Show();
                else
                    m_icons[i]->Hide();
            }
        }
        if (weapon == PAD_WEAPON_FLAME) {
            m_title->text = m_flameTitle;
            ShowOnly(m_flames);
            // The bar's share of a full load of 60: ammunition of 30 gives 0.5.
            m_flameBar->SetValue(float(ammunition) * (1.0f / kFullFlame));
        } else {
            m_flameBar->SetValue(0.0f);
        }
        return;
    }
    if (m_pad->hasGravity) {
        m_title->text = "Gravity";
        Show();
        ShowOnly(m_gravity);
        g_gravityClock += dt;
        // The cosine sways the reading by up to 0.01 either way, about once in 0.63 seconds.
        // Energy of 6000 is half of the full 12000, so the meter moves between 0.49 and 0.51.
        m_meter->SetValue(std::cos(10.0f * g_gravityClock) * 0.01f + m_pad->energy * (1.0f / kFullEnergy));
        return;
    }
    for (Widget* icon : m_icons)
        icon->Hide();
    Hide();
}
