/*
 * Shows two sensitivities as sliders and turns slider changes back into values. The constructor
 * maps each value to a slider position, and the handlers apply the inverse, store the result here
 * and raise one flag in the menu's requests. Both handlers share that flag, so whoever acts on it
 * has to read both values.
 */
#include "view/menu/GameOptionsScreen.h"

#include "gui/Slider.h"
#include "view/menu/Menu.h"
#include "view/menu/MenuLayout.h"

GameOptionsScreen::GameOptionsScreen(Menu& menu, float keySensitivity, float mouseSensitivity)
    : OptionScreenFrame(menu, "settings.gameoptions", 450, 174), m_keySensitivity(keySensitivity),
      m_mouseSensitivity(mouseSensitivity)
{
    PutText(*this, 0, 0, "settings.gameoptions.caption", "Game Options");
    GridWidget& table = *PutTable("settings.gameoptions.innertable", 2, 0.62f, 0.38f);
    SetRows(table, {{0, 32}, {0, 32}});
    PutText(table, 0, 0, "settings.gameoptions.keysensitivity.title", "Key sensitivity:", 20);
    // This has to stay the inverse of OnKeys: a sensitivity of 11 gives (11 - 1) * 0.05 = 0.5, and
    // OnKeys turns 0.5 back into 11.
    m_keys = PutSlider(table, 0, "settings.gameoptions.keysensitivity", (m_keySensitivity - 1.0f) * 0.05f,
                       MemberCallback(this, &GameOptionsScreen::OnKeys));
    PutText(table, 1, 0, "settings.gameoptions.mouseSensitivity.title", "Mouse sensitivity:", 20);
    m_mouse = PutSlider(table, 1, "settings.gameoptions.mouseSensitivity", (m_mouseSensitivity - 0.2f) * 0.1f,
                        MemberCallback(this, &GameOptionsScreen::OnMouse));
    PutAction(*this, 3, 0, "settings.game.back", "Back", LeaveAction(), 18, 150,
              32);
}

void GameOptionsScreen::OnKeys()
{
    m_keySensitivity = m_keys->GetValue() * 20.0f + 1.0f;
    m_menu.Requests().sensitivityChanged = true;
}

void GameOptionsScreen::OnMouse()
{
    // A position of 0.08 gives 0.08 * 10 + 0.2 = 1.0; position 0 still leaves 0.2, so the mouse
    // keeps moving the pad.
    m_mouseSensitivity = m_mouse->GetValue() * 10.0f + 0.2f;
    m_menu.Requests().sensitivityChanged = true;
}
