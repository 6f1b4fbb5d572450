// The level editor as the application view drives it: opening a level,
// placing, copying, deleting and undoing bricks, the selection and the turns.
#include "QalEditFixture.h"

namespace {

// Opening: the drop-item list logs the 32 power-up names in id order, then
// the level comes in; the group bar shows every group, the current one's
// button marked and out of reach of clicks.
TEST_F(QalEditTest, OpensWithThePowerUpLinesThenTheLevelAndMarksTheCurrentGroupsButton)
{
    OpenEditor("data/levels/level02.lvl");
    std::vector<std::string> expected;
    for (int id = 0; id < 32; ++id)
        expected.push_back(std::string("PowerUp : ") + PowerUpFactory::GetPowerName(id));
    expected.push_back("QalEdit::InitLevel : data/levels/level02.lvl");
    expected.push_back("QalEdit::InitLevel : Done");
    std::vector<std::string> seen;
    for (const std::string& line : log.Lines())
        if (line.rfind("PowerUp : ", 0) == 0 || line.rfind("QalEdit::InitLevel", 0) == 0)
            seen.push_back(line);
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(expected.front(), "PowerUp : Random");
    EXPECT_EQ(expected[31], "PowerUp : Random power");

    EXPECT_EQ(editor->GetCurrentGroup(), 1);
    EXPECT_EQ(ShownGroupButtons(), (std::vector<std::string>{"F12", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9",
                                                              "F10", "F11"}));
    ExpectOneVisualPerBrick();
    EXPECT_EQ(game->bricks.size(), 22u);
    // The drop-item list waits for a selection.
    EXPECT_FALSE(editor->GetDropItemList()->IsVisible());
    EXPECT_TRUE(drawerQueued);

    // F12 makes group 0 current, F3 group 3, a click on a group button its group.
    Tap(SDL_SCANCODE_F12);
    EXPECT_EQ(editor->GetCurrentGroup(), 0);
    EXPECT_EQ(ShownGroupButtons().front(), "F1");
    EXPECT_EQ(ShownGroupButtons().size(), 11u);
    Tap(SDL_SCANCODE_F3);
    EXPECT_EQ(editor->GetCurrentGroup(), 3);
    Click("editor.buttons.Group7");
    EXPECT_EQ(editor->GetCurrentGroup(), 7);
    EXPECT_EQ(ShownGroupButtons(), (std::vector<std::string>{"F12", "F1", "F2", "F3", "F4", "F5", "F6", "F8", "F9",
                                                              "F10", "F11"}));
    // Each function key chooses the group whose button bears its name.
    for (int n = 1; n <= 12; ++n) {
        SCOPED_TRACE(n);
        Tap(SDL_Scancode(SDL_SCANCODE_F1 + n - 1));
        const Widget* chosen = Find("editor.buttons.Group" + std::to_string(editor->GetCurrentGroup()));
        ASSERT_NE(chosen, nullptr);
        EXPECT_EQ(static_cast<const Button*>(chosen)->caption.Std(), "F" + std::to_string(n));
    }
}

// The drop-item list shows the names players know the power-ups by: the
// bonus help's name for each power-up it shows (by its item model), and no
// internal name at all; a click still drops the power-up by its own name.
TEST_F(QalEditTest, TheDropItemListShowsThePlayersNamesOfThePowerUps)
{
    OpenEditor("data/levels/level02.lvl");
    std::vector<std::string> shown;
    for (Widget* entry : editor->GetDropItemList()->GetContent().GetChildren())
        shown.push_back(static_cast<TextWidget*>(entry)->text.Std());
    ASSERT_EQ(shown.size(), 33u);
    EXPECT_EQ(shown.front(), "None");
    // No run-together words ("PadNormalBallSpawner").
    for (const std::string& entry : shown)
        for (size_t i = 1; i < entry.size(); ++i)
            EXPECT_FALSE(std::islower((unsigned char)entry[i - 1]) && std::isupper((unsigned char)entry[i])) << entry;
    EXPECT_EQ(std::count(shown.begin(), shown.end(), "Ball on Pad"), 1);
    EXPECT_EQ(std::count(shown.begin(), shown.end(), "Inverted"), 1);
    // The help's tiles: each names its power-up by the model it turns.
    std::ifstream file(std::string(VORLIX_SOURCE_DIR) + "/data/bonushelp.xml");
    const std::string help((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    int tiles = 0;
    const std::string name = "text1=\"", model = "data/models/items/item_";
    for (size_t at = help.find(name); at != std::string::npos; at = help.find(name, at + 1)) {
        const size_t open = at + name.size();
        const std::string title = help.substr(open, help.find('"', open) - open);
        const size_t file = help.find(model, open);
        ASSERT_NE(file, std::string::npos) << title;
        const int id = std::stoi(help.substr(file + model.size(), 2));
        ASSERT_LT(id, 32);
        EXPECT_EQ(shown[size_t(id) + 1], title) << "id " << id;
        ++tiles;
    }
    EXPECT_GE(tiles, 16) << "the help's tiles were not found";
}

// Every shipped level opens on a group that holds its bricks (an empty one
// on group 1), with all its bricks on the grid and where the game plays
// them: the editor moves the view to the level, not the level to the view.
TEST_F(QalEditTest, AShippedLevelOpensOnItsBricksGroupWithThemOnTheGridInTheirPlaces)
{
    namespace fs = std::filesystem;
    std::vector<std::string> levels;
    for (const fs::directory_entry& entry : fs::directory_iterator(work / "data/levels"))
        if (entry.path().extension() == ".lvl")
            levels.push_back("data/levels/" + entry.path().filename().string());
    std::sort(levels.begin(), levels.end());
    ASSERT_GE(levels.size(), 4u);
    for (const std::string& level : levels) {
        SCOPED_TRACE(level);
        std::unique_ptr<Game> asPlayed(Game::Create("data/gamedescription.game", level.c_str(), nullptr));
        ASSERT_NE(asPlayed, nullptr);
        OpenEditor(level);
        const std::vector<Vector3> at = Positions();
        EXPECT_EQ(at, Positions(std::vector<Brick*>(asPlayed->bricks.begin(), asPlayed->bricks.end())));
        const int group = editor->GetCurrentGroup();
        if (game->bricks.empty()) {
            EXPECT_EQ(group, 1);
            continue;
        }
        EXPECT_TRUE(std::any_of(game->bricks.begin(), game->bricks.end(),
                                [group](const Brick* brick) { return brick->group == group; }));
        // The grid: every line but the two of the origin mark.
        ASSERT_EQ(lines.size(), 42u);
        Vector3 low(1e9f, 1e9f, 0.0f), high(-1e9f, -1e9f, 0.0f);
        for (std::size_t i = 2; i < lines.size(); ++i)
            for (const Vector3& end : {lines[i].ray.origin, lines[i].ray.origin + lines[i].ray.delta}) {
                low = Vector3(std::min(low.x, end.x), std::min(low.y, end.y), 0.0f);
                high = Vector3(std::max(high.x, end.x), std::max(high.y, end.y), 0.0f);
            }
        for (const Vector3& p : at)
            EXPECT_TRUE(p.x > low.x && p.x < high.x && p.y > low.y && p.y < high.y)
                << "(" << p.x << ", " << p.y << ") off the grid";

        // The brick cursor starts on the grid's middle crossing, with no box
        // spanned.
        const Vector3 cursor = editor->State().m_cursor;
        EXPECT_TRUE(Near(cursor, (low + high) * 0.5f)) << cursor.x << ", " << cursor.y << ", " << cursor.z;
        EXPECT_TRUE(Near(editor->State().m_anchor, cursor, 0.0f));
        // The chosen type's model shows there; a brick placed there joins
        // the group shown and is drawn with it.
        Click("editor.plain");
        ASSERT_NE(editor->GetCursorModel(), nullptr);
        const Matrix4& model = editor->GetCursorModel()->GetMatrix();
        EXPECT_TRUE(Near(Vector3(model.m[12], model.m[13], model.m[14]), cursor));
        const std::size_t before = game->bricks.size();
        Tap(SDL_SCANCODE_SPACE);
        ASSERT_EQ(game->bricks.size(), before + 1);
        const Brick* placed = game->bricks.back();
        EXPECT_TRUE(Near(placed->GetPosition(), cursor));
        EXPECT_EQ(placed->group, group);
        EXPECT_EQ(editor->GetBrickVisuals().size(), game->bricks.size());
    }
}

// The game stands paused under the editor even with a pause toggle still
// waiting in it, which would otherwise unpause it on the next update.
TEST_F(QalEditTest, TheGameUnderTheEditorStaysPausedWhateverTheToggleWaitingInIt)
{
    for (bool pausedBefore : {false, true}) {
        SCOPED_TRACE(pausedBefore ? "paused before" : "running before");
        Close();
        Open("data/levels/level02.lvl");
        game->paused = pausedBefore;
        game->SetInputFlags(GAME_INPUT_PAUSE);
        CreateEditor();
        EXPECT_TRUE(game->paused);
        for (int i = 0; i < 3; ++i)
            game->Update(0.1f);
        EXPECT_TRUE(game->paused);
        EXPECT_EQ(game->levelTime, 0.0f);
    }
}

// A level half played before the editor opens on it is read again, so that
// the bricks destroyed in play are back and are saved with it.
TEST_F(QalEditTest, AHalfPlayedLevelIsReadAgainWithEveryBrick)
{
    Open("data/levels/level02.lvl");
    const std::size_t inFile = game->bricks.size();
    for (int i = 0; i < 5; ++i)
        game->RemoveBrick(game->bricks.front()->id);
    game->levelTime = 12.0f;
    game->Reset();
    CreateEditor();
    EXPECT_EQ(game->bricks.size(), inFile);
    ExpectOneVisualPerBrick();
    Click("editor.buttons.Save");
    Level reread;
    ASSERT_TRUE(reread.LoadFromFile("data/levels/level02.lvl"));
    EXPECT_EQ(reread.brickRecords.size(), inFile);
}

// Place, copy, undo, delete, undo and save, with the keys and buttons, on an
// empty level: every step leaves the bricks, the selection and the drop-item
// list as the table says, and the saved level is the fixture.
TEST_F(QalEditTest, PlaceCopyUndoDeleteUndoAndSaveEndInTheFixtureLevel)
{
    OpenEditor("data/levels/level04.lvl");
    CursorToOrigin();
    Click("editor.plain");
    EXPECT_EQ(editor->State().m_paletteType, kPlain);
    ASSERT_NE(editor->GetCursorModel(), nullptr);

    const std::vector<Vector3> placed = {Vector3(0, 0, 0), Vector3(2, 0, 0), Vector3(4, 0, 0)};
    std::vector<Brick*> sources;
    struct Step {
        const char* name;
        std::function<void()> act;
        std::size_t bricks;
        // The selected bricks' positions, in selection order.
        std::vector<Vector3> selected;
        bool dropItemsShown;
    };
    const std::vector<Step> steps = {
        {"Space places a brick at the cursor, unselected", [&] { Tap(SDL_SCANCODE_SPACE); }, 1, {}, false},
        {"Right moves the cursor by 2 (press and release), Space places",
         [&] {
             Tap(SDL_SCANCODE_RIGHT);
             Tap(SDL_SCANCODE_SPACE);
         },
         2, {}, false},
        {"again",
         [&] {
             Tap(SDL_SCANCODE_RIGHT);
             Tap(SDL_SCANCODE_SPACE);
         },
         3, {}, false},
        {"Ctrl+A selects the group",
         [&] {
             Tap(SDL_SCANCODE_A, SDL_SCANCODE_LCTRL);
             sources = Selected();
         },
         3, placed, true},
        {"a drop item and the explosion for the selection",
         [&] {
             Click("ExtraLife");
             Click("editor.buttons.SetExplosion");
         },
         3, placed, true},
        {"Ctrl+C copies onto the sources and selects the copies", [&] { Tap(SDL_SCANCODE_C, SDL_SCANCODE_LCTRL); },
         6, placed, true},
        {"Ctrl+Z takes the copies away and selects the sources", [&] { Tap(SDL_SCANCODE_Z, SDL_SCANCODE_LCTRL); }, 3,
         placed, true},
        {"Delete", [&] { Tap(SDL_SCANCODE_DELETE); }, 0, {}, false},
        {"Ctrl+Z brings them back, selected", [&] { Tap(SDL_SCANCODE_Z, SDL_SCANCODE_LCTRL); }, 3, placed, true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.act();
        EXPECT_EQ(game->bricks.size(), step.bricks);
        const std::vector<Vector3> selected = Positions(Selected());
        ASSERT_EQ(selected.size(), step.selected.size());
        for (std::size_t i = 0; i < selected.size(); ++i)
            EXPECT_TRUE(Near(selected[i], step.selected[i])) << i;
        EXPECT_EQ(editor->GetDropItemList()->IsVisible(), step.dropItemsShown);
        ExpectOneVisualPerBrick();
    }
    // Copies went to the sources' places, so the copy step selected copies.
    for (const Brick* brick : game->bricks) {
        EXPECT_EQ(brick->typeId, kPlain);
        EXPECT_EQ(brick->group, 1);
        EXPECT_EQ(brick->dropItem.Std(), "ExtraLife");
        EXPECT_EQ(brick->explosionRadius, 8.0f);
    }

    Click("editor.buttons.Save");
    const std::string saved = testing_support::ReadWholeFile(user / "Kestrine/Vorlix/data/levels/level04.lvl");
    const std::string fixture =
        testing_support::ReadWholeFile(std::string(VORLIX_SOURCE_DIR) + "/tests/editor/fixtures/three-placed.lvl");
    EXPECT_EQ(saved, fixture);
}

// The panel's clicks take effect at the start of the next input, not while
// the GUI delivers them: the visuals an undo removes are still there when
// the drawing that delivered the click goes on.
TEST_F(QalEditTest, APanelClickActsOnTheNextInputAfterTheDrawingThatDeliveredIt)
{
    OpenEditor("data/levels/level02.lvl");
    Tap(SDL_SCANCODE_A, SDL_SCANCODE_LCTRL);
    ASSERT_EQ(Selected().size(), 7u);
    Tap(SDL_SCANCODE_C, SDL_SCANCODE_LCTRL);
    ASSERT_EQ(game->bricks.size(), 29u);
    const std::size_t visuals = editor->GetBrickVisuals().size();

    Widget* undo = Find("editor.buttons.Undo");
    ASSERT_TRUE(ShownMiddle(*undo, kScreenW, kScreenH, devices.cursor));
    FakeInputDevices::Button(devices, true);
    Frame();
    FakeInputDevices::Button(devices, false);
    Frame(); // the click is delivered at the end of this frame's drawing
    EXPECT_EQ(editor->GetBrickVisuals().size(), visuals);
    EXPECT_EQ(game->bricks.size(), 29u);
    Frame();
    EXPECT_EQ(game->bricks.size(), 22u);
    ExpectOneVisualPerBrick();
}

// A selection holds only bricks the designer sees: a group change drops
// those of the group left, an undo that gives back bricks of another group
// does not select them, and Delete then removes nothing.
TEST_F(QalEditTest, TheSelectionHoldsOnlyBricksOfTheGroupShown)
{
    struct Case {
        const char* name;
        // Done in group 1 with the group selected, before the change to group 0.
        std::function<void()> act;
        // What the undo in group 0 leaves.
        std::size_t bricks;
    };
    const Case cases[] = {
        {"the group change alone", [] {}, 22},
        {"a delete undone after the change", [&] { Tap(SDL_SCANCODE_DELETE); }, 22},
        {"a copy undone after the change", [&] { Tap(SDL_SCANCODE_C, SDL_SCANCODE_LCTRL); }, 22},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OpenEditor("data/levels/level02.lvl");
        ASSERT_EQ(editor->GetCurrentGroup(), 1);
        Tap(SDL_SCANCODE_A, SDL_SCANCODE_LCTRL);
        ASSERT_EQ(Selected().size(), 7u);
        c.act();
        Tap(SDL_SCANCODE_F12);
        ASSERT_EQ(editor->GetCurrentGroup(), 0);
        EXPECT_TRUE(Selected().empty());
        Tap(SDL_SCANCODE_Z, SDL_SCANCODE_LCTRL);
        EXPECT_EQ(game->bricks.size(), c.bricks);
        EXPECT_TRUE(Selected().empty());
        EXPECT_FALSE(editor->GetDropItemList()->IsVisible());
        // No selection marks: the grid and the origin mark only.
        EXPECT_EQ(lines.size(), 42u);
        Tap(SDL_SCANCODE_DELETE);
        EXPECT_EQ(game->bricks.size(), c.bricks);
        ExpectOneVisualPerBrick();
    }
}

// The turn keys rotate the selection and the brick cursor about the global
// axes; one undo gives back every rotation and rest placement exactly.
TEST_F(QalEditTest, TurnKeysAndTheirUndoAreExactAndTheStepSetsTheFineTurn)
{
    OpenEditor("data/levels/level02.lvl");
    Tap(SDL_SCANCODE_A, SDL_SCANCODE_LCTRL);
    const std::vector<Brick*> bricks = Selected();
    ASSERT_FALSE(bricks.empty());
    std::vector<Matrix4> before;
    for (const Brick* brick : bricks)
        before.push_back(brick->GetMatrix());

    // The step: keypad - and + run 1, 0.5, 0.5, 1, 2.
    struct StepCase {
        SDL_Scancode key;
        float step;
    };
    for (const StepCase& c : {StepCase{SDL_SCANCODE_KP_MINUS, 0.5f}, StepCase{SDL_SCANCODE_KP_MINUS, 0.5f},
                              StepCase{SDL_SCANCODE_KP_PLUS, 1.0f}, StepCase{SDL_SCANCODE_KP_PLUS, 2.0f}}) {
        Tap(c.key);
        EXPECT_EQ(editor->State().m_step, c.step);
    }

    struct Turn {
        const char* name;
        SDL_Scancode key;
        int axis;
        float angle;
    };
    const Turn turns[] = {
        {"2: a quarter about Y", SDL_SCANCODE_2, 1, 1.570796f},
        {"1: a quarter about X", SDL_SCANCODE_1, 0, 1.570796f},
        {"5 with step 2: a quarter about X", SDL_SCANCODE_5, 0, 1.570796f},
        {"7 with step 2: a quarter about Z", SDL_SCANCODE_7, 2, 1.570796f},
    };
    for (const Turn& turn : turns) {
        SCOPED_TRACE(turn.name);
        const Matrix4 cursorBefore = editor->State().m_cursorTransform.GetMatrix();
        Tap(turn.key);
        ::Transform expected;
        expected.SetMatrix(before[0]);
        if (turn.axis == 0)
            expected.GlobalRotateX(turn.angle);
        else if (turn.axis == 1)
            expected.GlobalRotateY(turn.angle);
        else
            expected.GlobalRotateZ(turn.angle);
        ExpectSameMatrix(bricks[0]->GetMatrix(), expected.GetMatrix(), 1e-6f);
        ExpectSameMatrix(bricks[0]->initial, bricks[0]->GetMatrix(), 0.0f);
        Tap(SDL_SCANCODE_Z, SDL_SCANCODE_LCTRL);
        for (std::size_t i = 0; i < bricks.size(); ++i) {
            ExpectSameMatrix(bricks[i]->GetMatrix(), before[i], 1e-6f);
            ExpectSameMatrix(bricks[i]->initial, before[i], 1e-6f);
        }
        ExpectSameMatrix(editor->State().m_cursorTransform.GetMatrix(), cursorBefore, 1e-6f);
    }

    // With a step of 0.5 key 6 turns by 0.392699 about Y.
    Tap(SDL_SCANCODE_KP_MINUS);
    Tap(SDL_SCANCODE_KP_MINUS);
    ASSERT_EQ(editor->State().m_step, 0.5f);
    Tap(SDL_SCANCODE_6);
    const Matrix4& m = bricks[0]->GetMatrix();
    EXPECT_NEAR(std::atan2(m.m[8], m.m[0]), 0.392699f, 1e-6f);
    // The rotation reset, then its undo, gives the turned rotation back.
    Tap(SDL_SCANCODE_4);
    ExpectSameMatrix(bricks[0]->GetMatrix(), before[0], 1e-6f);
    Tap(SDL_SCANCODE_Z, SDL_SCANCODE_LCTRL);
    EXPECT_NEAR(std::atan2(bricks[0]->GetMatrix().m[8], bricks[0]->GetMatrix().m[0]), 0.392699f, 1e-6f);
}

} // namespace
