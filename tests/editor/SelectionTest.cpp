#include "EditorFixture.h"

#include "editor/CopyCommand.h"
#include "editor/DeleteCommand.h"
#include "editor/TransformCommand.h"

#include <cmath>

namespace {

class Selection : public EditorFixture {
protected:
    void OpenEmptyLevel() { Open("data/levels/level04.lvl"); }

    // A pick at the point, as Space does it before it places anything.
    bool PickAt(const Vector3& at)
    {
        state->m_cursor = at;
        return state->SelectInBox(at, at);
    }
};

// A pick finds a square brick within 1.05 of the cursor on every axis, a
// round one within its radius + 0.05, and never a brick of another group.
TEST_F(Selection, PickFindsBricksOfTheCurrentGroupWithinTheirReach)
{
    struct Case {
        const char* name;
        int type;
        int group;
        Vector3 offset;
        bool picked;
    };
    const float round = kOrbRadius;
    const std::vector<Case> cases = {
        {"square, on its centre", kPlain, 1, Vector3(0.0f, 0.0f, 0.0f), true},
        {"square, 1.04 on x", kPlain, 1, Vector3(1.04f, 0.0f, 0.0f), true},
        {"square, 1.06 on x", kPlain, 1, Vector3(1.06f, 0.0f, 0.0f), false},
        {"square, -1.04 on y", kPlain, 1, Vector3(0.0f, -1.04f, 0.0f), true},
        {"square, 1.06 on z", kPlain, 1, Vector3(0.0f, 0.0f, 1.06f), false},
        {"square, 1.04 on every axis", kPlain, 1, Vector3(1.04f, 1.04f, -1.04f), true},
        {"square type of the file with a collision model", kCube, 1, Vector3(1.04f, 0.0f, 0.0f), true},
        {"round, radius + 0.04", kOrb, 1, Vector3(round + 0.04f, 0.0f, 0.0f), true},
        {"round, radius + 0.06", kOrb, 1, Vector3(0.0f, 0.0f, -(round + 0.06f)), false},
        {"round, 1.2 on y", kOrb, 1, Vector3(0.0f, 1.2f, 0.0f), true},
        {"another group, on its centre", kPlain, 2, Vector3(0.0f, 0.0f, 0.0f), false},
        {"another group, round", kOrb, 0, Vector3(0.5f, 0.0f, 0.0f), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OpenEmptyLevel();
        const Vector3 at(10.0f, 20.0f, 0.0f);
        Brick* brick = Add(c.type, at, c.group);
        ASSERT_NE(brick, nullptr);
        EXPECT_EQ(PickAt(at + c.offset), c.picked);
        EXPECT_EQ(state->SelectedBricks(), c.picked ? std::vector<Brick*>{brick} : std::vector<Brick*>{});
        EXPECT_EQ(state->m_dropItemsShown, c.picked);
        // With nothing selected before, the deselect-all changes nothing and
        // is no step: a pick records only the selection it found.
        EXPECT_EQ(state->m_history.DoneCount(), c.picked ? 1u : 0u);
    }
}

TEST_F(Selection, OnePickFindsEveryBrickInReachInListOrderAndTakesTwoUndoSteps)
{
    OpenEmptyLevel();
    Brick* left = Add(kPlain, Vector3(0.0f, 0.0f, 0.0f), 1);
    Brick* right = Add(kPlain, Vector3(1.5f, 0.0f, 0.0f), 1);
    Brick* far = Add(kPlain, Vector3(6.0f, 0.0f, 0.0f), 1);
    ASSERT_TRUE(left && right && far);
    ASSERT_TRUE(PickAt(Vector3(6.0f, 0.5f, 0.0f)));
    ASSERT_TRUE(PickAt(Vector3(0.75f, 0.0f, 0.0f)));
    EXPECT_EQ(state->SelectedBricks(), (std::vector<Brick*>{left, right}));
    // Back to the empty selection between the picks, then to the first pick.
    ASSERT_TRUE(state->Undo());
    EXPECT_TRUE(state->SelectedBricks().empty());
    EXPECT_FALSE(state->m_dropItemsShown);
    ASSERT_TRUE(state->Undo());
    EXPECT_EQ(state->SelectedBricks(), std::vector<Brick*>{far});
    EXPECT_TRUE(state->m_dropItemsShown);
}

// The box between anchor and cursor, at least 0.1 thick, selects the bricks
// of the current group within reach of it, in the order of the Game's list,
// whichever corner comes first.
TEST_F(Selection, BoxSelectsTheCurrentGroupBetweenAnchorAndCursor)
{
    OpenEmptyLevel();
    Brick* first = Add(kPlain, Vector3(0.0f, 0.0f, 0.0f), 1);
    Brick* above = Add(kPlain, Vector3(4.0f, 3.0f, 0.0f), 1);
    Brick* other = Add(kPlain, Vector3(4.0f, 0.0f, 0.0f), 2);
    Brick* inside = Add(kOrb, Vector3(4.0f, 0.0f, 0.0f), 1);
    Brick* beyond = Add(kPlain, Vector3(8.0f, 0.0f, 0.0f), 1);
    Brick* edgeIn = Add(kPlain, Vector3(2.0f, 1.04f, 0.0f), 1);
    Brick* edgeOut = Add(kPlain, Vector3(2.0f, 0.0f, 1.06f), 1);
    ASSERT_TRUE(first && above && other && inside && beyond && edgeIn && edgeOut);

    const Vector3 anchor(-0.5f, 0.0f, 0.0f), cursor(5.0f, 0.0f, 0.0f);
    for (const bool swapped : {false, true}) {
        SCOPED_TRACE(swapped ? "cursor first" : "anchor first");
        ASSERT_TRUE(swapped ? state->SelectInBox(cursor, anchor) : state->SelectInBox(anchor, cursor));
        EXPECT_EQ(state->SelectedBricks(), (std::vector<Brick*>{first, inside, edgeIn}));
    }
    // A box that reaches no brick of the group leaves the selection empty.
    EXPECT_FALSE(state->SelectInBox(Vector3(20.0f, 0.0f, 0.0f), Vector3(30.0f, 0.0f, 0.0f)));
    EXPECT_TRUE(state->SelectedBricks().empty());
    // A bigger box takes in every brick of the group.
    ASSERT_TRUE(state->SelectInBox(Vector3(-1.0f, -1.0f, -1.0f), Vector3(8.0f, 3.0f, 1.0f)));
    EXPECT_EQ(state->SelectedBricks(), (std::vector<Brick*>{first, above, inside, beyond, edgeIn, edgeOut}));
}

TEST_F(Selection, SelectAllTakesTheCurrentGroupAndAnEmptyGroupEmptiesTheSelection)
{
    Open("data/levels/level02.lvl");
    for (int group : {0, 1, 2}) {
        SCOPED_TRACE(group);
        state->m_currentGroup = group;
        ASSERT_TRUE(state->SelectAll());
        EXPECT_EQ(state->SelectedBricks(), Group(group));
    }
    state->m_currentGroup = 5;
    const std::size_t steps = state->m_history.DoneCount();
    EXPECT_FALSE(state->SelectAll());
    EXPECT_TRUE(state->m_selection.empty());
    EXPECT_FALSE(state->m_dropItemsShown);
    EXPECT_EQ(state->m_history.DoneCount(), steps + 1);
}

// Space on an empty spot places a brick of the palette's type at the cursor
// with the cursor's rotation in the current group; it is not selected, and
// Undo takes it back. On a brick of the current group Space picks instead.
TEST_F(Selection, PlacementPutsAPaletteBrickAtTheCursorWhereThereIsNothingToPick)
{
    OpenEmptyLevel();
    Brick* elsewhere = Add(kPlain, Vector3(5.0f, 10.0f, -2.0f), 3);
    ASSERT_NE(elsewhere, nullptr);

    // No type chosen: only the deselect, which with nothing selected is no
    // step.
    state->m_cursor = Vector3(5.0f, 10.0f, -2.0f);
    EXPECT_EQ(state->PlaceBrick(), nullptr);
    EXPECT_EQ(game->bricks.size(), 1u);
    EXPECT_EQ(state->m_history.DoneCount(), 0u);

    // The cursor turned with nothing selected: new bricks take its turn.
    ASSERT_TRUE(state->Execute(std::make_unique<TransformCommand>(BrickList(), state.get(), Vector3(),
                                                                  Vector3(0.0f, 0.0f, 1.570796f), false)));
    state->m_paletteType = kCube;
    state->m_currentGroup = 4;
    recorder.calls.clear();
    Brick* placed = state->PlaceBrick();
    ASSERT_NE(placed, nullptr) << "a brick of another group is no reason not to place";
    EXPECT_EQ(game->bricks.size(), 2u);
    EXPECT_EQ(game->bricks.back(), placed);
    EXPECT_EQ(placed->typeId, kCube);
    EXPECT_EQ(placed->group, 4);
    EXPECT_EQ(placed->dropItem.Std(), "");
    EXPECT_EQ(placed->GetPosition().x, 5.0f);
    EXPECT_EQ(placed->GetPosition().y, 10.0f);
    EXPECT_EQ(placed->GetPosition().z, -2.0f);
    EXPECT_NEAR(placed->GetMatrix().m[0], 0.0f, 1e-6f);
    EXPECT_NEAR(placed->GetMatrix().m[1], 1.0f, 1e-6f);
    ExpectSameMatrix(placed->initial, placed->GetMatrix(), 0.0f);
    EXPECT_TRUE(state->SelectedBricks().empty());
    EXPECT_EQ(recorder.calls, std::vector<std::string>{"AddBrick " + std::to_string(placed->id) + " 6  4"});

    // Now a brick of the current group is there: Space picks it.
    EXPECT_EQ(state->PlaceBrick(), nullptr);
    EXPECT_EQ(game->bricks.size(), 2u);
    EXPECT_EQ(state->SelectedBricks(), std::vector<Brick*>{placed});

    // One undo takes back the pick's selection, the next the placed brick
    // (neither deselect changed anything); the rest the cursor's turn.
    const std::size_t steps = state->m_history.DoneCount();
    ASSERT_TRUE(state->Undo());
    EXPECT_TRUE(state->SelectedBricks().empty());
    EXPECT_EQ(game->bricks.size(), 2u);
    recorder.calls.clear();
    const int placedId = placed->id;
    ASSERT_TRUE(state->Undo());
    EXPECT_EQ(state->m_history.DoneCount(), steps - 2);
    EXPECT_EQ(game->bricks, std::list<Brick*>{elsewhere});
    EXPECT_EQ(recorder.calls, std::vector<std::string>{"RemoveBrick " + std::to_string(placedId)});
    EXPECT_TRUE(state->SelectedBricks().empty());
    while (state->Undo()) {
    }
    EXPECT_EQ(game->bricks, std::list<Brick*>{elsewhere});
    ExpectSameMatrix(state->m_cursorTransform.GetMatrix(), Matrix4(), 0.0f);
}

// Every Undo after placing takes back something the designer sees: four
// bricks placed, from an empty or a full selection, go one by one.
TEST_F(Selection, EachUndoAfterPlacingTakesBackOneBrick)
{
    for (const bool selectedFirst : {false, true}) {
        SCOPED_TRACE(selectedFirst ? "a brick selected first" : "nothing selected");
        OpenEmptyLevel();
        Brick* first = Add(kPlain, Vector3(-10.0f, 0.0f, 0.0f), 1);
        ASSERT_NE(first, nullptr);
        if (selectedFirst) {
            ASSERT_TRUE(PickAt(first->GetPosition()));
        }
        const std::size_t steps = state->m_history.DoneCount();
        state->m_paletteType = kPlain;
        for (int n = 0; n < 4; ++n) {
            state->m_cursor = Vector3(3.0f * float(n), 0.0f, 0.0f);
            ASSERT_NE(state->PlaceBrick(), nullptr);
        }
        ASSERT_EQ(game->bricks.size(), 5u);
        for (std::size_t left = 4; left > 0; --left) {
            ASSERT_TRUE(state->Undo());
            EXPECT_EQ(game->bricks.size(), left);
        }
        // The first placement's deselect emptied a selection: its Undo
        // brings the selection back.
        EXPECT_EQ(state->m_history.DoneCount(), steps + (selectedFirst ? 1u : 0u));
        if (selectedFirst) {
            ASSERT_TRUE(state->Undo());
            EXPECT_EQ(state->SelectedBricks(), std::vector<Brick*>{first});
        }
    }
}

TEST_F(Selection, PlacementWithAFullBrickPoolPlacesNothing)
{
    OpenEmptyLevel();
    state->m_paletteType = kPlain;
    const std::vector<Brick*> fillers = FillPool();
    const std::size_t count = game->bricks.size();
    state->m_cursor = Vector3(30.0f, 40.0f, 0.0f);
    const std::size_t steps = state->m_history.DoneCount();
    EXPECT_EQ(state->PlaceBrick(), nullptr);
    EXPECT_EQ(game->bricks.size(), count);
    EXPECT_EQ(log.Lines().back(), "Brick::Create : No free brick left in the pool");
    // Neither the pick's deselect, with nothing selected, nor the failed
    // placement leaves a step that an undo would spend on nothing.
    EXPECT_EQ(state->m_history.DoneCount(), steps);
    // With room again the same Space places.
    game->RemoveBrick(fillers.front()->id);
    Brick* placed = state->PlaceBrick();
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(game->bricks.back(), placed);
}

// Type ids and groups from a file that the description does not have open
// and edit without harm: the bricks play as the default type, and copies,
// deletes and their undo keep the ids the file gave.
TEST_F(Selection, BricksWithUnknownTypesAndGroupsFromAFileArePickedCopiedAndRestored)
{
    testing_support::WriteWholeFile(
        work / "data/levels/odd.lvl",
        "<xml>\n<level>\n<bricks>\n"
        "<brick type=99 x=0 y=0 z=0 r00=1 r11=1 r22=1 group=1 dropitem=\"NoSuchPower\" explode=1 />\n"
        "<brick type=-3 x=3 y=0 z=0 r00=1 r11=1 r22=1 group=1 />\n"
        "<brick type=2 x=6 y=0 z=0 r00=1 r11=1 r22=1 group=15 />\n"
        "</bricks>\n</level>\n</xml>\n");
    Open("data/levels/odd.lvl");
    ASSERT_EQ(game->bricks.size(), 3u);
    const std::string level = Saved();
    const std::vector<BrickSnapshot> bricks = Bricks();

    ASSERT_TRUE(PickAt(Vector3(1.04f, 0.0f, 0.0f)));
    ASSERT_EQ(state->SelectedBricks().size(), 1u);
    EXPECT_EQ(state->SelectedBricks().front()->typeId, 99);
    ASSERT_TRUE(state->SelectAll());
    ASSERT_EQ(state->SelectedBricks().size(), 2u);

    ASSERT_TRUE(state->Execute(std::make_unique<CopyCommand>(state->m_selection, state.get(), 1)));
    EXPECT_EQ(game->bricks.back()->typeId, -3);
    ASSERT_TRUE(state->Execute(std::make_unique<DeleteCommand>(state->m_selection, state.get())));
    ASSERT_TRUE(state->Execute(std::make_unique<TransformCommand>(state->m_selection, state.get(),
                                                                  Vector3(1.0f, 0.0f, 0.0f), Vector3(), false)));
    state->m_currentGroup = 0;
    ASSERT_TRUE(state->SelectAll()) << "the brick of group 15 plays in group 0";
    ASSERT_TRUE(state->Execute(std::make_unique<DeleteCommand>(state->m_selection, state.get())));
    while (state->Undo()) {
    }
    EXPECT_EQ(Saved(), level);
    ExpectSameBricks(Bricks(), bricks);
}

} // namespace
