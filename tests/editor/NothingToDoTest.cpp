// Edits asked of nothing: a move or turn with nothing selected, a copy or
// delete of no live brick, a reset of rotations that are none, a selection
// that is the selection already. None of them leaves a step in the history,
// so that the next Undo takes back the last edit the designer made.
#include "QalEditFixture.h"

#include "core/Transform.h"
#include "editor/CopyCommand.h"
#include "editor/DeleteCommand.h"
#include "editor/EditorKeys.h"
#include "editor/MirrorCopyCommand.h"
#include "editor/TransformCommand.h"

#include <functional>

namespace {

constexpr float kQuarterTurn = 1.570796f;

class NothingToDo : public EditorFixture {
protected:
    // Level 2 with a brick placed through the history, the step that Undo
    // is to take back next, and nothing selected.
    void OpenWithAPlacedBrick()
    {
        Open("data/levels/level02.lvl");
        state->m_paletteType = kPlain;
        state->m_cursor = Vector3(30.0f, 70.0f, 0.0f);
        placed = state->PlaceBrick();
        ASSERT_NE(placed, nullptr);
        ASSERT_TRUE(state->SelectedBricks().empty());
    }

    // The level, the selection and the history are as they were.
    struct Unchanged {
        std::string level;
        std::vector<BrickSnapshot> bricks;
        BrickList selection;
        std::size_t steps;
    };
    Unchanged Now() { return Unchanged{Saved(), Bricks(), state->m_selection, state->m_history.DoneCount()}; }
    void ExpectAsBefore(const Unchanged& before)
    {
        EXPECT_EQ(state->m_history.DoneCount(), before.steps);
        EXPECT_EQ(Saved(), before.level);
        ExpectSameBricks(Bricks(), before.bricks);
        EXPECT_EQ(state->m_selection, before.selection);
    }

    Brick* placed = nullptr;
};

// Every kind of transform with no live brick selected, none at all or only
// one that died in play: no step, the level as it was; a turn or reset goes
// to the brick cursor alone, for the bricks to come. Undo then takes back
// the placed brick.
TEST_F(NothingToDo, ATransformOfNothingSelectedLeavesTheHistoryAsItWas)
{
    struct Kind {
        const char* name;
        Vector3 move;
        Vector3 angles;
        bool reset;
    };
    const Kind kinds[] = {
        {"move along x", Vector3(-1.0f, 0.0f, 0.0f), Vector3(), false},
        {"move along y", Vector3(0.0f, 2.0f, 0.0f), Vector3(), false},
        {"move along z", Vector3(0.0f, 0.0f, 0.5f), Vector3(), false},
        {"turn about X", Vector3(), Vector3(kQuarterTurn, 0.0f, 0.0f), false},
        {"turn about Y", Vector3(), Vector3(0.0f, 0.39f, 0.0f), false},
        {"turn about Z", Vector3(), Vector3(0.0f, 0.0f, kQuarterTurn), false},
        {"rotation reset", Vector3(), Vector3(), true},
    };
    for (const bool deadSelected : {false, true}) {
        for (const Kind& kind : kinds) {
            SCOPED_TRACE(std::string(kind.name) + (deadSelected ? ", a dead brick selected" : ""));
            OpenWithAPlacedBrick();
            if (HasFatalFailure())
                return;
            if (deadSelected) {
                // Selected before the placing, as the selection stays
                // through it; then a ball destroys it.
                Brick* victim = Group(1).front();
                state->m_selection = {state->m_bricks.HandleOf(victim)};
                game->RemoveBrick(victim->id);
                ASSERT_FALSE(state->m_selection.empty());
                ASSERT_TRUE(state->SelectedBricks().empty());
            }
            // The cursor turned before, so that a reset has a turn to undo.
            state->m_cursorTransform.GlobalRotateY(0.4f);
            ::Transform cursor = state->m_cursorTransform;
            if (kind.reset) {
                const Vector3 at = cursor.GetPosition();
                cursor.SetMatrix(Matrix4());
                cursor.SetPosition(at);
            } else {
                cursor.GlobalRotateX(kind.angles.x);
                cursor.GlobalRotateY(kind.angles.y);
                cursor.GlobalRotateZ(kind.angles.z);
            }
            const Unchanged before = Now();

            EditorKeys keys(*state);
            keys.Transform(kind.move, kind.angles, kind.reset);
            ExpectAsBefore(before);
            ExpectSameMatrix(state->m_cursorTransform.GetMatrix(), cursor.GetMatrix(), 1e-6f);

            const std::size_t bricks = game->bricks.size();
            const int placedId = placed->id;
            ASSERT_TRUE(state->Undo());
            EXPECT_EQ(game->bricks.size(), bricks - 1);
            EXPECT_TRUE(std::none_of(game->bricks.begin(), game->bricks.end(),
                                     [placedId](const Brick* b) { return b->id == placedId; }));
        }
    }
}

// The other commands that can be asked of nothing: each answers true and
// leaves the level, the selection and the history as they were.
TEST_F(NothingToDo, CommandsWithNothingToDoLeaveNoStep)
{
    struct Case {
        const char* name;
        // Brings the editor to where the command has nothing to do.
        std::function<void()> prepare;
        std::function<bool()> act;
    };
    BrickHandle dead;
    Vector3 pick;
    const Case cases[] = {
        {"copy of nothing", [] {},
         [this] { return state->Execute(std::make_unique<CopyCommand>(BrickList(), state.get(), 1)); }},
        {"mirror copy of nothing", [] {},
         [this] {
             return state->Execute(std::make_unique<MirrorCopyCommand>(BrickList(), state.get(), false, true));
         }},
        {"delete of a brick that died in play",
         [&] {
             Brick* victim = Group(1).front();
             dead = state->m_bricks.HandleOf(victim);
             game->RemoveBrick(victim->id);
         },
         [&] { return state->Execute(std::make_unique<DeleteCommand>(BrickList{dead}, state.get())); }},
        {"move of a brick that died in play",
         [&] {
             Brick* victim = Group(1).front();
             dead = state->m_bricks.HandleOf(victim);
             game->RemoveBrick(victim->id);
         },
         [&] {
             return state->Execute(std::make_unique<TransformCommand>(BrickList{dead}, state.get(),
                                                                      Vector3(1.0f, 0.0f, 0.0f), Vector3(), false));
         }},
        {"rotation reset of bricks and cursor without a turn",
         [this] {
             ASSERT_TRUE(state->SelectAll());
             ASSERT_TRUE(state->Execute(std::make_unique<TransformCommand>(state->m_selection, state.get(),
                                                                           Vector3(), Vector3(), true)));
         },
         [this] {
             return state->Execute(
                 std::make_unique<TransformCommand>(state->m_selection, state.get(), Vector3(), Vector3(), true));
         }},
        {"select all with the group selected", [this] { ASSERT_TRUE(state->SelectAll()); },
         [this] { return state->SelectAll(); }},
        {"a pick on the selected brick",
         [&] {
             pick = Group(1).front()->GetPosition();
             ASSERT_TRUE(state->SelectInBox(pick, pick));
         },
         [&] { return state->SelectInBox(pick, pick); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OpenWithAPlacedBrick();
        if (HasFatalFailure())
            return;
        c.prepare();
        if (HasFatalFailure())
            return;
        const Unchanged before = Now();
        const std::size_t lines = log.Lines().size();
        EXPECT_TRUE(c.act());
        ExpectAsBefore(before);
        EXPECT_EQ(log.Lines().size(), lines) << "a command with nothing to do failed";
    }
}

// Through the editor's own keys and buttons: with nothing selected Ctrl and
// an arrow or Page Up/Down, the keys 1 to 7 and the turn and copy buttons
// leave the history as it was, and one Ctrl+Z then takes back the brick
// placed before them.
TEST_F(QalEditTest, KeysAndButtonsWithNothingSelectedLeaveUndoForTheLastEdit)
{
    OpenEditor("data/levels/level04.lvl");
    CursorToOrigin();
    editor->State().m_paletteType = kPlain;
    const std::size_t bricks = game->bricks.size();
    Tap(SDL_SCANCODE_SPACE);
    ASSERT_EQ(game->bricks.size(), bricks + 1);
    Brick* placed = game->bricks.back();
    // Off the placed brick, so that nothing is picked or placed by mistake.
    Tap(SDL_SCANCODE_PAGEUP);
    Tap(SDL_SCANCODE_PAGEUP);
    Tap(SDL_SCANCODE_PAGEUP);
    ASSERT_TRUE(Selected().empty());
    const std::size_t steps = editor->State().m_history.DoneCount();
    ASSERT_GT(steps, 0u);
    const std::vector<Vector3> at = Positions();

    struct Input {
        const char* name;
        std::function<void()> give;
        // The brick cursor takes the turn.
        bool turns;
    };
    const auto ctrl = [this](SDL_Scancode code) { return [this, code] { Tap(code, SDL_SCANCODE_LCTRL); }; };
    const auto key = [this](SDL_Scancode code) { return [this, code] { Tap(code); }; };
    const auto button = [this](const char* name) { return [this, name] { Click(name); }; };
    const Input inputs[] = {
        {"Ctrl+Up", ctrl(SDL_SCANCODE_UP), false},
        {"Ctrl+Down", ctrl(SDL_SCANCODE_DOWN), false},
        {"Ctrl+Left", ctrl(SDL_SCANCODE_LEFT), false},
        {"Ctrl+Right", ctrl(SDL_SCANCODE_RIGHT), false},
        {"Ctrl+Page Up", ctrl(SDL_SCANCODE_PAGEUP), false},
        {"Ctrl+Page Down", ctrl(SDL_SCANCODE_PAGEDOWN), false},
        {"1", key(SDL_SCANCODE_1), true},
        {"2", key(SDL_SCANCODE_2), true},
        {"3", key(SDL_SCANCODE_3), true},
        {"5", key(SDL_SCANCODE_5), true},
        {"6", key(SDL_SCANCODE_6), true},
        {"7", key(SDL_SCANCODE_7), true},
        {"4", key(SDL_SCANCODE_4), true},
        {"the RotX button", button("editor.buttons.RotX"), true},
        {"the RotY button", button("editor.buttons.RotY"), true},
        {"the RotZ button", button("editor.buttons.RotZ"), true},
        {"the RotId button", button("editor.buttons.RotId"), true},
        {"the Copy button", button("editor.buttons.Copy"), false},
    };
    for (const Input& input : inputs) {
        SCOPED_TRACE(input.name);
        const Matrix4 cursor = editor->State().m_cursorTransform.GetMatrix();
        input.give();
        EXPECT_EQ(editor->State().m_history.DoneCount(), steps);
        EXPECT_EQ(Positions(), at);
        EXPECT_TRUE(Selected().empty());
        bool same = true;
        for (int i = 0; i < 16; ++i)
            same = same && editor->State().m_cursorTransform.GetMatrix().m[i] == cursor.m[i];
        // Key 4 and RotId reset a cursor turned before them.
        EXPECT_NE(same, input.turns) << "the brick cursor's turn";
    }
    Tap(SDL_SCANCODE_Z, SDL_SCANCODE_LCTRL);
    EXPECT_TRUE(std::find(game->bricks.begin(), game->bricks.end(), placed) == game->bricks.end());
    EXPECT_EQ(game->bricks.size(), bricks);
}

} // namespace
