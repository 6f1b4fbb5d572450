/*
 * Turns one frame's key state into changes of the EditorState it was given. Cursor moves, the step
 * and the box's anchor are written straight into the state, while edits of selected bricks become
 * commands that go through its history for Undo. Arrow moves with Ctrl, turns and the mouse drag
 * all meet in Transform. The drag in HandleShortcuts measures from the anchor that HandleGroupKeys
 * pulls to the cursor while Shift is up, so in a frame it has to run before HandleGroupKeys, or
 * the travel is always zero.
 */
#include "editor/EditorKeys.h"

#include "core/Vector3.h"
#include "editor/CopyCommand.h"
#include "editor/DeleteCommand.h"
#include "editor/EditorState.h"
#include "editor/MirrorCopyCommand.h"
#include "editor/TransformCommand.h"
#include "game/Brick.h"
#include "gui/InputState.h"
#include "platform/VirtualKey.h"

#include <memory>

namespace {

using namespace platform;

constexpr int kGroups = BRICK_GROUP_COUNT;
constexpr float kKeyTurn = 1.570796f;
constexpr float kFineTurn = 0.785398f;

// Compares exactly, with no tolerance, so the smallest travel or turn still counts as one.
bool IsZero(const Vector3& v)
{
    return v.x == 0.0f && v.y == 0.0f && v.z == 0.0f;
}

} // namespace

EditorKeys::EditorKeys(EditorState& state) : m_state(state) {}

void EditorKeys::Transform(const Vector3& move, const Vector3& angles, bool reset)
{
    if (m_state.SelectedBricks().empty()) {
        // Nothing to move: only the brick cursor turns, for the bricks to
        // come. That is no edit of the level, as the cursor's moves are
        // none, and leaves no step for Undo.
        if (reset || !IsZero(angles))
            TransformCommand(BrickList(), &m_state, Vector3(), angles, reset).Do();
        return;
    }
    // One call is one command, hence one step for Undo.
    m_state.Execute(std::make_unique<TransformCommand>(m_state.m_selection, &m_state, move, angles, reset));
}

void EditorKeys::MoveCursorOrSelection(InputState& input)
{
    const float s = m_state.m_step;
    const bool ctrl = input.IsKeyDown(kVkCtrl);
    struct Move {
        int key;
        bool onRelease;
        Vector3 step;
    };
    const Move kMoves[] = {{kVkUp, true, Vector3(0, 0, -s)},     {kVkDown, true, Vector3(0, 0, s)},
                           {kVkLeft, true, Vector3(-s, 0, 0)},   {kVkRight, true, Vector3(s, 0, 0)},
                           {kVkPageUp, false, Vector3(0, s, 0)}, {kVkPageDown, false, Vector3(0, -s, 0)}};
    // Each key is looked at in turn, so Up and Right in one frame add up to a diagonal move; with
    // Ctrl they are two commands. An arrow whose repeat and release fall in the same frame still
    // moves once.
    for (const Move& move : kMoves) {
        if (!input.KeyPressedRepeat(move.key) && !(move.onRelease && input.KeyReleased(move.key)))
            continue;
        if (ctrl)
            Transform(move.step, Vector3(), false);
        else
            m_state.m_cursor += move.step;
    }
}

void EditorKeys::ChangeStep(InputState& input)
{
    float& step = m_state.m_step;
    // 0.5 goes to 1 and not to 1.5, which keeps all steps above it whole; 0.5 and whole numbers
    // are exact as floats, so the comparison holds.
    if (input.KeyReleased(kVkAdd))
        step = step == 0.5f ? 1.0f : step + 1.0f;
    if (input.KeyReleased(kVkSubtract)) {
        // From 2 this gives 1; from 1 it gives 0 and from 0.5 it gives -0.5, and both end at 0.5,
        // so the step never reaches zero.
        step -= 1.0f;
        if (step < 1.0f)
            step = 0.5f;
    }
}

void EditorKeys::UndoOrSelectAll(InputState& input)
{
    if (!input.IsKeyDown(kVkCtrl))
        return;
    // Letter shortcuts go by the key's label in the player's layout.
    if (input.KeyReleased(input.KeyLabelled('Z')))
        m_state.Undo();
    else if (input.KeyReleased(input.KeyLabelled('A')))
        m_state.SelectAll();
}

void EditorKeys::TurnKeys(InputState& input)
{
    // The fine turn grows with the step: 0.392699 at step 0.5, 0.785398 at 1, and at 2 as much as
    // the keys 1 to 3 turn.
    const float fine = m_state.m_step * kFineTurn;
    if (input.KeyReleased('1'))
        Transform(Vector3(), Vector3(kKeyTurn, 0, 0), false);
    else if (input.KeyReleased('2'))
        Transform(Vector3(), Vector3(0, kKeyTurn, 0), false);
    else if (input.KeyReleased('3'))
        Transform(Vector3(), Vector3(0, 0, kKeyTurn), false);
    else if (input.KeyReleased('4'))
        Transform(Vector3(), Vector3(), true);
    else if (input.KeyReleased('5'))
        Transform(Vector3(), Vector3(fine, 0, 0), false);
    else if (input.KeyReleased('6'))
        Transform(Vector3(), Vector3(0, fine, 0), false);
    else if (input.KeyReleased('7'))
        Transform(Vector3(), Vector3(0, 0, fine), false);
}

void EditorKeys::HandleShortcuts(InputState& input)
{
    // Stands before the Ctrl test, so Delete works with or without it.
    if (input.KeyReleased(kVkDelete))
        m_state.Execute(std::make_unique<DeleteCommand>(m_state.m_selection, &m_state));
    if (!input.IsKeyDown(kVkCtrl))
        return;
    if (input.KeyReleased(input.KeyLabelled('C'))) {
        m_state.Execute(std::make_unique<CopyCommand>(m_state.m_selection, &m_state, m_state.m_currentGroup));
    } else if (input.KeyReleased(input.KeyLabelled('M'))) {
        m_state.Execute(std::make_unique<MirrorCopyCommand>(m_state.m_selection, &m_state, false, false));
    } else if (input.KeyReleased(input.KeyLabelled('D'))) {
        m_state.Execute(std::make_unique<MirrorCopyCommand>(m_state.m_selection, &m_state, false, true));
    } else if (input.KeyReleased(input.KeyLabelled('H'))) {
        m_state.Execute(std::make_unique<MirrorCopyCommand>(m_state.m_selection, &m_state, true, false));
    } else if (input.mouseDelta.x != 0.0f || input.mouseDelta.y != 0.0f) {
        // The selection follows the cursor's travel from the anchor; a
        // frame that moves nothing leaves no undo step.
        const Vector3 travel = m_state.m_cursor - m_state.m_anchor;
        // The anchor moves up every time, so the next frame measures only its own travel and no
        // distance is applied twice.
        m_state.m_anchor = m_state.m_cursor;
        if (!IsZero(travel))
            Transform(travel, Vector3(), false);
    }
}

int EditorKeys::HandleGroupKeys(InputState& input)
{
    const bool shift = input.IsKeyDown(kVkShift);
    if (!shift && !m_state.m_boxSelecting) {
        // With Shift up the anchor trails the cursor; once Shift goes down it stays, and so
        // becomes the box's first corner.
        m_state.m_anchor = m_state.m_cursor;
    } else if (shift && !m_state.m_boxSelecting) {
        m_state.m_boxSelecting = true;
    } else if (!shift && m_state.m_boxSelecting) {
        // The box is used before the anchor is pulled to the cursor, which would shrink it to a
        // point.
        m_state.SelectInBox(m_state.m_anchor, m_state.m_cursor);
        m_state.m_boxSelecting = false;
        m_state.m_anchor = m_state.m_cursor;
    }
    for (int n = 1; n <= kGroups; ++n)
        if (input.KeyReleased(kVkF1 + n - 1))
            return n % kGroups;
    return -1;
}

void EditorKeys::PlaceBrick(InputState& input)
{
    if (input.KeyReleased(kVkSpace))
        m_state.PlaceBrick();
}
