// The level editor driven as the application view drives it: a scripted
// keyboard and mouse through the input state, the editor's input and
// drawing, and the GUI drawing that delivers the panel's clicks, on a real
// Game of the shipped data without a window.
#include "EditorFixture.h"
#include "GuiDriving.h"
#include "core/PackageList.h"
#include "core/ZipWriter.h"
#include "editor/AnimationView.h"
#include "editor/QalEdit.h"
#include "scene/SceneNode.h"
#include "game/PowerUpFactory.h"
#include "gui/Button.h"
#include "gui/FakeInputDevices.h"
#include "gui/GridWidget.h"
#include "gui/InputState.h"
#include "gui/ListWidget.h"
#include "gui/ScrollList.h"
#include "gui/TextWidget.h"
#include "render/OGL.h"
#include "render/RenderList.h"
#include "render/Sprite.h"
#include "sound/SoundDevice.h"
#include "sound/StreamSource.h"
#include "view/visuals/BrickVisual.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>
#include <functional>
#include <iterator>

namespace {

constexpr int kScreenW = 800;
constexpr int kScreenH = 600;

class QalEditTest : public EditorFixture {
protected:
    QalEditTest() : input(std::make_unique<FakeInputDevices>(devices))
    {
        rnd::OGL::GetInstance().SetViewport(kScreenW, kScreenH);
        input.SetAbsoluteMode(true);
        devices.cursor = Vector2(0.1f, 0.1f);
    }
    ~QalEditTest() override { Close(); }

    void Close()
    {
        // The application view detaches the editor before it deletes it.
        if (editor && game)
            game->DetachListener(editor.get());
        editor.reset();
    }

    // Opens the editor on the level as the application view does: the game
    // is reset, the editor made and attached (which sends InitLevel).
    void OpenEditor(const std::string& level)
    {
        Close();
        Open(level);
        ASSERT_NE(game, nullptr);
        game->Reset();
        CreateEditor();
    }
    void CreateEditor()
    {
        GuiDrawerMaker maker;
        maker.create = [](WindowStack* windows) -> std::unique_ptr<QalGuiDrawerBase> {
            return std::make_unique<WalkingDrawer>(windows);
        };
        maker.cursor = [this](QalGuiDrawerBase&) { return &pointer; };
        editor = QalEdit::Create(game.get(), game.get(), maker);
        ASSERT_NE(editor, nullptr) << Log();
        ASSERT_LT(game->AttachListener(editor.get()), GAME_MAX_PLAYERS);
        editor->Set(7);
        Frame();
    }

    std::string Log() const
    {
        std::string text;
        for (const std::string& line : log.Lines())
            text += line + "\n";
        return text;
    }

    // One frame: the input, the editor's input and drawing, then the GUI
    // drawing that the render list's execution runs, which delivers the
    // clicks.
    unsigned char Frame(float dt = 0.25f, unsigned char mask = 7)
    {
        input.Update(dt);
        const unsigned char answer = editor->HandleInput(mask, input);
        RenderList list;
        editor->Draw(dt, list);
        lines = list.DebugLinesRecorded();
        spheres = list.DebugSpheres();
        preRenders = list.PreRenders();
        drawerQueued = editor->GetDrawer() &&
                       std::find(preRenders.begin(), preRenders.end(), editor->GetDrawer()) != preRenders.end();
        if (drawerQueued)
            editor->GetDrawer()->DrawWindows(0);
        return answer;
    }

    // The fixture level's bricks lie round the origin: the cases that work
    // there start the brick cursor on it.
    void CursorToOrigin()
    {
        editor->State().m_cursor = editor->State().m_anchor = Vector3();
        Frame();
    }

    Widget* Find(const std::string& name) const
    {
        return editor->GetMainPanel() ? editor->GetMainPanel()->FindByName(name.c_str()) : nullptr;
    }
    // Presses and lets go of the left button over the widget, then lets one
    // more frame run, in which the editor acts on the click.
    void Click(const std::string& name)
    {
        Widget* w = Find(name);
        ASSERT_NE(w, nullptr) << name;
        ASSERT_TRUE(w->IsVisible()) << name;
        ASSERT_TRUE(ShownMiddle(*w, kScreenW, kScreenH, devices.cursor)) << name << " is not shown";
        FakeInputDevices::Button(devices, true);
        Frame();
        FakeInputDevices::Button(devices, false);
        Frame();
        Frame();
    }
    // A short tap, down for one frame and up the next, with the modifier
    // held around it.
    void Tap(SDL_Scancode key, SDL_Scancode modifier = SDL_SCANCODE_UNKNOWN, float dt = 0.02f)
    {
        if (modifier != SDL_SCANCODE_UNKNOWN)
            FakeInputDevices::Key(devices, modifier, true);
        FakeInputDevices::Key(devices, key, true);
        Frame(dt);
        FakeInputDevices::Key(devices, key, false);
        Frame(dt);
        if (modifier != SDL_SCANCODE_UNKNOWN) {
            FakeInputDevices::Key(devices, modifier, false);
            Frame(dt);
        }
    }

    std::vector<Brick*> Selected() const { return editor->State().SelectedBricks(); }
    std::vector<Vector3> Positions(const std::vector<Brick*>& bricks) const
    {
        std::vector<Vector3> at;
        for (const Brick* brick : bricks)
            at.push_back(brick->GetPosition());
        return at;
    }
    std::vector<Vector3> Positions() const
    {
        return Positions(std::vector<Brick*>(game->bricks.begin(), game->bricks.end()));
    }
    // The group buttons that take a click; every one shows.
    std::vector<std::string> ShownGroupButtons() const
    {
        std::vector<std::string> shown;
        for (int n = 0; n < 12; ++n) {
            Widget* button = Find("editor.buttons.Group" + std::to_string(n));
            EXPECT_TRUE(button && button->IsVisible()) << "group " << n;
            if (button && button->IsActive())
                shown.push_back(static_cast<Button*>(button)->caption.Std());
        }
        return shown;
    }
    // Every live brick has one visual of the editor, and no other is left.
    void ExpectOneVisualPerBrick() const
    {
        EXPECT_EQ(editor->GetBrickVisuals().size(), game->bricks.size());
        for (const Brick* brick : game->bricks) {
            BrickVisual* visual = BrickVisual::Table::Get(brick->id);
            const auto& visuals = editor->GetBrickVisuals();
            const auto held = [visual](const auto& each) { return each.get() == visual; };
            EXPECT_NE(std::find_if(visuals.begin(), visuals.end(), held), visuals.end()) << "brick " << brick->id;
        }
    }

    FakeInputDevices::Shared devices;
    InputState input;
    Sprite pointer;
    std::unique_ptr<QalEdit> editor;
    std::vector<RenderList::DebugLine> lines;
    std::vector<RenderList::DebugSphere> spheres;
    std::vector<Renderable*> preRenders;
    bool drawerQueued = false;
};

bool Near(const Vector3& a, const Vector3& b, float tolerance = 1e-5f)
{
    return std::fabs(a.x - b.x) <= tolerance && std::fabs(a.y - b.y) <= tolerance && std::fabs(a.z - b.z) <= tolerance;
}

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
    // Letting Shift go selects the box: a deselect-all and the selection,
    // both undone before the move.
    FakeInputDevices::Key(devices, SDL_SCANCODE_LSHIFT, false);
    Frame(0.02f);
    EXPECT_EQ(editor->State().m_history.DoneCount(), done + 3);
    Tap(SDL_SCANCODE_Z, SDL_SCANCODE_LCTRL);
    Tap(SDL_SCANCODE_Z, SDL_SCANCODE_LCTRL);
    EXPECT_TRUE(Near(brick->GetPosition(), Vector3(2, 0, 0)));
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

// A level file with an unknown brick type, a group out of range, a parent
// loop in its tree and background and music numbers the theme lacks opens,
// draws in every mode and edits without a crash, and adds no theme entry
// for the unknown type.
TEST_F(QalEditTest, ADamagedLevelFileOpensDrawsAndEdits)
{
    namespace fs = std::filesystem;
    fs::copy_file(fs::path(VORLIX_SOURCE_DIR) / "tests/editor/fixtures/damaged.lvl", work / "data/levels/damaged.lvl");
    OpenEditor("data/levels/damaged.lvl");
    ASSERT_EQ(game->bricks.size(), 3u);
    ExpectOneVisualPerBrick();
    const std::size_t themeEntries = editor->GetTheme().bricks.size();
    EXPECT_EQ(editor->GetTheme().FindBrickVisual(99), nullptr);
    EXPECT_EQ(editor->GetMusic(), nullptr);

    Tap(SDL_SCANCODE_A, SDL_SCANCODE_LCTRL);
    EXPECT_EQ(Selected().size(), 2u);
    Tap(SDL_SCANCODE_C, SDL_SCANCODE_LCTRL);
    Tap(SDL_SCANCODE_2);
    Tap(SDL_SCANCODE_DELETE);
    Tap(SDL_SCANCODE_Z, SDL_SCANCODE_LCTRL);
    EXPECT_EQ(game->bricks.size(), 5u);
    ExpectOneVisualPerBrick();
    Tap(SDL_SCANCODE_F12);
    Frame();
    Tap(SDL_SCANCODE_Y);
    EXPECT_EQ(editor->GetMode(), QalEdit::kAnimation);
    Frame();
    Frame();
    Tap(SDL_SCANCODE_ESCAPE);
    EXPECT_EQ(editor->GetMode(), QalEdit::kBricks);
    EXPECT_EQ(editor->GetTheme().bricks.size(), themeEntries);
    EXPECT_EQ(editor->GetTheme().FindBrickVisual(99), nullptr);
}

// Saving says on the panel whether the level was written. The level goes to
// its per-user copy, which the game reads back before the content package
// that ships the level.
TEST_F(QalEditTest, SavingShowsItsResultAndTheGameReadsTheSavedLevelOverThePackage)
{
    const std::string archive = work / "data.content";
    {
        testing_support::ZipWriter zip(archive);
        ASSERT_TRUE(zip.Add("data/levels/level02.lvl", testing_support::ReadWholeFile(work / "data/levels/level02.lvl"),
                            true));
    }
    ASSERT_TRUE(PackageList::Instance().Add(archive.c_str()));
    std::filesystem::remove(work / "data/levels/level02.lvl");
    OpenEditor("data/levels/level02.lvl");
    ASSERT_NE(editor->GetSaveStatus(), nullptr);
    EXPECT_EQ(editor->GetSaveStatus()->text, "");

    // A folder where the file should go: the write fails and says so.
    const std::string copy = user / "Kestrine/Vorlix/data/levels/level02.lvl";
    std::filesystem::create_directories(copy);
    Click("editor.buttons.Save");
    EXPECT_EQ(log.Count("Level::Save : Unable to write data/levels/level02.lvl"), 1) << Log();
    EXPECT_EQ(editor->GetSaveStatus()->text, "Failed");
    std::filesystem::remove(copy);

    const size_t shipped = game->bricks.size();
    ASSERT_NE(Add(kPlain, Vector3(-40.0f, 60.0f, 0.0f), 0), nullptr);
    Click("editor.buttons.Save");
    EXPECT_EQ(editor->GetSaveStatus()->text, "Saved");
    EXPECT_TRUE(std::filesystem::is_regular_file(copy));
    std::unique_ptr<Game> played(Game::Create("data/gamedescription.game", "data/levels/level02.lvl", nullptr));
    PackageList::Instance().Clear();
    ASSERT_NE(played, nullptr);
    EXPECT_EQ(played->bricks.size(), shipped + 1);
}

// The level's music plays looping while the editor is in mode 0; another
// music number switches to its entry on the next frame, and one whose file
// does not open is logged once and leaves the editor silent.
// The theme a game description names comes from the data: the editor reads
// it only when it is a data name, as the playing view does, so a name
// outside the data tree or one of the player's own files is not opened.
TEST_F(QalEditTest, TheThemeNameIsCheckedBeforeTheEditorReadsIt)
{
    namespace fs = std::filesystem;
    // Three entries, where a theme not read keeps its one default entry.
    const std::string theme = "<xml><theme><music><file file=\"a.ogg\" /><file file=\"b.ogg\" />"
                              "<file file=\"c.ogg\" /></music></theme></xml>";
    fs::create_directories(work / "outside");
    std::ofstream(work / "outside/theme.xml") << theme;
    fs::create_directories(work / "data");
    std::ofstream(work / "data/model.xml") << theme;
    for (const char* name : {"data/../outside/theme.xml", "data/model.xml"}) {
        SCOPED_TRACE(name);
        Open("data/levels/level04.lvl");
        game->description.theme = name;
        CreateEditor();
        EXPECT_EQ(editor->GetTheme().music.size(), 1u);
        EXPECT_EQ(log.Count(std::string("QalEdit::QalEdit : Refused file name '") + name + "'"), 1) << Log();
        Close();
    }
}

TEST_F(QalEditTest, TheLevelsMusicFollowsItsNumber)
{
    namespace fs = std::filesystem;
    ASSERT_TRUE(SoundDevice::Get().Open());
    fs::create_directories(work / "data/sound/music");
    fs::create_directories(work / "data/themes/music");
    const fs::path music = fs::path(VORLIX_GENERATED_DATA) / "data/sound/music/omd06_16_22.ogg";
    fs::copy_file(music, work / "data/sound/music/first.ogg");
    fs::copy_file(music, work / "data/sound/music/second.ogg");
    std::ofstream(work / "data/themes/music/theme.xml")
        << "<xml><theme><music><file file=\"data/sound/music/first.ogg\" />"
           "<file file=\"data/sound/music/second.ogg\" /><file file=\"data/sound/music/missing.ogg\" />"
           "</music></theme></xml>";
    Open("data/levels/level04.lvl");
    game->description.theme = "data/themes/music/theme.xml";
    CreateEditor();
    ASSERT_EQ(editor->GetTheme().music.size(), 3u);

    sound::StreamSource* first = editor->GetMusic();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(editor->GetMusicIndex(), 0);
    EXPECT_TRUE(first->IsLooping());
    EXPECT_FALSE(first->IsStopped());

    Click("music.++");
    EXPECT_EQ(game->level.music, 1);
    EXPECT_EQ(editor->GetMusicIndex(), 1);
    ASSERT_NE(editor->GetMusic(), nullptr);
    EXPECT_FALSE(editor->GetMusic()->IsStopped());

    game->level.music = 2;
    for (int i = 0; i < 3; ++i)
        Frame();
    EXPECT_EQ(editor->GetMusic(), nullptr);
    EXPECT_EQ(log.Count("QalGame::InitLevel : Could not load music 'data/sound/music/missing.ogg'"), 1) << Log();
    // The spinner stops at the last entry.
    Click("music.++");
    EXPECT_EQ(game->level.music, 2);
    Close();
    SoundDevice::Get().Close();
}

} // namespace
