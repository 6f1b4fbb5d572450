// The level editor's keys and mouse: the cursor and its box, moving with
// Ctrl, mirroring and the other selection keys, the palette, the mode keys,
// and the visuals that follow each edit.
#include "QalEditFixture.h"

namespace {

// The cursor keys: a tap of an arrow acts on its press and its release, a
// held arrow repeats, Page Up and Down act on the press only; Shift spans a
// box between anchor and cursor, drawn while they differ and selecting on
// its release.
TEST_F(QalEditTest, CursorKeysAndTheShiftBoxSelectTheCurrentGroup)
{
    OpenEditor("data/levels/level04.lvl");
    CursorToOrigin();
    Vector3& cursor = editor->State().m_cursor;
    Tap(SDL_SCANCODE_UP);
    EXPECT_TRUE(Near(cursor, Vector3(0, 0, -2)));
    FakeInputDevices::Key(devices, SDL_SCANCODE_UP, true);
    Frame(0.02f);
    Frame(0.23f);
    FakeInputDevices::Key(devices, SDL_SCANCODE_UP, false);
    Frame(0.02f);
    EXPECT_TRUE(Near(cursor, Vector3(0, 0, -5)));
    Tap(SDL_SCANCODE_PAGEUP);
    EXPECT_TRUE(Near(cursor, Vector3(0, 1, -5)));
    Tap(SDL_SCANCODE_PAGEDOWN);
    Tap(SDL_SCANCODE_DOWN);
    Tap(SDL_SCANCODE_DOWN);
    Tap(SDL_SCANCODE_DOWN);
    EXPECT_TRUE(Near(cursor, Vector3(0, 0, 1)));
    Tap(SDL_SCANCODE_UP);
    Tap(SDL_SCANCODE_LEFT);
    ASSERT_TRUE(Near(cursor, Vector3(-2, 0, -1)));
    // Without Shift the anchor follows: no box is drawn (the grid and the
    // origin mark are 42 lines).
    EXPECT_EQ(lines.size(), 42u);

    Brick* inside = Add(kPlain, Vector3(3, 0, -1), 1);
    Brick* otherGroup = Add(kPlain, Vector3(4, 0, -1), 2);
    Brick* outside = Add(kPlain, Vector3(12, 0, -1), 1);
    ASSERT_TRUE(inside && otherGroup && outside);
    FakeInputDevices::Key(devices, SDL_SCANCODE_LSHIFT, true);
    Frame(0.02f);
    for (int i = 0; i < 3; ++i) {
        FakeInputDevices::Key(devices, SDL_SCANCODE_RIGHT, true);
        Frame(0.02f);
        FakeInputDevices::Key(devices, SDL_SCANCODE_RIGHT, false);
        Frame(0.02f);
    }
    EXPECT_TRUE(Near(cursor, Vector3(4, 0, -1)));
    EXPECT_EQ(lines.size(), 42u + 12u);
    FakeInputDevices::Key(devices, SDL_SCANCODE_LSHIFT, false);
    Frame(0.02f);
    EXPECT_EQ(Selected(), std::vector<Brick*>{inside});
    // The box is gone; the selection is marked with its collision lines.
    EXPECT_TRUE(Near(editor->State().m_anchor, cursor, 0.0f));
    EXPECT_GT(lines.size(), 42u);
}

// Ctrl and a mouse move drag the selection by the cursor's travel from the
// anchor; frames that would move it by nothing leave no undo step.
TEST_F(QalEditTest, CtrlWithTheMouseMovesTheSelectionByTheCursorsTravelOnly)
{
    OpenEditor("data/levels/level04.lvl");
    CursorToOrigin();
    Brick* brick = Add(kPlain, Vector3(0, 0, 0), 1);
    Tap(SDL_SCANCODE_SPACE); // a pick at the cursor
    ASSERT_EQ(Selected(), std::vector<Brick*>{brick});
    const std::size_t done = editor->State().m_history.DoneCount();

    FakeInputDevices::Key(devices, SDL_SCANCODE_LCTRL, true);
    for (int i = 0; i < 4; ++i) {
        devices.cursor = Vector2(0.1f + 0.01f * float(i + 1), 0.1f);
        Frame(0.02f);
    }
    EXPECT_EQ(editor->State().m_history.DoneCount(), done);
    FakeInputDevices::Key(devices, SDL_SCANCODE_LCTRL, false);

    // Shift fixes the anchor; the cursor goes 2 right; Ctrl with a mouse
    // move then takes the brick along.
    FakeInputDevices::Key(devices, SDL_SCANCODE_LSHIFT, true);
    Frame(0.02f);
    FakeInputDevices::Key(devices, SDL_SCANCODE_RIGHT, true);
    Frame(0.02f);
    FakeInputDevices::Key(devices, SDL_SCANCODE_RIGHT, false);
    Frame(0.02f);
    FakeInputDevices::Key(devices, SDL_SCANCODE_LCTRL, true);
    devices.cursor = Vector2(0.3f, 0.1f);
    Frame(0.02f);
    devices.cursor = Vector2(0.35f, 0.1f);
    Frame(0.02f);
    EXPECT_TRUE(Near(brick->GetPosition(), Vector3(2, 0, 0)));
    EXPECT_EQ(editor->State().m_history.DoneCount(), done + 1);
    FakeInputDevices::Key(devices, SDL_SCANCODE_LCTRL, false);
    // Letting Shift go selects the box, which holds the selected brick
    // alone: no step, and the next Undo takes back the move.
    FakeInputDevices::Key(devices, SDL_SCANCODE_LSHIFT, false);
    Frame(0.02f);
    EXPECT_EQ(Selected(), std::vector<Brick*>{brick});
    EXPECT_EQ(editor->State().m_history.DoneCount(), done + 1);
    Tap(SDL_SCANCODE_Z, SDL_SCANCODE_LCTRL);
    EXPECT_TRUE(Near(brick->GetPosition(), Vector3(0, 0, 0)));
}

// Mirror copies, drop items, the explosion and Scramble on a selection.
TEST_F(QalEditTest, MirrorKeysDropItemsExplosionAndScrambleActOnTheSelection)
{
    OpenEditor("data/levels/level04.lvl");
    Add(kPlain, Vector3(3, 2, 1), 1);
    Add(kOrb, Vector3(-5, 7, 2), 1);
    Tap(SDL_SCANCODE_A, SDL_SCANCODE_LCTRL);
    ASSERT_EQ(Selected().size(), 2u);

    struct Mirror {
        SDL_Scancode key;
        Vector3 first;
    };
    for (const Mirror& mirror : {Mirror{SDL_SCANCODE_M, Vector3(-3, 2, 1)}, Mirror{SDL_SCANCODE_H, Vector3(-3, -2, 1)},
                                 Mirror{SDL_SCANCODE_D, Vector3(-3, -2, -1)}}) {
        Tap(mirror.key, SDL_SCANCODE_LCTRL);
        ASSERT_EQ(Selected().size(), 2u);
        EXPECT_TRUE(Near(Selected()[0]->GetPosition(), mirror.first));
    }
    EXPECT_EQ(game->bricks.size(), 8u);
    ExpectOneVisualPerBrick();

    Click("ExtraLife");
    for (const Brick* brick : Selected())
        EXPECT_EQ(brick->dropItem.Std(), "ExtraLife");
    Click("None");
    for (const Brick* brick : Selected())
        EXPECT_EQ(brick->dropItem.Std(), "");
    Click("editor.buttons.SetExplosion");
    for (const Brick* brick : Selected())
        EXPECT_EQ(brick->explosionRadius, 8.0f);
    Click("editor.buttons.RemoveExplosion");
    for (const Brick* brick : Selected())
        EXPECT_EQ(brick->explosionRadius, 0.0f);

    const std::vector<Vector3> before = Positions(Selected());
    const std::size_t done = editor->State().m_history.DoneCount();
    Click("editor.buttons.Scramble");
    const std::vector<Vector3> after = Positions(Selected());
    for (std::size_t i = 0; i < after.size(); ++i) {
        EXPECT_TRUE(Near(after[i], before[i], 0.025f));
        EXPECT_FALSE(Near(after[i], before[i], 0.0f));
        ExpectSameMatrix(Selected()[i]->initial, Selected()[i]->GetMatrix(), 0.0f);
    }
    EXPECT_EQ(editor->State().m_history.DoneCount(), done);
}

// The palette finds a type by its index, not by its entry's name: a type
// renamed after the palette was built is still chosen, a type named like a
// button does not press it, and leaving the brick-type view shows the
// current names.
TEST_F(QalEditTest, ThePaletteChoosesTypesByIndexAndIsBuiltAgainAfterTheBrickTypeView)
{
    Open("data/levels/level04.lvl");
    game->description.brickTypes[kCube].name = "buttons.Save";
    game->Reset();
    CreateEditor();
    std::vector<std::string> shown;
    for (Widget* entry : editor->GetPalette()->GetContent().GetChildren())
        shown.push_back(static_cast<TextWidget*>(entry)->text.Std());
    EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()));
    EXPECT_EQ(shown.size(), game->description.brickTypes.size());

    Click("editor.orb");
    EXPECT_EQ(editor->State().m_paletteType, kOrb);
    const auto levelFile = work / "data/levels/level04.lvl";
    std::filesystem::remove(levelFile);
    // The entry of the type named like the Save button chooses the type.
    Widget* entry = nullptr;
    for (Widget* e : editor->GetPalette()->GetContent().GetChildren())
        if (e->tag == kCube)
            entry = e;
    ASSERT_NE(entry, nullptr);
    editor->GetPalette()->SetScroll(1.0f);
    Frame();
    ASSERT_TRUE(ShownMiddle(*entry, kScreenW, kScreenH, devices.cursor));
    FakeInputDevices::Button(devices, true);
    Frame();
    FakeInputDevices::Button(devices, false);
    Frame();
    Frame();
    EXPECT_EQ(editor->State().m_paletteType, kCube);
    EXPECT_FALSE(std::filesystem::exists(levelFile));

    // Renamed meanwhile: the old entry still gives its type; after the
    // brick-type view the palette shows the new name.
    game->description.brickTypes[kOrb].name = "Sphere";
    Click("editor.orb");
    EXPECT_EQ(editor->State().m_paletteType, kOrb);
    EXPECT_EQ(editor->GetPalette()->GetSelected(), Find("editor.orb"));
    // The click enters the brick-type view in the frame after its
    // delivery; a view that answers "k" at once is left in that frame.
    Click("editor.buttons.Bricks");
    // The brick-type view ends its turn on Escape (or at once).
    if (editor->GetMode() == QalEdit::kBrickTypes)
        Tap(SDL_SCANCODE_ESCAPE);
    ASSERT_EQ(editor->GetMode(), QalEdit::kBricks);
    Frame();
    EXPECT_EQ(Find("editor.orb"), nullptr);
    ASSERT_NE(Find("editor.Sphere"), nullptr);
    EXPECT_EQ(static_cast<TextWidget*>(Find("editor.Sphere"))->text.Std(), "sphere");
    // The type in hand is still the one marked.
    EXPECT_EQ(editor->State().m_paletteType, kOrb);
    EXPECT_EQ(editor->GetPalette()->GetSelected(), Find("editor.Sphere"));
}

// The mode keys hand input and drawing to a sub-view until it answers "k";
// Escape in mode 0 gives the menu the input, and nothing is drawn under it.
TEST_F(QalEditTest, ModeKeysHandOverToTheSubViewsAndEscapeLeavesTheInputToTheMenu)
{
    OpenEditor("data/levels/level02.lvl");
    FakeInputDevices::Key(devices, SDL_SCANCODE_Y, true);
    Frame(0.02f);
    FakeInputDevices::Key(devices, SDL_SCANCODE_Y, false);
    Frame(0.02f);
    ASSERT_EQ(editor->GetMode(), QalEdit::kAnimation);
    // Its Escape ends its turn; the editor keeps its state.
    FakeInputDevices::Key(devices, SDL_SCANCODE_ESCAPE, true);
    Frame(0.02f);
    FakeInputDevices::Key(devices, SDL_SCANCODE_ESCAPE, false);
    const unsigned char answer = Frame(0.02f);
    EXPECT_NE(answer, AnimationView::kLeave);
    EXPECT_EQ(editor->GetMode(), QalEdit::kBricks);
    EXPECT_EQ(editor->Get(), 7);

    // T goes to the text view, which ends its turn on Escape (or at once).
    FakeInputDevices::Key(devices, SDL_SCANCODE_T, true);
    Frame(0.02f);
    FakeInputDevices::Key(devices, SDL_SCANCODE_T, false);
    Frame(0.02f);
    EXPECT_EQ(editor->GetMode(), QalEdit::kTexts);
    Frame(0.02f);
    if (editor->GetMode() == QalEdit::kTexts)
        Tap(SDL_SCANCODE_ESCAPE);
    EXPECT_EQ(editor->GetMode(), QalEdit::kBricks);
    EXPECT_EQ(editor->Get(), 7);

    Tap(SDL_SCANCODE_ESCAPE);
    EXPECT_EQ(editor->Get(), 1);
    EXPECT_TRUE(preRenders.empty());
    EXPECT_TRUE(lines.empty());
    // Under the menu the editor's keys do nothing.
    const Vector3 cursor = editor->State().m_cursor;
    Tap(SDL_SCANCODE_UP);
    EXPECT_TRUE(Near(editor->State().m_cursor, cursor));
    // The menu closes on an Escape let go, and the application view gives
    // the editor its input again in that frame: the Escape was the menu's
    // and does not bring it back.
    FakeInputDevices::Key(devices, SDL_SCANCODE_ESCAPE, true);
    Frame(0.02f);
    FakeInputDevices::Key(devices, SDL_SCANCODE_ESCAPE, false);
    editor->Set(7);
    Frame(0.02f);
    EXPECT_EQ(editor->Get(), 7);
    Tap(SDL_SCANCODE_UP);
    EXPECT_TRUE(Near(editor->State().m_cursor, cursor + Vector3(0, 0, -2)));
    EXPECT_FALSE(preRenders.empty());
}

// Undo after copy, delete and undo reaches the bricks that came back, and
// the visuals follow the Game through every step without a visual deleted
// twice.
TEST_F(QalEditTest, VisualsFollowCopyDeleteAndTheirUndosBrickForBrick)
{
    OpenEditor("data/levels/level02.lvl");
    Tap(SDL_SCANCODE_A, SDL_SCANCODE_LCTRL);
    const std::vector<Vector3> group = Positions(Selected());
    Tap(SDL_SCANCODE_C, SDL_SCANCODE_LCTRL);
    Tap(SDL_SCANCODE_DELETE);
    EXPECT_EQ(game->bricks.size(), 22u);
    ExpectOneVisualPerBrick();
    Tap(SDL_SCANCODE_Z, SDL_SCANCODE_LCTRL);
    EXPECT_EQ(game->bricks.size(), 29u);
    ExpectOneVisualPerBrick();
    Tap(SDL_SCANCODE_Z, SDL_SCANCODE_LCTRL);
    EXPECT_EQ(game->bricks.size(), 22u);
    ExpectOneVisualPerBrick();
    EXPECT_EQ(Positions(Selected()), group);
    // A RemoveBrick for an id no brick has is ignored by the editor.
    game->RemoveBrick(2047);
    ExpectOneVisualPerBrick();
}

} // namespace
