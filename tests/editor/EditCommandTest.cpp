#include "EditorFixture.h"

#include "editor/CopyCommand.h"
#include "editor/DeleteCommand.h"
#include "editor/MirrorCopyCommand.h"
#include "editor/SelectCommand.h"
#include "editor/TransformCommand.h"

#include <algorithm>
#include <functional>

namespace {

constexpr float kQuarterTurn = 1.570796f;
constexpr float kEighthTurn = 0.785398f;

using MakeCommand = std::function<std::unique_ptr<EditCommand>(EditorState&)>;

std::unique_ptr<EditCommand> Transform(EditorState& s, Vector3 move, Vector3 angles, bool reset = false)
{
    return std::make_unique<TransformCommand>(s.m_Selection, &s, move, angles, reset);
}

class EditCommands : public EditorFixture {
protected:
    // Level 2 with its group 1 selected, after edits that make every value
    // of a brick count: a bomb that does not explode with a drop item, a
    // plain brick that explodes, and rotations about two axes.
    void OpenEditedLevel()
    {
        Open("data/levels/level02.lvl");
        ASSERT_TRUE(state->SelectAll());
        ASSERT_EQ(state->SelectedBricks().size(), 7u);
        state->SelectedBricks().front()->explosionRadius = 8.0f;
        Brick* bomb = Add(kBomb, Vector3(20.0f, 62.0f, 0.0f), 1, "ExtraLife");
        ASSERT_NE(bomb, nullptr);
        ASSERT_EQ(bomb->explosionRadius, 8.0f);
        bomb->explosionRadius = 0.0f;
        ASSERT_TRUE(state->SelectAll());
        ASSERT_TRUE(state->Execute(Transform(*state, Vector3(), Vector3(0.3f, 0.0f, 0.0f))));
        ASSERT_TRUE(state->Execute(Transform(*state, Vector3(), Vector3(0.0f, 0.0f, -0.7f))));
    }
};

struct CommandCase {
    const char* name;
    MakeCommand make;
    // Bricks the command adds (or removes, below 0).
    int bricksAdded;
};

// Every kind of command changes the level or the selection, and one undo
// gives back exactly the level, the selection, the drop-item list and the
// brick cursor as they were; a later reset of the brick transforms keeps it.
TEST_F(EditCommands, OneUndoGivesBackExactlyTheLevelAfterEveryKindOfCommand)
{
    const std::vector<CommandCase> cases = {
        {"copy", [](EditorState& s) { return std::make_unique<CopyCommand>(s.m_Selection, &s, 1); }, 8},
        {"copy into group 3", [](EditorState& s) { return std::make_unique<CopyCommand>(s.m_Selection, &s, 3); }, 8},
        {"mirror x",
         [](EditorState& s) { return std::make_unique<MirrorCopyCommand>(s.m_Selection, &s, false, false); }, 8},
        {"mirror y",
         [](EditorState& s) { return std::make_unique<MirrorCopyCommand>(s.m_Selection, &s, true, false); }, 8},
        {"mirror z",
         [](EditorState& s) { return std::make_unique<MirrorCopyCommand>(s.m_Selection, &s, false, true); }, 8},
        {"delete", [](EditorState& s) { return std::make_unique<DeleteCommand>(s.m_Selection, &s); }, -8},
        {"move back", [](EditorState& s) { return Transform(s, Vector3(0.0f, 0.0f, -1.0f), Vector3()); }, 0},
        {"move up by a half step", [](EditorState& s) { return Transform(s, Vector3(0.0f, 0.5f, 0.0f), Vector3()); },
         0},
        {"quarter turn about x", [](EditorState& s) { return Transform(s, Vector3(), Vector3(kQuarterTurn, 0, 0)); },
         0},
        {"quarter turn about y", [](EditorState& s) { return Transform(s, Vector3(), Vector3(0, kQuarterTurn, 0)); },
         0},
        {"step-2 turn about z",
         [](EditorState& s) { return Transform(s, Vector3(), Vector3(0, 0, 2.0f * kEighthTurn)); }, 0},
        {"half-step turn about x",
         [](EditorState& s) { return Transform(s, Vector3(), Vector3(0.5f * kEighthTurn, 0, 0)); }, 0},
        {"rotation reset", [](EditorState& s) { return Transform(s, Vector3(), Vector3(), true); }, 0},
        {"select three",
         [](EditorState& s) {
             return std::make_unique<SelectCommand>(BrickList(s.m_Selection.begin(), s.m_Selection.begin() + 3), &s);
         },
         0},
        {"deselect all", [](EditorState& s) { return std::make_unique<SelectCommand>(&s); }, 0},
    };
    for (const CommandCase& c : cases) {
        SCOPED_TRACE(c.name);
        OpenEditedLevel();
        if (HasFatalFailure())
            return;
        const std::string level = Saved();
        const std::vector<BrickSnapshot> bricks = Bricks();
        const BrickList selection = state->m_Selection;
        const std::vector<Brick*> selected = state->SelectedBricks();
        const Matrix4 cursor = state->m_CursorTransform.GetMatrix();
        const std::size_t steps = state->m_History.DoneCount();
        ASSERT_TRUE(state->m_bDropItemsShown);

        ASSERT_TRUE(state->Execute(c.make(*state)));
        EXPECT_EQ(int(game->bricks.size()), int(bricks.size()) + c.bricksAdded);
        EXPECT_TRUE(Saved() != level || state->m_Selection != selection) << "the command changed nothing";
        EXPECT_EQ(state->m_History.DoneCount(), steps + 1);

        ASSERT_TRUE(state->Undo());
        EXPECT_EQ(Saved(), level);
        ExpectSameBricks(Bricks(), bricks);
        EXPECT_EQ(state->m_Selection, selection);
        EXPECT_EQ(state->SelectedBricks().size(), selected.size());
        EXPECT_TRUE(state->m_bDropItemsShown);
        ExpectSameMatrix(state->m_CursorTransform.GetMatrix(), cursor, 0.0f);
        EXPECT_EQ(state->m_History.DoneCount(), steps);

        game->ResetBrickTransforms();
        EXPECT_EQ(Saved(), level);
        ExpectSameBricks(Bricks(), bricks);
    }
}

// Commands hold their bricks by handles that follow a deleted brick to the
// one its undo makes: older commands then undo on the right bricks.
TEST_F(EditCommands, UndoingAChainReachesTheBricksThatDeleteUndoBroughtBack)
{
    OpenEditedLevel();
    const std::string level = Saved();
    const std::vector<BrickSnapshot> bricks = Bricks();

    ASSERT_TRUE(state->Execute(Transform(*state, Vector3(0.0f, 0.0f, -1.0f), Vector3())));
    ASSERT_TRUE(state->Execute(Transform(*state, Vector3(), Vector3(0.0f, kQuarterTurn, 0.0f))));
    ASSERT_TRUE(state->Execute(std::make_unique<CopyCommand>(state->m_Selection, state.get(), 4)));
    ASSERT_TRUE(state->Execute(Transform(*state, Vector3(2.0f, 0.0f, 0.0f), Vector3())));
    ASSERT_TRUE(state->Execute(std::make_unique<DeleteCommand>(state->m_Selection, state.get())));
    ASSERT_TRUE(state->Execute(std::make_unique<DeleteCommand>(state->m_Selection, state.get())));
    EXPECT_EQ(game->bricks.size(), bricks.size());
    // The bricks of the deleted copies go back to the pool and are handed
    // out again: the restored copies get other ids.
    for (int i = 0; i < 6; ++i)
        ASSERT_TRUE(state->Undo()) << "step " << i;
    EXPECT_EQ(Saved(), level);
    ExpectSameBricks(Bricks(), bricks);
    EXPECT_EQ(state->SelectedBricks().size(), 8u);
}

// A brick that dies outside the history (in play) is left out by the
// commands that held it, even when its pool slot holds another brick by then.
TEST_F(EditCommands, BricksThatDiedInPlayAreLeftOutAndTheirReusedSlotsUntouched)
{
    Open("data/levels/level02.lvl");
    ASSERT_TRUE(state->SelectAll());
    const std::vector<Brick*> group = state->SelectedBricks();
    ASSERT_EQ(group.size(), 7u);
    const std::vector<BrickSnapshot> before = Bricks();
    ASSERT_TRUE(state->Execute(Transform(*state, Vector3(0.0f, 0.0f, -1.0f), Vector3(0.0f, 0.0f, kQuarterTurn))));
    const BrickList three(state->m_Selection.begin(), state->m_Selection.begin() + 3);
    const BrickHandle victimHandle = state->m_Selection[5];
    ASSERT_TRUE(state->Execute(std::make_unique<SelectCommand>(three, state.get())));

    // A ball destroys the sixth brick, then its slot is handed out again.
    Brick* victim = group[5];
    const long victimPlace = std::distance(game->bricks.begin(), std::find(game->bricks.begin(), game->bricks.end(), victim));
    const int slot = victim->id;
    game->RemoveBrick(slot);
    const std::vector<Brick*> fillers = FillPool();
    const auto reused = std::find_if(fillers.begin(), fillers.end(), [&](Brick* b) { return b->id == slot; });
    ASSERT_NE(reused, fillers.end());
    const Matrix4 occupant = (*reused)->GetMatrix();

    // Selecting the dead brick fails; the log gives the reason, then the
    // caller's line, and the history gains no step.
    const std::size_t steps = state->m_History.DoneCount();
    const int linesBefore = int(log.Lines().size());
    EXPECT_FALSE(state->Execute(std::make_unique<SelectCommand>(BrickList{victimHandle}, state.get())));
    const std::vector<std::string> lines = log.Lines();
    ASSERT_EQ(int(lines.size()), linesBefore + 2);
    EXPECT_EQ(lines[lines.size() - 2], "Unable to deselect because old selection no longer exists");
    EXPECT_EQ(lines.back(), "Unable to excecute command Unable to deselect because old selection no longer exists");
    EXPECT_EQ(state->m_Selection, three);
    EXPECT_EQ(state->m_History.DoneCount(), steps);

    // Undoing the selection gives back the six survivors; undoing the move
    // puts them back and leaves the brick in the reused slot where it is.
    ASSERT_TRUE(state->Undo());
    EXPECT_EQ(state->SelectedBricks().size(), 6u);
    EXPECT_EQ(state->m_Selection.size(), 6u);
    ASSERT_TRUE(state->Undo());
    ExpectSameMatrix((*reused)->GetMatrix(), occupant, 0.0f);
    std::vector<BrickSnapshot> expected = before;
    expected.erase(expected.begin() + victimPlace);
    std::vector<BrickSnapshot> now = Bricks();
    now.resize(expected.size());
    ExpectSameBricks(now, expected);
}

} // namespace
