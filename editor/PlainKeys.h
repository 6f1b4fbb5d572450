#pragma once
#include <array>

class InputState;

// Tells of a key when it is let go after it went down and up with no Ctrl:
// the editor's camera and mode keys sit where Ctrl shortcuts have their
// letters (Ctrl+A and Ctrl+D, Ctrl+Y, Ctrl+Z on W in a French layout), and a
// key that was part of a shortcut is no plain key, whichever of Ctrl and the
// key went down or up first. Every key is followed, since a letter's key
// depends on the player's layout.
class PlainKeys {
public:
    // Once every frame, whoever has the input that frame, so that a key
    // pressed with Ctrl while another part had the keys is still known for
    // one when it is let go.
    void Update(const InputState& input);
    // True on the frame the key is let go when Ctrl was down in none of the
    // frames from its press to its release.
    bool Released(int key) const { return m_released[key & 0xff]; }

private:
    // Ctrl was down in a frame of the key's present press.
    std::array<bool, 256> m_withCtrl{};
    std::array<bool, 256> m_released{};
};
