#pragma once
#include "view/menu/OptionScreenFrame.h"

class Slider;

// The game options: how fast the keys and the mouse move the pad. A drag
// asks the view to take the new sensitivities.
class GameOptionsScreen : public OptionScreenFrame {
public:
    GameOptionsScreen(Menu& menu, float keySensitivity, float mouseSensitivity);

    float GetKeySensitivity() const { return m_keySensitivity; }
    float GetMouseSensitivity() const { return m_mouseSensitivity; }

private:
    void OnKeys();
    void OnMouse();

    float m_keySensitivity;
    float m_mouseSensitivity;
    Slider* m_keys;
    Slider* m_mouse;
};
