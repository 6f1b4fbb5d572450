// The level editor as a player reaches it: the application view with the
// program's own editor over a real model and the shipped data, driven frame
// by frame with synthetic SDL keys and mouse buttons through the program's
// message pump, the pointer moved where the widgets are drawn. A new level is
// made from the menu, edited, saved, left, resumed, and played.
#include "view/ShippedDataFixture.h"
#include "support/PrivateDisplay.h"
#include "core/Directories.h"
#include "editor/BrickView.h"
#include "gui/Button.h"
#include "gui/HiFileSelector.h"
#include "gui/ListWidget.h"
#include "gui/TextWidget.h"
#include "render/Texture.h"
#include "scene/ModelRef.h"
#include "scene/SceneNode.h"
#include "support/ScriptedSpawner.h"
#include "view/visuals/Theme.h"
#include "editor/GuiDriving.h"
#include "editor/EditorState.h"
#include "editor/QalEdit.h"
#include "game/Brick.h"
#include "game/Game.h"
#include "game/Model.h"
#include "gui/ScrollList.h"
#include "gui/TextInput.h"
#include "gui/Widget.h"
#include "gui/WidgetContainer.h"
#include "platform/SdlMessagePump.h"
#include "view/QalView.h"
#include "editor/AnimationView.h"
#include "editor/TextView.h"
#include "view/playing/LevelInfoDialog.h"
#include "view/menu/LevelPicture.h"
#include "view/menu/LevelWidget.h"
#include "view/menu/Menu.h"
#include "view/menu/ProgressSavedDialog.h"
#include "view/playing/QalGame.h"

#include <GL/gl.h>
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace {

// A brick as the level holds it: type, group and rest position, rounded to
// hundredths so that float noise of a file round trip does not count.
using BrickRow = std::tuple<int, int, int, int, int>;

BrickRow Row(int type, int group, float x, float y, float z)
{
    auto r = [](float v) { return int(std::lround(v * 100.0f)); };
    return BrickRow(type, group, r(x), r(y), r(z));
}

std::vector<BrickRow> Rows(const Game& game)
{
    std::vector<BrickRow> rows;
    for (const Brick* brick : game.bricks) {
        const Vector3 at = brick->GetPosition();
        rows.push_back(Row(brick->typeId, brick->group, at.x, at.y, at.z));
    }
    std::sort(rows.begin(), rows.end());
    return rows;
}

std::string Describe(const std::vector<BrickRow>& rows)
{
    std::string text;
    for (const BrickRow& row : rows)
        text += "type " + std::to_string(std::get<0>(row)) + " group " + std::to_string(std::get<1>(row)) + " at (" +
                std::to_string(std::get<2>(row)) + ", " + std::to_string(std::get<3>(row)) + ", " +
                std::to_string(std::get<4>(row)) + ")/100\n";
    return text;
}

// The first widget below `root` (itself included) that `match` accepts.
Widget* FindBelow(Widget* root, const std::function<bool(Widget&)>& match)
{
    if (!root)
        return nullptr;
    if (match(*root))
        return root;
    if (auto* container = dynamic_cast<WidgetContainer*>(root))
        for (Widget* child : container->GetChildren())
            if (Widget* found = FindBelow(child, match))
                return found;
    return nullptr;
}

class EditorFromTheMenu : public ShippedDataFixture {
protected:
    void SetUp() override
    {
        if (!testing_support::PrivateDisplay::Ensure())
            GTEST_SKIP() << "no Xvfb for a display of the test's own";
        ShippedDataFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // The package the build packs, as the program reads it: the editor's
        // files are in it too.
        PackageList::Instance().Clear();
        ASSERT_TRUE(PackageList::Instance().Add(VORLIX_DATA_CONTENT));
        SeedWindowedSettings();
        m_model = Model::Create();
        ASSERT_NE(m_model, nullptr);
        m_model->AddProfile("Tess");
        // Far enough that the level made below is open to this player.
        m_model->profiles.front().level = 99;
        String error;
        m_view = QalView::Create(m_model.get(), error, {}, &QalEdit::CreateView);
        ASSERT_NE(m_view, nullptr) << error.Std() << LogText();
        for (int i = 0; i < 40 && m_view->GetSplashScreen(); ++i)
            Frame(0.25f);
        ASSERT_EQ(m_view->GetSplashScreen(), nullptr);
    }
    void TearDown() override
    {
        m_view.reset();
        m_model.reset();
        ShippedDataFixture::TearDown();
    }

    // One frame as the program runs it: the waiting messages, the model,
    // then the view.
    void Frame(float dt = 0.02f)
    {
        platform::SdlMessagePump pump;
        platform::Message message;
        while (pump.Peek(message))
            pump.Dispatch(message);
        ASSERT_TRUE(m_model->Update(dt)) << LogText();
        ASSERT_TRUE(m_view->Update(dt)) << LogText();
    }
    // Frames until `done` holds; false when it never did.
    bool FramesUntil(const std::function<bool()>& done, int limit = 200)
    {
        for (int i = 0; i < limit && !done(); ++i) {
            Frame();
            if (HasFatalFailure())
                return false;
        }
        return done();
    }

    bool MenuShown() const { return m_view->GetMenu()->Get() == StateFlags::All; }
    Menu& TheMenu() { return *m_view->GetMenu(); }
    QalEdit* Editor() const { return dynamic_cast<QalEdit*>(m_view->GetEditView()); }

    // The pointer to that point of the window (fractions, y down). Over the
    // menu the view reads it where it is; under the editor it reads how far
    // it moved from the window's middle and puts it back there, so the
    // pointer is first run into the bottom-left corner, then moved up to
    // half a window per frame.
    void PointAt(const Vector2& target)
    {
        rnd::OGL& ogl = rnd::OGL::GetInstance();
        if (MenuShown()) {
            ogl.SetCursorPosition(target);
            Frame(0.5f);
            return;
        }
        for (int i = 0; i < 3; ++i) {
            ogl.SetCursorPosition(Vector2(0.01f, 0.99f));
            Frame(0.5f);
        }
        // The position read is y up.
        Vector2 at(0.0f, 0.0f);
        const Vector2 goal(target.x, 1.0f - target.y);
        for (int i = 0; i < 4; ++i) {
            const float dx = std::max(-0.45f, std::min(0.45f, goal.x - at.x));
            const float dy = std::max(-0.45f, std::min(0.45f, goal.y - at.y));
            at = Vector2(at.x + dx, at.y + dy);
            ogl.SetCursorPosition(Vector2(0.5f + dx, 0.5f - dy));
            Frame(0.5f);
        }
    }
    static void Button(bool down)
    {
        SDL_Event event{};
        event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        event.button.button = SDL_BUTTON_LEFT;
        event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        Deliver(event);
    }
    // The left button pressed in the middle of the part of the widget that
    // shows, held for a frame and let go; the release is heard next frame.
    void PressAndRelease(Widget* w, const std::string& what)
    {
        ASSERT_NE(w, nullptr) << what;
        Vector2 at;
        ASSERT_TRUE(ShownMiddle(*w, m_view->GetWidth(), m_view->GetHeight(), at)) << what << " is not shown";
        PointAt(at);
        Button(true);
        Frame();
        Button(false);
    }
    // A left click in the middle of the part of the widget that shows, then
    // the frames in which it is heard and acted on.
    void Click(Widget* w, const std::string& what)
    {
        ASSERT_NE(w, nullptr) << what;
        ASSERT_TRUE(w->IsVisible()) << what << " is hidden";
        ASSERT_NO_FATAL_FAILURE(PressAndRelease(w, what));
        Frame();
        Frame();
        Frame();
    }
    void ClickMenu(const std::string& name) { Click(TheMenu().Find(name.c_str()), name); }
    void ClickEditor(const std::string& name)
    {
        ASSERT_NE(Editor(), nullptr);
        Click(Editor()->GetMainPanel()->FindByName(name.c_str()), name);
    }
    // A key tapped (down one frame, up the next), with the modifier held
    // around it.
    void Tap(SDL_Scancode key, SDL_Scancode modifier = SDL_SCANCODE_UNKNOWN)
    {
        if (modifier != SDL_SCANCODE_UNKNOWN)
            Key(modifier, true);
        Key(key, true);
        Frame();
        Key(key, false);
        Frame();
        if (modifier != SDL_SCANCODE_UNKNOWN) {
            Key(modifier, false);
            Frame();
        }
    }

    // Start game, New level, Edit level: the editor on the level made, whose
    // file it gives.
    void EditANewLevel(String& levelFile)
    {
        ASSERT_TRUE(MenuShown());
        ClickMenu("main.start");
        ASSERT_TRUE(TheMenu().Find("levels")->IsVisible());
        const int index = int(m_model->levelList.levels.size());
        ClickMenu("levels.new");
        ASSERT_EQ(int(m_model->levelList.levels.size()), index + 1) << LogText();
        levelFile = m_model->levelList.levels[size_t(index)].name;
        // Written to the per-user folder, where the game reads it first.
        ASSERT_TRUE(std::filesystem::exists(UserCopyOf(levelFile).c_str())) << levelFile.Std();
        // The new level is the one selected: a click on it would start it.
        LevelWidget* made = LevelButton(index);
        ASSERT_NE(made, nullptr);
        EXPECT_TRUE(made->selected);
        ClickMenu("levels.edit");
        ASSERT_TRUE(FramesUntil([&] { return Editor() != nullptr; })) << LogText();
        ASSERT_NE(m_model->GetGame(), nullptr);
        EXPECT_EQ(m_model->GetGame()->level.levelFile, levelFile);
        EXPECT_FALSE(MenuShown());
        EXPECT_EQ(Editor()->Get(), StateFlags::All);
    }
    // A new level in the editor, as EditANewLevel makes it, with one brick
    // of the first type placed at the cursor.
    void EditANewLevelWithABrick(String& levelFile)
    {
        ASSERT_NO_FATAL_FAILURE(EditANewLevel(levelFile));
        ASSERT_NO_FATAL_FAILURE(ChooseType(0));
        Tap(SDL_SCANCODE_SPACE);
        ASSERT_EQ(m_model->GetGame()->bricks.size(), 1u);
    }
    // Clicks the palette entry of that brick type.
    void ChooseType(int type)
    {
        ScrollList* palette = Editor()->GetPalette();
        const Widget* content = &palette->GetContent();
        Click(FindBelow(palette, [&](Widget& w) { return w.GetParent() == content && w.tag == type; }),
              "the palette entry");
        ASSERT_EQ(Editor()->State().m_paletteType, type);
    }
    // Escape in the editor, then the game menu's Quit and quit to the main
    // menu: the editor and its game end.
    void QuitTheEditorToTheMainMenu()
    {
        Tap(SDL_SCANCODE_ESCAPE);
        ASSERT_TRUE(FramesUntil([&] { return MenuShown(); }));
        ClickMenu("ingame.menu");
        ClickMenu("progressSaved.exitToMenu");
        ASSERT_TRUE(FramesUntil([&] { return m_view->GetEditView() == nullptr; })) << LogText();
        EXPECT_EQ(m_model->GetGame(), nullptr);
    }

    // The window closed: the frame that hears it ends the run, and the run
    // ends as the program's does (view, then model).
    void EndTheRunByClosingTheWindow()
    {
        RequestClose();
        platform::SdlMessagePump pump;
        platform::Message message;
        while (pump.Peek(message))
            pump.Dispatch(message);
        ASSERT_TRUE(m_model->Update(0.02f));
        EXPECT_FALSE(m_view->Update(0.02f));
        m_view.reset();
        m_model.reset();
    }

    // A left click on the widget whose release comes with the window's
    // close request, so that one frame hears both; that frame ends the run.
    void ClickAsTheWindowCloses(Widget* w, const std::string& what)
    {
        ASSERT_NO_FATAL_FAILURE(PressAndRelease(w, what));
        RequestClose();
        ASSERT_TRUE(m_model->Update(0.02f));
        EXPECT_FALSE(m_view->Update(0.02f));
        m_view.reset();
    }

    LevelWidget* LevelButton(int index)
    {
        return static_cast<LevelWidget*>(FindBelow(TheMenu().Find("levels.list"), [index](Widget& w) {
            auto* level = dynamic_cast<LevelWidget*>(&w);
            return level && level->GetLevelIndex() == index;
        }));
    }

    std::unique_ptr<Model> m_model;
    std::unique_ptr<QalView> m_view;
};

// New level, Edit level; a palette type; bricks placed, copied, moved,
// mirror-copied, deleted and the delete undone; Save; Escape, back through
// the game menu's Escape and its Resume into the same editor; Escape, Quit to the main
// menu, Start game and Start on the level: the game reads the saved file and
// plays its bricks.
TEST_F(EditorFromTheMenu, ANewLevelIsEditedSavedResumedAndPlayed)
{
    String levelFile;
    ASSERT_NO_FATAL_FAILURE(EditANewLevel(levelFile));
    QalEdit* editor = Editor();
    Game* game = m_model->GetGame();
    ASSERT_TRUE(game->bricks.empty());

    // A type other than the first, so that a default cannot pass for it.
    const int type = std::min(1, game->description.GetBrickTypeCount() - 1);
    ASSERT_NO_FATAL_FAILURE(ChooseType(type));

    const int group = editor->GetCurrentGroup();
    const EditorState& state = editor->State();
    struct Step {
        const char* what;
        std::function<void()> act;
        std::vector<BrickRow> bricks;
        size_t selected;
    };
    // The rows count from where the brick cursor starts; a mirror copy
    // across x lands on the far side of the origin.
    const Vector3 start = state.m_cursor;
    const auto At = [&](float dx, float dy) { return Row(type, group, start.x + dx, start.y + dy, 0.0f); };
    const auto Mirrored = [&](float dx, float dy) { return Row(type, group, -(start.x + dx), start.y + dy, 0.0f); };
    // The cursor keys move by the step when pressed and again when let go.
    const std::vector<Step> steps = {
        {"Space places at the cursor", [&] { Tap(SDL_SCANCODE_SPACE); }, {At(0, 0)}, 0},
        {"Right, Space",
         [&] {
             Tap(SDL_SCANCODE_RIGHT);
             Tap(SDL_SCANCODE_SPACE);
         },
         {At(0, 0), At(2, 0)},
         0},
        {"Ctrl+A, Ctrl+C copy onto the sources",
         [&] {
             Tap(SDL_SCANCODE_A, SDL_SCANCODE_LCTRL);
             Tap(SDL_SCANCODE_C, SDL_SCANCODE_LCTRL);
         },
         {At(0, 0), At(0, 0), At(2, 0),
          At(2, 0)},
         2},
        {"Ctrl+Right, Ctrl+PageUp thrice move the copies",
         [&] {
             Tap(SDL_SCANCODE_RIGHT, SDL_SCANCODE_LCTRL);
             for (int i = 0; i < 3; ++i)
                 Tap(SDL_SCANCODE_PAGEUP, SDL_SCANCODE_LCTRL);
         },
         {At(0, 0), At(2, 0), At(2, 3),
          At(4, 3)},
         2},
        {"Ctrl+M mirror-copies them across x",
         [&] { Tap(SDL_SCANCODE_M, SDL_SCANCODE_LCTRL); },
         {Mirrored(4, 3), Mirrored(2, 3), At(0, 0),
          At(2, 0), At(2, 3), At(4, 3)},
         2},
        {"Delete takes the mirrored pair",
         [&] { Tap(SDL_SCANCODE_DELETE); },
         {At(0, 0), At(2, 0), At(2, 3),
          At(4, 3)},
         0},
        {"Ctrl+Z brings it back",
         [&] { Tap(SDL_SCANCODE_Z, SDL_SCANCODE_LCTRL); },
         {Mirrored(4, 3), Mirrored(2, 3), At(0, 0),
          At(2, 0), At(2, 3), At(4, 3)},
         2},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.act();
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_EQ(Rows(*game), step.bricks) << Describe(Rows(*game));
        EXPECT_EQ(state.SelectedBricks().size(), step.selected);
        EXPECT_EQ(editor->GetBrickVisuals().size(), game->bricks.size());
    }
    const std::vector<BrickRow> edited = steps.back().bricks;

    ClickEditor("editor.buttons.Save");
    {
        std::unique_ptr<Game> saved(Game::Create("data/gamedescription.game", levelFile, nullptr));
        ASSERT_NE(saved, nullptr) << LogText();
        EXPECT_EQ(Rows(*saved), edited) << Describe(Rows(*saved));
    }

    // Escape: the menu comes up over the paused editor on the game menu, as
    // over a paused game; Escape there hides the menu and the same editor
    // goes on. Again, and Resume does the same.
    for (const char* back : {"Escape", "Resume"}) {
        SCOPED_TRACE(back);
        Tap(SDL_SCANCODE_ESCAPE);
        ASSERT_TRUE(FramesUntil([&] { return MenuShown(); }));
        EXPECT_EQ(Editor(), editor);
        EXPECT_EQ(editor->Get(), StateFlags::Active);
        EXPECT_TRUE(TheMenu().Find("ingame")->IsVisible());
        EXPECT_FALSE(TheMenu().Find("levels")->IsVisible());
        if (std::string(back) == "Escape")
            Tap(SDL_SCANCODE_ESCAPE);
        else
            ClickMenu("ingame.resume");
        ASSERT_TRUE(FramesUntil([&] { return !MenuShown(); }));
        EXPECT_EQ(Editor(), editor);
        EXPECT_EQ(editor->Get(), StateFlags::All);
    }
    // It takes keys again: a brick placed, picked by a second Space at the
    // same place, and deleted.
    Tap(SDL_SCANCODE_UP);
    Tap(SDL_SCANCODE_SPACE);
    EXPECT_EQ(game->bricks.size(), edited.size() + 1);
    Tap(SDL_SCANCODE_SPACE);
    EXPECT_EQ(game->bricks.size(), edited.size() + 1);
    ASSERT_EQ(state.SelectedBricks().size(), 1u);
    Tap(SDL_SCANCODE_DELETE);
    EXPECT_EQ(Rows(*game), edited) << Describe(Rows(*game));

    // Escape, Quit and quit to the main menu end the editor's game; the
    // level is started anew from the level screen.
    ASSERT_NO_FATAL_FAILURE(QuitTheEditorToTheMainMenu());
    ClickMenu("main.start");
    ClickMenu("levels.start");
    ASSERT_TRUE(FramesUntil([&] { return m_view->GetGameView() != nullptr; })) << LogText();
    Game* played = m_model->GetGame();
    ASSERT_NE(played, nullptr);
    EXPECT_EQ(played->level.levelFile, levelFile);
    EXPECT_EQ(Rows(*played), edited) << Describe(Rows(*played));
    for (int frame = 0; frame < 90; ++frame)
        Frame(1.0f / 60.0f);
    EXPECT_EQ(m_model->GetGame(), played);
    EXPECT_NE(m_view->GetGameView(), nullptr);
    EXPECT_FALSE(played->gameOver);
    EXPECT_FALSE(played->paused);
    EXPECT_GT(played->levelTime, 0.0f);
    EXPECT_EQ(Rows(*played), edited) << Describe(Rows(*played));
}

// In a new level: a brick in group 2; in the animation view (Y) a node with
// a key moved right, group 2 assigned to it; in the text view (T) the first
// line typed anew, Ok. Saved, quit to the main menu, opened again from the
// level screen and played from there: the texts and the group's node came
// back from the file, and the brick moves with its node.
TEST_F(EditorFromTheMenu, AnAnimatedGroupAndEditedTextsAreSavedReopenedAndPlayed)
{
    String levelFile;
    ASSERT_NO_FATAL_FAILURE(EditANewLevel(levelFile));
    QalEdit* editor = Editor();
    Game* game = m_model->GetGame();
    ASSERT_NO_FATAL_FAILURE(ChooseType(0));
    Tap(SDL_SCANCODE_F2);
    ASSERT_EQ(editor->GetCurrentGroup(), 2);
    Tap(SDL_SCANCODE_SPACE);
    ASSERT_EQ(game->bricks.size(), 1u);
    EXPECT_EQ(game->bricks.front()->group, 2);

    Tap(SDL_SCANCODE_Y);
    ASSERT_EQ(editor->GetMode(), QalEdit::kAnimation);
    ASSERT_TRUE(game->level.animationTree.nodes.empty());
    auto inAnimation = [&](const char* name) {
        Click(editor->GetAnimationView()->GetRoot()->FindByName(name), name);
    };
    for (const char* name : {"animation.animation.addChild", "animation.animation.addChild", "animation.groups.2",
                             "animation.animation.assign", "keys.keys.newKey"}) {
        SCOPED_TRACE(name);
        ASSERT_NO_FATAL_FAILURE(inAnimation(name));
    }
    Tap(SDL_SCANCODE_RIGHT);
    ASSERT_EQ(game->level.animationTree.nodes.size(), 2u);
    ASSERT_EQ(game->level.animationTree.nodes[1].animation.keys.size(), 1u);
    const float keyX = game->level.animationTree.nodes[1].animation.keys[0].x;
    EXPECT_NE(keyX, 0.0f);
    EXPECT_EQ(game->level.groups.at(2).animation, 1);
    Tap(SDL_SCANCODE_ESCAPE);
    ASSERT_EQ(editor->GetMode(), QalEdit::kBricks);

    Tap(SDL_SCANCODE_T);
    ASSERT_EQ(editor->GetMode(), QalEdit::kTexts);
    TextInput& line = *editor->GetTextView()->GetDialog().EditLine(0);
    Click(&line, "the first text line");
    for (size_t i = line.text.Std().size(); i > 0; --i)
        Tap(SDL_SCANCODE_BACKSPACE);
    for (char c : std::string("made here")) {
        const SDL_Scancode key = c == ' ' ? SDL_SCANCODE_SPACE : SDL_Scancode(SDL_SCANCODE_A + (c - 'a'));
        Key(key, true);
        Text(std::string(1, c));
        Frame();
        Key(key, false);
        Frame();
    }
    EXPECT_EQ(line.text.Std(), "made here");
    Click(editor->GetTextView()->GetPanel()->FindByName("ok"), "ok");
    ASSERT_EQ(editor->GetMode(), QalEdit::kBricks);
    ASSERT_FALSE(game->level.texts.empty());
    EXPECT_EQ(game->level.texts[0].string.Std(), "made here");
    ClickEditor("editor.buttons.Save");
    const std::vector<BrickRow> edited = Rows(*game);

    ASSERT_NO_FATAL_FAILURE(QuitTheEditorToTheMainMenu());
    ClickMenu("main.start");
    ClickMenu("levels.edit");
    ASSERT_TRUE(FramesUntil([&] { return Editor() != nullptr; })) << LogText();
    game = m_model->GetGame();
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(Rows(*game), edited) << Describe(Rows(*game));
    ASSERT_FALSE(game->level.texts.empty());
    EXPECT_EQ(game->level.texts[0].string.Std(), "made here");
    EXPECT_EQ(game->level.groups.at(2).animation, 1);
    ASSERT_EQ(game->level.animationTree.nodes.size(), 2u);
    ASSERT_EQ(game->level.animationTree.nodes[1].animation.keys.size(), 1u);
    EXPECT_EQ(game->level.animationTree.nodes[1].animation.keys[0].x, keyX);

    // Quit to the main menu, and the level screen's Start plays the level.
    ASSERT_NO_FATAL_FAILURE(QuitTheEditorToTheMainMenu());
    ClickMenu("main.start");
    ClickMenu("levels.start");
    ASSERT_TRUE(FramesUntil([&] { return m_view->GetGameView() != nullptr; })) << LogText();
    EXPECT_EQ(m_view->GetEditView(), nullptr);
    game = m_model->GetGame();
    ASSERT_EQ(game->bricks.size(), 1u);
    const int brickId = game->bricks.front()->id;
    // The group moves its brick from where it was placed by the key's x.
    const float movedX = game->bricks.front()->initial.m[12] + keyX;
    // Where the brick is now; NAN once a ball has taken it or the game is
    // over and gone.
    const auto brickX = [&] {
        if (m_model->GetGame() != game)
            return NAN;
        for (const Brick* brick : game->bricks)
            if (brick->id == brickId)
                return brick->GetMatrix().m[12];
        return NAN;
    };
    // The level start holds the game until the player clicks.
    const bool followed = FramesUntil([&] {
        Button(true);
        Frame(1.0f / 60.0f);
        Button(false);
        return std::isnan(brickX()) || std::fabs(brickX() - movedX) < 1e-3f;
    }, 600);
    EXPECT_TRUE(followed && !std::isnan(brickX())) << "the brick is at x = " << brickX() << ", not " << movedX;
    ASSERT_EQ(m_model->GetGame(), game);
    EXPECT_FALSE(game->gameOver);
    EXPECT_EQ(game->level.texts[0].string.Std(), "made here");
}

// With the editor open on a level whose bricks are not saved yet: Escape,
// the game menu's Options, Graphics, the full-screen box and Apply. The view
// is rebuilt as the application rebuilds it, and the new one has the editor
// open again on the same game and its bricks, under the game menu; Resume
// gives the editor the mouse and keys again.
TEST_F(EditorFromTheMenu, ApplyingDisplaySettingsKeepsTheEditorOpen)
{
    String levelFile;
    ASSERT_NO_FATAL_FAILURE(EditANewLevelWithABrick(levelFile));
    Game* game = m_model->GetGame();
    const std::vector<BrickRow> placed = Rows(*game);

    Tap(SDL_SCANCODE_ESCAPE);
    ASSERT_TRUE(FramesUntil([&] { return MenuShown(); }));
    // The game menu's own Options (the main screen has one too).
    Click(TheMenu().Find("ingame")->FindByName("main.settings"), "the game menu's Options");
    ClickMenu("settings.gfx");
    ClickMenu("settings.fullscreen.switch");
    // Apply: the frame that hears it asks for the rebuild.
    Widget* apply = TheMenu().Find("settings.gfx.back");
    Vector2 at;
    ASSERT_NE(apply, nullptr);
    ASSERT_TRUE(ShownMiddle(*apply, m_view->GetWidth(), m_view->GetHeight(), at));
    PointAt(at);
    Button(true);
    Frame();
    Button(false);
    bool rebuild = false;
    for (int i = 0; i < 5 && !rebuild; ++i) {
        platform::SdlMessagePump pump;
        platform::Message message;
        while (pump.Peek(message))
            pump.Dispatch(message);
        ASSERT_TRUE(m_model->Update(0.02f));
        rebuild = !m_view->Update(0.02f);
    }
    ASSERT_TRUE(rebuild) << LogText();
    ASSERT_TRUE(m_view->NeedsRestart());
    ASSERT_TRUE(m_view->IsEditorOpen());

    // The rebuild as the application does it.
    m_view.reset();
    String error;
    m_view = QalView::Create(m_model.get(), error, {}, &QalEdit::CreateView, true);
    ASSERT_NE(m_view, nullptr) << error.Std() << LogText();
    EXPECT_TRUE(m_view->IsFullscreen());
    EXPECT_EQ(m_view->GetGameView(), nullptr);
    ASSERT_NE(Editor(), nullptr);
    EXPECT_EQ(m_model->GetGame(), game);
    EXPECT_EQ(Rows(*game), placed) << Describe(Rows(*game));
    EXPECT_EQ(Editor()->GetBrickVisuals().size(), game->bricks.size());
    Frame();
    ASSERT_TRUE(MenuShown());
    ClickMenu("ingame.resume");
    ASSERT_TRUE(FramesUntil([&] { return !MenuShown(); }));
    ASSERT_NE(Editor(), nullptr);
    EXPECT_EQ(Editor()->Get(), StateFlags::All);
    // The palette is the new editor's: a type chosen, a brick placed.
    ASSERT_NO_FATAL_FAILURE(ChooseType(0));
    Tap(SDL_SCANCODE_UP);
    Tap(SDL_SCANCODE_SPACE);
    EXPECT_EQ(game->bricks.size(), placed.size() + 1);
}

// The saved game as the high-score file holds it.
std::tuple<std::string, int, int> SavedGame()
{
    HighscoreTable table;
    EXPECT_TRUE(table.Load());
    return {table.lastLevel.Std(), table.startLifes, table.startScore};
}

// The editor's game is never the player's: the quit dialog over it promises
// no saved progress, and neither quitting it to the main menu nor closing
// the window with it open saves it over the saved game.
TEST_F(EditorFromTheMenu, TheEditorNeverSavesOverTheSavedGame)
{
    HighscoreTable& table = m_model->highscoreTable;
    table.lastLevel = "data/levels/level03.lvl";
    table.startLifes = 4;
    table.startScore = 1234;
    ASSERT_TRUE(table.Save());
    const auto saved = SavedGame();

    String levelFile;
    ASSERT_NO_FATAL_FAILURE(EditANewLevel(levelFile));
    Tap(SDL_SCANCODE_ESCAPE);
    ASSERT_TRUE(FramesUntil([&] { return MenuShown(); }));
    ClickMenu("ingame.menu");
    std::vector<std::string> texts;
    for (Widget* child : TheMenu().GetProgressSaved()->GetChildren())
        if (auto* text = dynamic_cast<TextWidget*>(child))
            texts.push_back(text->text.Std());
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "This level will start again."), 0);
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "Edits not saved are lost."), 1);
    auto caption = [&](const char* name) {
        auto* button = dynamic_cast<::Button*>(TheMenu().Find(name));
        return button ? button->caption.Std() : std::string("<none>");
    };
    EXPECT_EQ(caption("progressSaved.return"), "Back to the editor");
    EXPECT_EQ(caption("progressSaved.quit"), "Quit the game");
    ClickMenu("progressSaved.exitToMenu");
    ASSERT_TRUE(FramesUntil([&] { return m_view->GetEditView() == nullptr; })) << LogText();
    EXPECT_EQ(SavedGame(), saved);

    ASSERT_NO_FATAL_FAILURE(EditANewLevel(levelFile));
    ASSERT_NO_FATAL_FAILURE(EndTheRunByClosingTheWindow());
    EXPECT_EQ(SavedGame(), saved);
}

// A player who has reached no level but the first makes a level, puts a
// brick in it, saves it and plays it from the level screen: their own level
// is open to them, marked when made, and "Start" plays it.
TEST_F(EditorFromTheMenu, ANewLevelIsOpenToAPlayerWhoReachedNoOtherAndPlays)
{
    m_model->profiles.front().level = 0;
    String levelFile;
    ASSERT_NO_FATAL_FAILURE(EditANewLevelWithABrick(levelFile));
    ClickEditor("editor.buttons.Save");
    ASSERT_NO_FATAL_FAILURE(QuitTheEditorToTheMainMenu());
    ClickMenu("main.start");
    LevelWidget* made = TheMenu().GetSelectedLevel();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(m_model->levelList.levels[size_t(made->GetLevelIndex())].name, levelFile);
    EXPECT_FALSE(made->IsLocked());
    ClickMenu("levels.start");
    ASSERT_TRUE(FramesUntil([&] { return m_view->GetGameView() != nullptr; }))
        << "heading: " << static_cast<TextWidget*>(TheMenu().Find("levels.heading"))->text.Std() << "\n"
        << LogText();
    ASSERT_NE(m_model->GetGame(), nullptr);
    EXPECT_EQ(m_model->GetGame()->level.levelFile, levelFile);
    EXPECT_EQ(m_model->GetGame()->bricks.size(), 1u);
    EXPECT_EQ(m_model->GetCurrentProfile()->level, 0) << "an own level opens no other";
}

// A game quit to the main menu with no life left and 26615 points comes
// back from "Continue game" as it was left; quit again and given up for a
// new game, its points enter the high scores, once.
// A game quit to the menu comes back at its level's start, as often as it
// is quit and continued: the points earned and the lives lost or caught in
// the level count once, when it is played to its end.
TEST_F(EditorFromTheMenu, AGameQuitToTheMenuComesBackAtItsLevelsStartAndItsScoreIsKeptWhenANewGameStarts)
{
    const auto playUntilTheMenu = [&] {
        ASSERT_TRUE(FramesUntil([&] { return m_view->GetGameView() != nullptr; })) << LogText();
        // The level's start may hold the input: Escape until the menu is up.
        ASSERT_TRUE(FramesUntil([&] {
            if (MenuShown())
                return true;
            Tap(SDL_SCANCODE_ESCAPE);
            Frame();
            return MenuShown();
        }, 60));
    };
    const auto quitToTheMainMenu = [&] {
        ClickMenu("ingame.menu");
        ClickMenu("progressSaved.exitToMenu");
        ASSERT_TRUE(FramesUntil([&] { return m_model->GetGame() == nullptr; })) << LogText();
    };
    ClickMenu("main.start");
    ClickMenu("levels.start");
    ASSERT_NO_FATAL_FAILURE(playUntilTheMenu());
    Game* game = m_model->GetGame();
    const std::string level = game->level.levelFile.Std();
    const size_t bricks = game->bricks.size();
    // As if the level began with these, reached in the levels before it.
    game->levelStartScore = 26615;
    game->levelStartLives = 1;
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        // Points earned in the level, a life lost.
        game->score = 26615 + 4000;
        game->lives = 0;
        ASSERT_NO_FATAL_FAILURE(quitToTheMainMenu());
        EXPECT_EQ(SavedGame(), std::make_tuple(level, 1, 26615));

        ClickMenu("main.load");
        ASSERT_NO_FATAL_FAILURE(playUntilTheMenu());
        game = m_model->GetGame();
        ASSERT_NE(game, nullptr);
        EXPECT_EQ(game->level.levelFile.Std(), level);
        EXPECT_EQ(game->lives, 1);
        EXPECT_EQ(game->score, 26615);
        EXPECT_EQ(game->bricks.size(), bricks) << "the level starts again";
    }
    ASSERT_NO_FATAL_FAILURE(quitToTheMainMenu());
    EXPECT_TRUE(m_model->highscoreTable.entries.empty()) << "left to be continued";

    ClickMenu("main.start");
    ClickMenu("levels.start");
    ASSERT_NO_FATAL_FAILURE(playUntilTheMenu());
    {
        HighscoreTable table;
        ASSERT_TRUE(table.Load());
        ASSERT_EQ(table.entries.size(), 1u);
        EXPECT_EQ(table.entries.front().totalScore, 26615u);
        EXPECT_EQ(table.entries.front().alias, "Tess");
        EXPECT_TRUE(table.lastLevel.empty()) << "given up, it cannot be continued";
    }
    // The new game, quit in its turn, is the saved game now; the old score
    // stays entered once.
    ASSERT_NO_FATAL_FAILURE(quitToTheMainMenu());
    ClickMenu("main.start");
    ClickMenu("levels.start");
    ASSERT_NO_FATAL_FAILURE(playUntilTheMenu());
    ASSERT_NO_FATAL_FAILURE(EndTheRunByClosingTheWindow());
    HighscoreTable table;
    ASSERT_TRUE(table.Load());
    ASSERT_EQ(table.entries.size(), 1u);
    EXPECT_EQ(table.entries.front().totalScore, 26615u);
}

// The picture a level tile shows: its cell of the tiles' atlas read back
// from the texture, row 0 at the top as LevelPicture paints it.
std::vector<unsigned char> TilePicture(int index)
{
    const Texture* atlas = Texture::IsLoaded("data/gui/levels.tex") ? Texture::Load("data/gui/levels.tex") : nullptr;
    if (!atlas)
        return {};
    const int size = LevelPicture::kSize;
    std::vector<unsigned char> all(size_t(atlas->Width()) * atlas->Height() * 4);
    glBindTexture(GL_TEXTURE_2D, atlas->TextureName());
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, all.data());
    glBindTexture(GL_TEXTURE_2D, 0);
    std::vector<unsigned char> cell(size_t(size) * size * 4);
    const size_t row = size_t(size) * 4;
    const int x = (index % 10) * size;
    const int y = (index / 10) * size;
    for (int r = 0; r < size; ++r)
        std::copy_n(&all[(size_t(y + size - 1 - r) * atlas->Width() + size_t(x)) * 4], row, &cell[size_t(r) * row]);
    return cell;
}

// A level saved in the editor shows on its tile as saved: level 1 with a
// brick more, and a new level with a brick; the shipped tile showed the
// shipped file, the new one an empty field.
TEST_F(EditorFromTheMenu, ASavedLevelsTileIsPaintedFromTheSavedFile)
{
    ClickMenu("main.start");
    const String first = m_model->levelList.levels.front().name;
    LevelPicture picture;
    ASSERT_TRUE(picture.Paint(m_model->levelList, first)) << LogText();
    const std::vector<unsigned char> shipped = TilePicture(0);
    ASSERT_FALSE(shipped.empty()) << "no tile atlas";
    EXPECT_TRUE(shipped == picture.Bytes()) << "the build's picture of the shipped level";

    // Level 1 (the one selected) with one brick more, saved.
    ASSERT_EQ(TheMenu().GetSelectedLevel(), LevelButton(0));
    ClickMenu("levels.edit");
    ASSERT_TRUE(FramesUntil([&] { return Editor() != nullptr; })) << LogText();
    Game* game = m_model->GetGame();
    const size_t bricks = game->bricks.size();
    ASSERT_NO_FATAL_FAILURE(ChooseType(0));
    for (int tries = 0; tries < 40 && game->bricks.size() == bricks; ++tries) {
        Tap(SDL_SCANCODE_DOWN);
        Tap(SDL_SCANCODE_SPACE);
    }
    ASSERT_EQ(game->bricks.size(), bricks + 1);
    ClickEditor("editor.buttons.Save");
    ASSERT_NO_FATAL_FAILURE(QuitTheEditorToTheMainMenu());

    // A new level with a brick, saved.
    String made;
    ASSERT_NO_FATAL_FAILURE(EditANewLevelWithABrick(made));
    const int madeIndex = m_model->levelList.IndexOf(made);
    ClickEditor("editor.buttons.Save");
    ASSERT_NO_FATAL_FAILURE(QuitTheEditorToTheMainMenu());

    ClickMenu("main.start");
    ASSERT_TRUE(picture.Paint(m_model->levelList, first));
    EXPECT_TRUE(TilePicture(0) == picture.Bytes()) << "level 1 as saved";
    EXPECT_FALSE(TilePicture(0) == shipped);
    ASSERT_TRUE(picture.Paint(m_model->levelList, made));
    EXPECT_TRUE(TilePicture(madeIndex) == picture.Bytes()) << "the new level as saved";
    LevelPicture empty;
    EXPECT_FALSE(TilePicture(madeIndex) == empty.Bytes());
}

// A Save or New level clicked as the window closes is carried out before
// the run ends, not dropped.
TEST_F(EditorFromTheMenu, ASaveClickedAsTheWindowClosesIsCarriedOut)
{
    String levelFile;
    ASSERT_NO_FATAL_FAILURE(EditANewLevelWithABrick(levelFile));
    ASSERT_NO_FATAL_FAILURE(
        ClickAsTheWindowCloses(Editor()->GetMainPanel()->FindByName("editor.buttons.Save"), "Save"));
    std::unique_ptr<Game> saved(Game::Create("data/gamedescription.game", levelFile, nullptr));
    ASSERT_NE(saved, nullptr) << LogText();
    EXPECT_EQ(saved->bricks.size(), 1u) << LogText();
    saved.reset();
    m_model.reset();

    m_model = Model::Create();
    m_model->AddProfile("Tess");
    String error;
    m_view = QalView::Create(m_model.get(), error, {}, &QalEdit::CreateView);
    ASSERT_NE(m_view, nullptr) << error.Std();
    for (int i = 0; i < 40 && m_view->GetSplashScreen(); ++i)
        Frame(0.25f);
    ClickMenu("main.start");
    const size_t before = m_model->levelList.levels.size();
    ASSERT_NO_FATAL_FAILURE(ClickAsTheWindowCloses(TheMenu().Find("levels.new"), "New level"));
    EXPECT_EQ(m_model->levelList.levels.size(), before + 1);
    m_model.reset();
    LevelList list;
    ASSERT_TRUE(list.Load(String("data/Levels.xml")));
    EXPECT_EQ(list.levels.size(), before + 1);
}

// A game the window closes in the middle of is kept to be continued, and
// its partial score does not enter the hall of fame: continued, it enters
// once, when it ends.
TEST_F(EditorFromTheMenu, AGameClosedMidwayIsKeptAndEntersNoScore)
{
    ClickMenu("main.start");
    ClickMenu("levels.start");
    ASSERT_TRUE(FramesUntil([&] { return m_view->GetGameView() != nullptr; })) << LogText();
    Game* game = m_model->GetGame();
    const std::string level = game->level.levelFile.Std();
    game->score = 500;
    ASSERT_NO_FATAL_FAILURE(EndTheRunByClosingTheWindow());
    HighscoreTable table;
    ASSERT_TRUE(table.Load());
    EXPECT_TRUE(table.entries.empty());
    EXPECT_EQ(table.lastLevel.Std(), level);
}

// What a designer saves under the shipped, packed data is what a new run
// reads: a new level from the menu; level 1 edited with a new brick type,
// given a model and a collision file that only the package holds, and a
// brick of that type; everything saved. A new model on the same per-user
// folder and package lists the new level, plays level 1 with the added
// brick, and finds the new type with its model.
TEST_F(EditorFromTheMenu, WhatTheDesignerSavesIsWhatTheNextRunPlays)
{
    String madeLevel;
    ASSERT_NO_FATAL_FAILURE(EditANewLevel(madeLevel));
    ASSERT_NO_FATAL_FAILURE(QuitTheEditorToTheMainMenu());

    ClickMenu("main.start");
    // The list was left at its end, where the level made shows.
    TheMenu().GetLevelList()->SetScroll(0.0f);
    Frame();
    Click(LevelButton(0), "the first level");
    ClickMenu("levels.edit");
    ASSERT_TRUE(FramesUntil([&] { return Editor() != nullptr; })) << LogText();
    Game* game = m_model->GetGame();
    const String firstLevel = m_model->levelList.levels.front().name;
    ASSERT_EQ(game->level.levelFile, firstLevel);
    const size_t shippedBricks = game->bricks.size();
    const int newType = game->description.GetBrickTypeCount();

    // The brick-type view: a type added, given a packaged model and
    // collision file through its pickers, and saved.
    Tap(SDL_SCANCODE_B);
    BrickView* types = Editor()->GetBrickView();
    ASSERT_NE(types, nullptr);
    ASSERT_EQ(Editor()->GetMode(), QalEdit::kBrickTypes);
    testing_support::ScriptedSpawner chooser;
    types->SetFileChooser(&chooser);
    auto inTypes = [&](const std::string& name) { Click(types->GetRoot()->FindByName(name.c_str()), name); };
    ASSERT_NO_FATAL_FAILURE(inTypes("main.addBrickType"));
    ASSERT_EQ(game->description.GetBrickTypeCount(), newType + 1);
    ASSERT_NO_FATAL_FAILURE(inTypes("main.bricklist." + std::to_string(newType)));
    ASSERT_EQ(types->GetSelectedType(), newType);
    const std::string model = "data/models/bricks/tough_3.hi";
    const std::string collision = "data/models/collision/wedge.txt";
    ASSERT_FALSE(std::filesystem::exists(model)) << "only the package holds it";
    chooser.output = model + "\n";
    auto* files = dynamic_cast<ListWidget*>(types->GetRoot()->FindByName("main.hiFileList"));
    ASSERT_NE(files, nullptr);
    ASSERT_FALSE(files->GetChildren().empty());
    auto* picker = dynamic_cast<HiFileSelector*>(files->GetChildren().back());
    ASSERT_NE(picker, nullptr);
    Click(&picker->GetBrowseButton(), "the model's picker");
    chooser.output = collision + "\n";
    auto* collisionPicker = dynamic_cast<FileSelector*>(types->GetRoot()->FindByName("main.collisionModel"));
    ASSERT_NE(collisionPicker, nullptr);
    Click(&collisionPicker->GetBrowseButton(), "the collision picker");
    EXPECT_EQ(game->description.brickTypes.back().collisionModel, collision);
    ASSERT_NO_FATAL_FAILURE(inTypes("main.save"));
    auto* typesSaved = dynamic_cast<TextWidget*>(types->GetRoot()->FindByName("main.saveStatus"));
    ASSERT_NE(typesSaved, nullptr);
    EXPECT_EQ(typesSaved->text, "Saved") << LogText();

    // Back in the editor: a brick of the new type where none stands, saved.
    Tap(SDL_SCANCODE_ESCAPE);
    ASSERT_EQ(Editor()->GetMode(), QalEdit::kBricks);
    Frame();
    ASSERT_NO_FATAL_FAILURE(ChooseType(newType));
    for (int tries = 0; tries < 40 && game->bricks.size() == shippedBricks; ++tries) {
        Tap(SDL_SCANCODE_DOWN);
        Tap(SDL_SCANCODE_SPACE);
    }
    ASSERT_EQ(game->bricks.size(), shippedBricks + 1);
    EXPECT_EQ(game->bricks.back()->typeId, newType);
    ClickEditor("editor.buttons.Save");
    ASSERT_NE(Editor()->GetSaveStatus(), nullptr);
    EXPECT_EQ(Editor()->GetSaveStatus()->text, "Saved") << LogText();
    ASSERT_NO_FATAL_FAILURE(QuitTheEditorToTheMainMenu());

    // The next run: a new model and view on the same folders and package.
    m_view.reset();
    m_model.reset();
    PackageList::Instance().Clear();
    ASSERT_TRUE(PackageList::Instance().Add(VORLIX_DATA_CONTENT));
    m_model = Model::Create();
    EXPECT_GE(m_model->levelList.IndexOf(madeLevel), 0) << madeLevel.Std();
    String error;
    m_view = QalView::Create(m_model.get(), error, {}, &QalEdit::CreateView);
    ASSERT_NE(m_view, nullptr) << error.Std();
    ASSERT_TRUE(m_view->StartGame(firstLevel)) << LogText();
    game = m_model->GetGame();
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->bricks.size(), shippedBricks + 1);
    EXPECT_EQ(std::count_if(game->bricks.begin(), game->bricks.end(),
                            [&](const Brick* brick) { return brick->typeId == newType; }),
              1);
    ASSERT_EQ(game->description.GetBrickTypeCount(), newType + 1);
    EXPECT_EQ(game->description.brickTypes.back().collisionModel, collision);
    Theme theme;
    ASSERT_TRUE(theme.LoadFromFile(game->description.theme));
    ASSERT_NE(theme.FindBrickVisual(newType), nullptr);
    std::vector<ModelRef>& visuals = theme.GetBrickVisual(newType).visuals;
    ASSERT_FALSE(visuals.empty());
    EXPECT_EQ(visuals.back().GetFile(), model);
    std::unique_ptr<SceneNode> shown(visuals.back().GetInstanceCopy());
    EXPECT_NE(shown, nullptr) << LogText();
}

} // namespace
