#pragma once
#include "view/menu/OptionScreenFrame.h"

class Slider;

// The sound options: music, effects and master volume in whole percent. A
// drag that changes a percent asks the view to apply the volumes.
class SoundOptionsScreen : public OptionScreenFrame {
public:
    SoundOptionsScreen(Menu& menu, int musicVolume, int effectsVolume, int masterVolume);

    int GetMusicVolume() const { return m_music.percent; }
    int GetEffectsVolume() const { return m_effects.percent; }
    int GetMasterVolume() const { return m_master.percent; }

private:
    struct Volume {
        int percent;
        Slider* slider = nullptr;
    };
    void OnMusic() { Take(m_music); }
    void OnEffects() { Take(m_effects); }
    void OnMaster() { Take(m_master); }
    void Take(Volume& volume);

    Volume m_music;
    Volume m_effects;
    Volume m_master;
};
