/*
 * Shows three volumes as sliders holding fractions and keeps them as whole percent. A held slider
 * calls OnMusic, OnEffects or OnMaster, which pass their own Volume to Take; that stores the
 * percent and raises volumesChanged in the menu's requests. The getters return the stored percent,
 * not the slider's value.
 */
#include "view/menu/SoundOptionsScreen.h"

#include "gui/Slider.h"
#include "view/menu/Menu.h"
#include "view/menu/MenuLayout.h"

#include <cmath>

SoundOptionsScreen::SoundOptionsScreen(Menu& menu, int musicVolume, int effectsVolume, int masterVolume)
    : OptionScreenFrame(menu, "settings.sound", 500, 225), m_music{musicVolume}, m_effects{effectsVolume},
      m_master{masterVolume}
{
    PutText(*this, 0, 0, "settings.sound.caption", "Sound Options");
    GridWidget& table = *PutTable("settings.sound.innertable", 3, 0.5f, 0.5f);
    // The last row takes the odd hundredth, so the shares add up to 1.
    SetRows(table, {{0.33f}, {0.33f}, {0.34f}});
    PutText(table, 0, 0, "settings.musicVolume.text", "Music Volume:", 20);
    // The initializer list has already set the percent, so the slider can start from it: 80
    // becomes 0.8.
    m_music.slider = PutSlider(table, 0, "settings.musicVolume", float(m_music.percent) * 0.01f,
                               MemberCallback(this, &SoundOptionsScreen::OnMusic));
    PutText(table, 1, 0, "settings.effectsVolume.text", "Effects Volume:", 20);
    m_effects.slider = PutSlider(table, 1, "settings.effectsVolume", float(m_effects.percent) * 0.01f,
                                 MemberCallback(this, &SoundOptionsScreen::OnEffects));
    PutText(table, 2, 0, "settings.masterVolume.text", "Master Volume:", 20);
    m_master.slider = PutSlider(table, 2, "settings.masterVolume", float(m_master.percent) * 0.01f,
                                MemberCallback(this, &SoundOptionsScreen::OnMaster));
    PutAction(*this, 3, 0, "settings.sound.back", "Back", LeaveAction(), 18, 150,
              32);
}

void SoundOptionsScreen::Take(Volume& volume)
{
    // Whole percent, rounded: 0.29 stays 29 rather than becoming 28.
    const int percent = int(std::lround(volume.slider->GetValue() * 100.0f));
    // Held events can repeat without a real change: moving from 0.500 to 0.504 stays at 50 and
    // raises no request.
    if (percent == volume.percent)
        return;
    volume.percent = percent;
    m_menu.Requests().volumesChanged = true;
}
