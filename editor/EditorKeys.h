#pragma once

struct Vector3;
class EditorState;
class InputState;

// The brick editor's keys that work on its state alone: the brick cursor
// and the selection, the step, turns, undo, copies, box selection and
// placing. The view's own keys (modes, camera) stay with the editor.
class EditorKeys {
public:
    // The state outlives the keys.
    explicit EditorKeys(EditorState& state);

    // The arrows and Page Up/Down move the brick cursor, with Ctrl the
    // selection, by the step.
    void MoveCursorOrSelection(InputState& input);
    // Keypad plus and minus: 0.5, 1, 2, 3 and on.
    void ChangeStep(InputState& input);
    // Delete and the Ctrl shortcuts; only while bricks are selected.
    void HandleShortcuts(InputState& input);
    // Shift box selection; the group a function key chose, -1 for none.
    int HandleGroupKeys(InputState& input);
    // Space: a pick at the cursor, else a new brick of the palette's type.
    void PlaceBrick(InputState& input);
    // Ctrl+Z and Ctrl+A.
    void UndoOrSelectAll(InputState& input);
    // The keys 1 to 7 turn the selection and the brick cursor.
    void TurnKeys(InputState& input);

    // Runs the command on a copy of the selection through the history. With
    // nothing selected it is no command: the brick cursor alone takes the
    // turn or the reset, and the history stays as it was.
    void Transform(const Vector3& move, const Vector3& angles, bool reset);

private:
    EditorState& m_state;
};
