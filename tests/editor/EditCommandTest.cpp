#include "EditorFixture.h"

#include "editor/CopyCommand.h"
#include "editor/DeleteCommand.h"
#include "editor/MirrorCopyCommand.h"
#include "editor/PlaceCommand.h"
#include "editor/SelectCommand.h"
#include "editor/TransformCommand.h"

#include <algorithm>
#include <functional>

namespace {

constexpr float kQuarterTurn = 1.570796f;
constexpr float kEighthTurn = 0.785398f;

using MakeCommand = std::function<std::unique_ptr<EditCommand>(EditorState&)>;

std::unique_ptr<EditCommand> MoveAndTurn(EditorState& s, Vector3 move, Vector3 angles, bool reset = false)
{
    return std::make_unique<TransformCommand>(s.m_selection, &s, move, angles, reset);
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
        ASSERT_TRUE(state->Execute(MoveAndTurn(*state, Vector3(), Vector3(0.3f, 0.0f, 0.0f))));
        ASSERT_TRUE(state->Execute(MoveAndTurn(*state, Vector3(), Vector3(0.0f, 0.0f, -0.7f))));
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
        {"copy", [](EditorState& s) { return std::make_unique<CopyCommand>(s.m_selection, &s, 1); }, 8},
        {"copy into group 3", [](EditorState& s) { return std::make_unique<CopyCommand>(s.m_selection, &s, 3); }, 8},
        {"mirror x",
         [](EditorState& s) { return std::make_unique<MirrorCopyCommand>(s.m_selection, &s, false, false); }, 8},
        {"mirror y",
         [](EditorState& s) { return std::make_unique<MirrorCopyCommand>(s.m_selection, &s, true, false); }, 8},
        {"mirror z",
         [](EditorState& s) { return std::make_unique<MirrorCopyCommand>(s.m_selection, &s, false, true); }, 8},
        {"delete", [](EditorState& s) { return std::make_unique<DeleteCommand>(s.m_selection, &s); }, -8},
        {"move back", [](EditorState& s) { return MoveAndTurn(s, Vector3(0.0f, 0.0f, -1.0f), Vector3()); }, 0},
        {"move up by a half step", [](EditorState& s) { return MoveAndTurn(s, Vector3(0.0f, 0.5f, 0.0f), Vector3()); },
         0},
        {"quarter turn about x", [](EditorState& s) { return MoveAndTurn(s, Vector3(), Vector3(kQuarterTurn, 0, 0)); },
         0},
        {"quarter turn about y", [](EditorState& s) { return MoveAndTurn(s, Vector3(), Vector3(0, kQuarterTurn, 0)); },
         0},
        {"step-2 turn about z",
         [](EditorState& s) { return MoveAndTurn(s, Vector3(), Vector3(0, 0, 2.0f * kEighthTurn)); }, 0},
        {"half-step turn about x",
         [](EditorState& s) { return MoveAndTurn(s, Vector3(), Vector3(0.5f * kEighthTurn, 0, 0)); }, 0},
        {"rotation reset", [](EditorState& s) { return MoveAndTurn(s, Vector3(), Vector3(), true); }, 0},
        {"select three",
         [](EditorState& s) {
             return std::make_unique<SelectCommand>(BrickList(s.m_selection.begin(), s.m_selection.begin() + 3), &s);
         },
         0},
        {"deselect all", [](EditorState& s) { return std::make_unique<SelectCommand>(&s); }, 0},
        {"place a brick",
         [](EditorState& s) {
             Matrix4 at;
             at.m[12] = 30.0f;
             at.m[13] = 70.0f;
             return std::make_unique<PlaceCommand>(&s, kPlain, at, 1);
         },
         1},
    };
    for (const CommandCase& c : cases) {
        SCOPED_TRACE(c.name);
        OpenEditedLevel();
        if (HasFatalFailure())
            return;
        const std::string level = Saved();
        const std::vector<BrickSnapshot> bricks = Bricks();
        const BrickList selection = state->m_selection;
        const std::vector<Brick*> selected = state->SelectedBricks();
        const Matrix4 cursor = state->m_cursorTransform.GetMatrix();
        const std::size_t steps = state->m_history.DoneCount();
        ASSERT_TRUE(state->m_dropItemsShown);

        ASSERT_TRUE(state->Execute(c.make(*state)));
        EXPECT_EQ(int(game->bricks.size()), int(bricks.size()) + c.bricksAdded);
        EXPECT_TRUE(Saved() != level || state->m_selection != selection) << "the command changed nothing";
        EXPECT_EQ(state->m_history.DoneCount(), steps + 1);

        ASSERT_TRUE(state->Undo());
        EXPECT_EQ(Saved(), level);
        ExpectSameBricks(Bricks(), bricks);
        EXPECT_EQ(state->m_selection, selection);
        EXPECT_EQ(state->SelectedBricks().size(), selected.size());
        EXPECT_TRUE(state->m_dropItemsShown);
        ExpectSameMatrix(state->m_cursorTransform.GetMatrix(), cursor, 0.0f);
        EXPECT_EQ(state->m_history.DoneCount(), steps);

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

    ASSERT_TRUE(state->Execute(MoveAndTurn(*state, Vector3(0.0f, 0.0f, -1.0f), Vector3())));
    ASSERT_TRUE(state->Execute(MoveAndTurn(*state, Vector3(), Vector3(0.0f, kQuarterTurn, 0.0f))));
    ASSERT_TRUE(state->Execute(std::make_unique<CopyCommand>(state->m_selection, state.get(), 4)));
    ASSERT_TRUE(state->Execute(MoveAndTurn(*state, Vector3(2.0f, 0.0f, 0.0f), Vector3())));
    ASSERT_TRUE(state->Execute(std::make_unique<DeleteCommand>(state->m_selection, state.get())));
    // A delete of the emptied selection has nothing to do and is no step.
    const std::size_t steps = state->m_history.DoneCount();
    ASSERT_TRUE(state->Execute(std::make_unique<DeleteCommand>(state->m_selection, state.get())));
    EXPECT_EQ(state->m_history.DoneCount(), steps);
    EXPECT_EQ(game->bricks.size(), bricks.size());
    // The bricks of the deleted copies go back to the pool and are handed
    // out again: the restored copies get other ids.
    for (int i = 0; i < 5; ++i)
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
    ASSERT_TRUE(state->Execute(MoveAndTurn(*state, Vector3(0.0f, 0.0f, -1.0f), Vector3(0.0f, 0.0f, kQuarterTurn))));
    const BrickList three(state->m_selection.begin(), state->m_selection.begin() + 3);
    const BrickHandle victimHandle = state->m_selection[5];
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
    const std::size_t steps = state->m_history.DoneCount();
    const int linesBefore = int(log.Lines().size());
    EXPECT_FALSE(state->Execute(std::make_unique<SelectCommand>(BrickList{victimHandle}, state.get())));
    const std::vector<std::string> lines = log.Lines();
    ASSERT_EQ(int(lines.size()), linesBefore + 2);
    EXPECT_EQ(lines[lines.size() - 2], "Unable to deselect because old selection no longer exists");
    EXPECT_EQ(lines.back(), "Unable to excecute command Unable to deselect because old selection no longer exists");
    EXPECT_EQ(state->m_selection, three);
    EXPECT_EQ(state->m_history.DoneCount(), steps);

    // Undoing the selection gives back the six survivors; undoing the move
    // puts them back and leaves the brick in the reused slot where it is.
    ASSERT_TRUE(state->Undo());
    EXPECT_EQ(state->SelectedBricks().size(), 6u);
    EXPECT_EQ(state->m_selection.size(), 6u);
    ASSERT_TRUE(state->Undo());
    ExpectSameMatrix((*reused)->GetMatrix(), occupant, 0.0f);
    std::vector<BrickSnapshot> expected = before;
    expected.erase(expected.begin() + victimPlace);
    std::vector<BrickSnapshot> now = Bricks();
    now.resize(expected.size());
    ExpectSameBricks(now, expected);
}


// A copy, a mirror copy and a restored delete keep what the level file keeps
// of each brick, the explosion radius too, whatever the type's default; the
// Game's listeners hear every brick made and removed.
TEST_F(EditCommands, CopiesAndRestoredBricksKeepEveryValueOfTheirBrick)
{
    Open("data/levels/level04.lvl");
    Brick* tame = Add(kBomb, Vector3(1.0f, 2.0f, 3.0f), 1, "ExtraLife");
    Brick* wild = Add(kPlain, Vector3(-4.0f, 5.0f, 0.5f), 1);
    ASSERT_TRUE(tame && wild);
    tame->explosionRadius = 0.0f;
    wild->explosionRadius = 8.0f;
    ASSERT_TRUE(state->SelectAll());
    ASSERT_TRUE(state->Execute(MoveAndTurn(*state, Vector3(), Vector3(0.0f, 0.4f, 0.0f))));
    const std::vector<BrickSnapshot> sources = Bricks();

    struct Case {
        const char* name;
        MakeCommand make;
        int group;
        int mirrored;
    };
    const std::vector<Case> cases = {
        {"copy", [](EditorState& s) { return std::make_unique<CopyCommand>(s.m_selection, &s, 7); }, 7, -1},
        {"mirror x",
         [](EditorState& s) { return std::make_unique<MirrorCopyCommand>(s.m_selection, &s, false, false); }, 1, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        recorder.calls.clear();
        ASSERT_TRUE(state->Execute(c.make(*state)));
        ASSERT_EQ(game->bricks.size(), 4u);
        std::vector<BrickSnapshot> expected = sources;
        for (BrickSnapshot& copy : expected) {
            copy.group = c.group;
            if (c.mirrored >= 0)
                copy.transform.m[c.mirrored] = -copy.transform.m[c.mirrored];
            copy.restPlacement = copy.transform;
        }
        const std::vector<BrickSnapshot> all = Bricks();
        ExpectSameBricks(std::vector<BrickSnapshot>(all.begin() + 2, all.end()), expected);
        const std::vector<Brick*> copies = state->SelectedBricks();
        ASSERT_EQ(copies.size(), 2u);
        EXPECT_EQ(copies[0], *std::next(game->bricks.begin(), 2));
        EXPECT_EQ(recorder.calls,
                  (std::vector<std::string>{"AddBrick " + std::to_string(copies[0]->id) + " 5 ExtraLife " +
                                                std::to_string(c.group),
                                            "AddBrick " + std::to_string(copies[1]->id) + " 0  " +
                                                std::to_string(c.group)}));
        ASSERT_TRUE(state->Undo());
        EXPECT_EQ(recorder.calls.size(), 4u);
        EXPECT_EQ(recorder.calls.back(), "RemoveBrick " + std::to_string(copies[1]->id));
        ExpectSameBricks(Bricks(), sources);
    }

    ASSERT_TRUE(state->Execute(std::make_unique<DeleteCommand>(state->m_selection, state.get())));
    EXPECT_TRUE(game->bricks.empty());
    EXPECT_FALSE(state->m_dropItemsShown);
    ASSERT_TRUE(state->Undo());
    ExpectSameBricks(Bricks(), sources);
    EXPECT_TRUE(state->m_dropItemsShown);
}

// The three mirrors of a brick at (3, 2, 1), turned, in another group than
// the current one: the copy joins the source's group with the same rotation.
TEST_F(EditCommands, MirrorCopyNegatesOneCoordinateAndKeepsTheRotationAndGroup)
{
    struct Case {
        bool mirrorY, mirrorZ;
        Vector3 expected;
    };
    for (const Case& c : {Case{false, false, Vector3(-3.0f, 2.0f, 1.0f)}, Case{true, false, Vector3(3.0f, -2.0f, 1.0f)},
                          Case{false, true, Vector3(3.0f, 2.0f, -1.0f)}}) {
        SCOPED_TRACE(std::string("mirror y ") + (c.mirrorY ? "1" : "0") + " z " + (c.mirrorZ ? "1" : "0"));
        Open("data/levels/level04.lvl");
        Brick* source = Add(kCube, Vector3(3.0f, 2.0f, 1.0f), 2);
        ASSERT_NE(source, nullptr);
        source->GlobalRotateZ(0.5f);
        source->initial = source->GetMatrix();
        const BrickList sources{state->m_bricks.HandleOf(source)};
        ASSERT_TRUE(state->Execute(std::make_unique<MirrorCopyCommand>(sources, state.get(), c.mirrorY, c.mirrorZ)));
        ASSERT_EQ(game->bricks.size(), 2u);
        const Brick* copy = game->bricks.back();
        EXPECT_EQ(copy->GetPosition().x, c.expected.x);
        EXPECT_EQ(copy->GetPosition().y, c.expected.y);
        EXPECT_EQ(copy->GetPosition().z, c.expected.z);
        for (int i : {0, 1, 2, 4, 5, 6, 8, 9, 10})
            EXPECT_EQ(copy->GetMatrix().m[i], source->GetMatrix().m[i]);
        EXPECT_EQ(copy->group, 2);
        EXPECT_EQ(copy->typeId, kCube);
        EXPECT_EQ(state->SelectedBricks(), std::vector<Brick*>{game->bricks.back()});
    }
}

// Without room in the brick pool a copy fails as a whole with its reason,
// leaves no undo step, and an undo of a delete waits until there is room.
TEST_F(EditCommands, AFullBrickPoolMakesCopiesFailAndDeleteUndoWaitForRoom)
{
    Open("data/levels/level02.lvl");
    ASSERT_TRUE(state->SelectAll());
    std::vector<Brick*> fillers = FillPool();
    const std::string full = Saved();
    const BrickList selection = state->m_selection;
    const std::size_t steps = state->m_history.DoneCount();
    const std::vector<MakeCommand> copies = {
        [](EditorState& s) { return std::make_unique<CopyCommand>(s.m_selection, &s, 1); },
        [](EditorState& s) { return std::make_unique<MirrorCopyCommand>(s.m_selection, &s, false, true); },
    };
    for (const MakeCommand& make : copies) {
        const int lines = int(log.Lines().size());
        EXPECT_FALSE(state->Execute(make(*state)));
        const std::vector<std::string> now = log.Lines();
        EXPECT_EQ(now, [&] {
            std::vector<std::string> expected(now.begin(), now.begin() + lines);
            expected.push_back("Unable to copy because the brick pool is full");
            expected.push_back("Unable to excecute command Unable to copy because the brick pool is full");
            return expected;
        }());
        EXPECT_EQ(Saved(), full);
        EXPECT_EQ(state->m_selection, selection);
        EXPECT_EQ(state->m_history.DoneCount(), steps);
    }

    // Delete the group, fill its room, and the undo cannot make it again.
    ASSERT_TRUE(state->Execute(std::make_unique<DeleteCommand>(state->m_selection, state.get())));
    const std::vector<Brick*> more = FillPool();
    ASSERT_EQ(more.size(), 7u);
    const std::string crowded = Saved();
    EXPECT_FALSE(state->Undo());
    EXPECT_EQ(log.Lines().back(), "Unable to undo delete because the brick pool is full");
    EXPECT_EQ(Saved(), crowded);
    EXPECT_TRUE(state->m_selection.empty());
    // Room again: the same undo step now brings the group back.
    for (const Brick* brick : more)
        game->RemoveBrick(brick->id);
    ASSERT_TRUE(state->Undo());
    EXPECT_EQ(Saved(), full);
    EXPECT_EQ(state->m_selection, selection);
}

// What a later edit outside the history (the scramble, a drop item) changed
// is kept by an undo, which then turns back by the angles, and gives a
// rotation reset's former rotations back to the bricks and the cursor.
TEST_F(EditCommands, UndoAfterAnEditOutsideTheHistoryTurnsBackAndKeepsTheEdit)
{
    struct Case {
        const char* name;
        Vector3 angles;
        bool reset;
    };
    for (const Case& c : {Case{"quarter turn about y", Vector3(0.0f, kQuarterTurn, 0.0f), false},
                          Case{"turn about x", Vector3(3.0f * kEighthTurn, 0.0f, 0.0f), false},
                          Case{"rotation reset", Vector3(), true}}) {
        SCOPED_TRACE(c.name);
        Open("data/levels/level02.lvl");
        ASSERT_TRUE(state->SelectAll());
        // Turned bricks and cursor, so that a reset has something to lose.
        ASSERT_TRUE(state->Execute(MoveAndTurn(*state, Vector3(), Vector3(0.25f, -0.5f, 0.75f))));
        const std::vector<BrickSnapshot> turned = Bricks();
        const Matrix4 cursor = state->m_cursorTransform.GetMatrix();

        ASSERT_TRUE(state->Execute(MoveAndTurn(*state, Vector3(0.0f, 0.0f, -1.0f), c.angles, c.reset)));
        Brick* nudged = state->SelectedBricks().front();
        nudged->SetPosition(nudged->GetPosition() + Vector3(0.02f, -0.01f, 0.0f));
        nudged->initial = nudged->GetMatrix();
        state->m_cursorTransform.GetMatrix().m[12] = 9.0f;
        ASSERT_TRUE(state->Undo());

        std::vector<BrickSnapshot> expected = turned;
        const std::vector<BrickSnapshot> now = Bricks();
        ASSERT_EQ(now.size(), expected.size());
        for (std::size_t i = 0; i < now.size(); ++i)
            if (game->bricks.size() > i && *std::next(game->bricks.begin(), long(i)) == nudged) {
                expected[i].transform.m[12] += 0.02f;
                expected[i].transform.m[13] -= 0.01f;
                expected[i].restPlacement = expected[i].transform;
            }
        ExpectSameBricks(now, expected, 1e-6f);
        Matrix4 expectedCursor = cursor;
        expectedCursor.m[12] = 9.0f;
        ExpectSameMatrix(state->m_cursorTransform.GetMatrix(), expectedCursor, 1e-6f);
    }
}

// The Game is paused under the editor and updates no brick: the commands
// bring each brick's collision bounds, which its selection mark shows, to
// its new placement themselves.
TEST_F(EditCommands, MovedAndTurnedBricksHaveTheirBoundsWhereTheyAre)
{
    Open("data/levels/level02.lvl");
    ASSERT_TRUE(state->SelectAll());
    std::vector<Brick*> bricks = state->SelectedBricks();
    const std::vector<MakeCommand> commands = {
        [](EditorState& s) { return MoveAndTurn(s, Vector3(3.0f, -2.0f, 0.0f), Vector3()); },
        [](EditorState& s) { return MoveAndTurn(s, Vector3(), Vector3(0.0f, 0.0f, kQuarterTurn)); },
        [](EditorState& s) { return MoveAndTurn(s, Vector3(0.0f, 1.0f, 0.0f), Vector3(), true); },
    };
    auto expectFreshBounds = [&](const char* when) {
        SCOPED_TRACE(when);
        for (Brick* brick : bricks) {
            const Vector3 centre = brick->centre;
            const std::vector<CollisionLine> outline = brick->Outline();
            brick->UpdateBounds();
            EXPECT_EQ(brick->centre.x, centre.x);
            EXPECT_EQ(brick->centre.y, centre.y);
            ASSERT_EQ(brick->Outline().size(), outline.size());
            for (std::size_t i = 0; i < outline.size(); ++i) {
                EXPECT_EQ(brick->Outline()[i].point.x, outline[i].point.x);
                EXPECT_EQ(brick->Outline()[i].direction.y, outline[i].direction.y);
            }
        }
    };
    for (const MakeCommand& make : commands) {
        const float before = bricks.front()->centre.x;
        ASSERT_TRUE(state->Execute(make(*state)));
        expectFreshBounds("after the command");
        ASSERT_TRUE(state->Undo());
        expectFreshBounds("after its undo");
        EXPECT_EQ(bricks.front()->centre.x, before);
        ASSERT_TRUE(state->Execute(make(*state)));
    }
}

} // namespace
