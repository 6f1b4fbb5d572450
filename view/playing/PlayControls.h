#pragma once
#include "view/playing/KeySteering.h"

#include <array>

class GameListener;
class InputState;
class PlayerSettings;

// What the keys and buttons mean in play. Escape, the right button and P
// pause; the mouse and the arrow keys move the pad; the left button and
// Space held pull with the gravity beam and fire; Space, the left button
// and Return let go launch the ball and go on past the level's intro, and
// after a game over the left button and Return leave the game. A key that
// was down when the level finished loading means nothing until it is let
// go: that press was made before the intro was on the screen.
class PlayControls {
public:
    // What the game and the view are doing, as far as it changes what the
    // input means.
    struct Situation {
        bool gameOver = false;
        bool levelEnd = false;
        // The level's intro is up: the press that closes it is meant for
        // the dialog, it neither fires nor launches the ball.
        bool intro = false;
        // False while the pad blows up after the last ball was lost.
        bool padSteerable = true;
    };
    // What one frame of input asks for.
    struct Commands {
        int flags = 0;       // the game's GAME_INPUT_ flags
        bool pause = false;  // the view gives its input up to the menu
        bool play = false;   // play goes on: the intro closes
        bool leave = false;  // the player acknowledged the game over
    };

    // The sensitivities are read from `settings` every frame.
    explicit PlayControls(const PlayerSettings& settings);

    // Reads one frame of input taken by the view. The pad moves on `target`
    // at once; without a target, or with a pad that cannot be steered, only
    // the pause keys count.
    Commands Read(const InputState& input, const Situation& situation, float frameTime, GameListener* target);

    // In the level's first frame, whose input is skipped: the keys down now
    // were pressed while the level loaded. Each mark holds while its key
    // stays down, and letting go of it is no command: it closes no intro,
    // launches no ball and pauses nothing.
    void MarkKeysPressedWhileLoading(const InputState& input);
    // After every later frame: a key let go, or let go and pressed anew, is
    // the player's again.
    void ForgetKeysLetGo(const InputState& input);

private:
    // Whether the key was let go this frame at the end of a press of the
    // player's: not one made while the level loaded.
    bool Released(const InputState& input, int key) const;
    void SteerPadByKeys(const InputState& input, float frameTime, GameListener& target);

    const PlayerSettings& m_settings;
    std::array<bool, 256> m_pressedWhileLoading{};
    bool m_fireHeld = false;
    KeySteering m_keySteering;
};
