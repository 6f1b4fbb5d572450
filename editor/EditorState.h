#pragma once
#include "core/Transform.h"
#include "core/Vector3.h"
#include "editor/BrickRegistry.h"
#include "editor/CommandHistory.h"

#include <memory>
#include <vector>

class Brick;
class Game;
class GameListener;
struct BrickSnapshot;

// What the level editor knows of the level it edits apart from its drawing
// and input: the selection, the brick cursor and box anchor, the palette
// type, the current group, the step, the undo history and the handles of the
// bricks its commands hold. The editor view owns one; its commands and its
// picking work on it, so that they run on a Game without a window.
//
// The members carry the editor's names and are read and written directly by
// the editor view and the commands.
class EditorState {
public:
    // Both are the same Game: commands go to it as a GameListener, its data
    // is read and written directly. Neither is owned.
    EditorState(GameListener* gameListener, Game* game);
    EditorState(const EditorState&) = delete;
    EditorState& operator=(const EditorState&) = delete;

    // --- Commands ---
    // Runs the command through the history; a failure is logged as "Unable
    // to excecute command %s" with the command error text.
    bool Execute(std::unique_ptr<EditCommand> command);
    // Undoes the last command; a selection it gives back keeps only bricks
    // of the current group, since the designer sees no others.
    bool Undo();

    // --- Selection, picking and placement ---
    // The live bricks of the selection, in selection order.
    std::vector<Brick*> SelectedBricks() const;
    // The Game's bricks of every group in the box with that centre and those
    // half extents, in the order of its brick list. A square brick counts
    // when its position lies within half + 1.0 on every axis, a round one
    // within half + its type's radius; the limits are not included.
    std::vector<Brick*> BricksInBox(const Vector3& centre, const Vector3& half) const;
    // Selects the bricks of the current group in the box with corners a and
    // b, at least 0.1 thick on every axis; true when it found one.
    bool SelectInBox(const Vector3& a, const Vector3& b);
    // Replaces the selection by the candidates of the current group, as two
    // steps: a deselect-all, and the new selection when there is one (each
    // only when it changes the selection, see Select); none when the
    // candidates are the selection already. True when bricks were selected.
    bool SelectBricks(const std::vector<Brick*>& candidates);
    // The bricks become the selection through the history. A list that is
    // the selection already (a deselect with nothing selected) changes
    // nothing the designer sees, so it leaves no step for Undo to take back.
    // False when the command failed.
    bool Select(const BrickList& bricks);
    // Every brick of the current group.
    bool SelectAll();
    // The group whose bricks are shown, picked and placed; the bricks of
    // other groups leave the selection.
    void SetCurrentGroup(int group);
    // A pick at the cursor; when it finds nothing and a palette type is
    // chosen, a new brick of that type is placed at the cursor with the
    // cursor's rotation in the current group, through the history, so that
    // Undo takes it back. The new brick, or null when there was a brick to
    // pick, no type chosen, or no room left in the Game's brick pool.
    Brick* PlaceBrick();

    // --- Bricks for the commands ---
    // A brick made anew from the snapshot through the GameListener, with the
    // snapshot's rest placement and explosion radius; null when the Game
    // made none (its pool is full).
    Brick* AddBrick(const BrickSnapshot& snapshot);
    void RemoveBrick(const Brick& brick);
    // AddBrick to the Game, which gives the brick its type's explosion
    // radius and the transform as rest placement; the brick it made, null
    // when none.
    Brick* SendAddBrick(int typeId, const Matrix4& transform, const String& dropItem, int group);
    // How many more bricks the Game's pool can give.
    static int FreeBricks();

    GameListener* m_gameListener;
    Game* m_game;
    BrickRegistry m_bricks;
    // The selected bricks in selection order; dead ones are skipped on use.
    BrickList m_selection;
    // The drop-item list of the panel is shown: the commands set it while
    // they change the selection, the view shows or hides the list from it.
    bool m_dropItemsShown = false;
    // The brick type of new bricks, an index of the game description's
    // types; -1 none.
    int m_paletteType = -1;
    // The rotation of new bricks; its translation is not used.
    Transform m_cursorTransform;
    Vector3 m_anchor;
    Vector3 m_cursor;
    bool m_boxSelecting = false;
    int m_currentGroup = 1;
    float m_step = 1.0f;
    // Last, so that its commands go first.
    CommandHistory m_history;

private:
    // The handles of the selection that name live bricks, in order.
    BrickList ShownSelection() const;
    // Drops from the selection what is not a live brick of the current
    // group; the drop-item list goes with an emptied selection.
    void KeepSelectionVisible();
};
