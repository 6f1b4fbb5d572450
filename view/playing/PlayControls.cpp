/*
 * Turns one frame of raw input into pad movement, game flags and requests to the view. Pause keys
 * are read first, then steering, then the fire and release tests, which depend on m_fireHeld as
 * just updated. Releases of keys marked during loading are filtered out in Released.
 */
#include "view/playing/PlayControls.h"

#include "game/Game.h"
#include "game/GameListener.h"
#include "gui/InputState.h"
#include "platform/VirtualKey.h"
#include "view/playing/PlayerSettings.h"

namespace {

using platform::kVkEscape;
using platform::kVkLeft;
using platform::kVkLeftButton;
using platform::kVkReturn;
using platform::kVkRight;
using platform::kVkRightButton;
using platform::kVkSpace;
constexpr int kPauseKey = 'P';

} // namespace

PlayControls::PlayControls(const PlayerSettings& settings) : m_settings(settings) {}

PlayControls::Commands PlayControls::Read(const InputState& input, const Situation& situation, float frameTime,
                                          GameListener* target)
{
    Commands commands;
    const bool finished = situation.gameOver || situation.levelEnd;
    // P is ignored once the game or level is over; Escape and the right button still pause then.
    if (Released(input, kVkEscape) || Released(input, kVkRightButton) || (Released(input, kPauseKey) && !finished)) {
        commands.flags |= GAME_INPUT_PAUSE;
        commands.pause = true;
    }
    if (!situation.padSteerable || !target)
        return commands;

    target->MovePad(m_settings.GetMouseSensitivity() * input.mouseDelta.x);
    SteerPadByKeys(input, frameTime, *target);
    const bool intro = situation.intro;
    if (input.IsKeyDown(kVkLeftButton) || input.IsKeyDown(kVkSpace)) {
        if (!intro)
            commands.flags |= GAME_INPUT_GRAVITY | GAME_INPUT_FIRE;
        if (!situation.levelEnd)
            m_fireHeld = true;
    } else {
        // Updated before the release tests: letting go of Space while the left button still fires
        // must not count as going on.
        m_fireHeld = false;
    }
    // After a game over Space does nothing here; only the left button and Return can leave.
    if (Released(input, kVkSpace) && !situation.gameOver) {
        if (!intro)
            commands.flags |= GAME_INPUT_LAUNCH;
        if (!m_fireHeld) {
            commands.flags |= GAME_INPUT_CONTINUE;
            commands.play = true;
        }
    }
    if (Released(input, kVkLeftButton) || Released(input, kVkReturn)) {
        if (!situation.levelEnd && !intro)
            commands.flags |= GAME_INPUT_LAUNCH;
        if (!m_fireHeld) {
            commands.flags |= GAME_INPUT_CONTINUE;
            commands.play = true;
        }
        if (situation.gameOver)
            commands.leave = true;
    }
    return commands;
}

void PlayControls::MarkKeysPressedWhileLoading(const InputState& input)
{
    for (int key = 0; key < 256; ++key)
        m_pressedWhileLoading[size_t(key)] = input.IsKeyDown(key);
}

void PlayControls::ForgetKeysLetGo(const InputState& input)
{
    // A mark can only be cleared here, never set. This has to run after Read, or the release that
    // ends a marked press would already count as a command.
    for (int key = 0; key < 256; ++key)
        m_pressedWhileLoading[size_t(key)] = m_pressedWhileLoading[size_t(key)] && input.IsKeyHeld(key);
}

bool PlayControls::Released(const InputState& input, int key) const
{
    return input.KeyReleased(key) && !m_pressedWhileLoading[size_t(key & 0xff)];
}

void PlayControls::SteerPadByKeys(const InputState& input, float frameTime, GameListener& target)
{
    // Left wins when both arrows are down. Step runs without a key too, so the steering learns
    // that the keys were let go.
    const int direction = input.IsKeyDown(kVkLeft) ? -1 : (input.IsKeyDown(kVkRight) ? 1 : 0);
    const float move = m_keySteering.Step(direction, m_settings.GetKeySensitivity(), frameTime);
    if (direction != 0)
        target.MovePad(move);
}
