// The level editor as a player reaches it: the application view with the
// program's own editor over a real model and the shipped data, driven frame
// by frame with synthetic SDL keys and mouse buttons through the program's
// message pump, the pointer moved where the widgets are drawn. A new level is
// made from the menu, edited, saved, left, resumed, and played.
#include "view/ShippedDataFixture.h"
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
#include "view/menu/LevelWidget.h"
#include "view/menu/Menu.h"
#include "view/playing/QalGame.h"

#include <SDL.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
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

// An X server of the test's own: under the editor the view reads how far
// the pointer moved and puts it back in the middle, so another test's window
// on a shared display would move this test's pointer.
class PrivateDisplay {
public:
    bool Start()
    {
        int fds[2];
        if (pipe(fds) != 0)
            return false;
        m_pid = fork();
        if (m_pid == 0) {
            close(fds[0]);
            const std::string fd = std::to_string(fds[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
                   static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        if (m_pid < 0) {
            close(fds[0]);
            return false;
        }
        // The server writes its display number once it takes clients.
        std::string number;
        char c = 0;
        while (read(fds[0], &c, 1) == 1 && c != '\n')
            number += c;
        close(fds[0]);
        if (number.empty())
            return false;
        const char* old = std::getenv("DISPLAY");
        m_oldDisplay = old ? old : "";
        setenv("DISPLAY", (":" + number).c_str(), 1);
        return true;
    }
    ~PrivateDisplay()
    {
        if (m_pid <= 0)
            return;
        kill(m_pid, SIGTERM);
        waitpid(m_pid, nullptr, 0);
        setenv("DISPLAY", m_oldDisplay.c_str(), 1);
    }

private:
    pid_t m_pid = -1;
    std::string m_oldDisplay;
};

class EditorFromTheMenu : public ShippedDataFixture {
protected:
    void SetUp() override
    {
        if (!m_display.Start())
            GTEST_SKIP() << "no Xvfb for a display of the test's own";
        ShippedDataFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // The package the build packs, as the program reads it: the editor's
        // files are in it too.
        PackageList::Instance().Clear();
        ASSERT_TRUE(PackageList::Instance().Add(VORLIX_DATA_CONTENT));
        SeedWindowedSettings();
        m_model.reset(Model::Create());
        ASSERT_NE(m_model, nullptr);
        m_model->AddProfile("Tess");
        // Far enough that the level made below is open to this player.
        m_model->profiles.front().level = 99;
        String error;
        m_view.reset(QalView::Create(m_model.get(), error, {}, &QalEdit::CreateView));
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
    // A left click in the middle of the part of the widget that shows, then
    // the frames in which it is heard and acted on.
    void Click(Widget* w, const std::string& what)
    {
        ASSERT_NE(w, nullptr) << what;
        ASSERT_TRUE(w->IsVisible()) << what << " is hidden";
        Vector2 at;
        ASSERT_TRUE(ShownMiddle(*w, m_view->GetWidth(), m_view->GetHeight(), at)) << what << " is not shown";
        PointAt(at);
        Button(true);
        Frame();
        Button(false);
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
        ASSERT_TRUE(std::filesystem::exists(levelFile.c_str())) << levelFile.Std();
        // The new level is the one selected: a click on it would start it.
        LevelWidget* made = LevelButton(index);
        ASSERT_NE(made, nullptr);
        EXPECT_TRUE(made->selected);
        ClickMenu("levels.edit");
        ASSERT_TRUE(FramesUntil([&] { return Editor() != nullptr; })) << LogText();
        ASSERT_NE(m_model->m_pGame, nullptr);
        EXPECT_EQ(m_model->m_pGame->level.levelFile, levelFile);
        EXPECT_FALSE(MenuShown());
        EXPECT_EQ(Editor()->Get(), StateFlags::All);
    }
    // Clicks the palette entry of that brick type.
    void ChooseType(int type)
    {
        ScrollList* palette = Editor()->GetPalette();
        const Widget* content = &palette->GetContent();
        Click(FindBelow(palette, [&](Widget& w) { return w.GetParent() == content && w.tag == type; }),
              "the palette entry");
        ASSERT_EQ(Editor()->State().m_iPaletteType, type);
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
        EXPECT_EQ(m_model->m_pGame, nullptr);
    }

    LevelWidget* LevelButton(int index)
    {
        return static_cast<LevelWidget*>(FindBelow(TheMenu().Find("levels.list"), [index](Widget& w) {
            auto* level = dynamic_cast<LevelWidget*>(&w);
            return level && level->GetLevelIndex() == index;
        }));
    }

    PrivateDisplay m_display;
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
    Game* game = m_model->m_pGame;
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
    // The cursor keys move by the step when pressed and again when let go.
    const std::vector<Step> steps = {
        {"Space places at the cursor", [&] { Tap(SDL_SCANCODE_SPACE); }, {Row(type, group, 0, 0, 0)}, 0},
        {"Right, Space",
         [&] {
             Tap(SDL_SCANCODE_RIGHT);
             Tap(SDL_SCANCODE_SPACE);
         },
         {Row(type, group, 0, 0, 0), Row(type, group, 2, 0, 0)},
         0},
        {"Ctrl+A, Ctrl+C copy onto the sources",
         [&] {
             Tap(SDL_SCANCODE_A, SDL_SCANCODE_LCTRL);
             Tap(SDL_SCANCODE_C, SDL_SCANCODE_LCTRL);
         },
         {Row(type, group, 0, 0, 0), Row(type, group, 0, 0, 0), Row(type, group, 2, 0, 0),
          Row(type, group, 2, 0, 0)},
         2},
        {"Ctrl+Right, Ctrl+PageUp thrice move the copies",
         [&] {
             Tap(SDL_SCANCODE_RIGHT, SDL_SCANCODE_LCTRL);
             for (int i = 0; i < 3; ++i)
                 Tap(SDL_SCANCODE_PAGEUP, SDL_SCANCODE_LCTRL);
         },
         {Row(type, group, 0, 0, 0), Row(type, group, 2, 0, 0), Row(type, group, 2, 3, 0),
          Row(type, group, 4, 3, 0)},
         2},
        {"Ctrl+M mirror-copies them across x",
         [&] { Tap(SDL_SCANCODE_M, SDL_SCANCODE_LCTRL); },
         {Row(type, group, -4, 3, 0), Row(type, group, -2, 3, 0), Row(type, group, 0, 0, 0),
          Row(type, group, 2, 0, 0), Row(type, group, 2, 3, 0), Row(type, group, 4, 3, 0)},
         2},
        {"Delete takes the mirrored pair",
         [&] { Tap(SDL_SCANCODE_DELETE); },
         {Row(type, group, 0, 0, 0), Row(type, group, 2, 0, 0), Row(type, group, 2, 3, 0),
          Row(type, group, 4, 3, 0)},
         0},
        {"Ctrl+Z brings it back",
         [&] { Tap(SDL_SCANCODE_Z, SDL_SCANCODE_LCTRL); },
         {Row(type, group, -4, 3, 0), Row(type, group, -2, 3, 0), Row(type, group, 0, 0, 0),
          Row(type, group, 2, 0, 0), Row(type, group, 2, 3, 0), Row(type, group, 4, 3, 0)},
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
    Game* played = m_model->m_pGame;
    ASSERT_NE(played, nullptr);
    EXPECT_EQ(played->level.levelFile, levelFile);
    EXPECT_EQ(Rows(*played), edited) << Describe(Rows(*played));
    for (int frame = 0; frame < 90; ++frame)
        Frame(1.0f / 60.0f);
    EXPECT_EQ(m_model->m_pGame, played);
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
    Game* game = m_model->m_pGame;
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
    for (char c : std::string("made here"))
        Tap(c == ' ' ? SDL_SCANCODE_SPACE : SDL_Scancode(SDL_SCANCODE_A + (c - 'a')));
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
    game = m_model->m_pGame;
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
    game = m_model->m_pGame;
    ASSERT_EQ(game->bricks.size(), 1u);
    const Brick* brick = game->bricks.front();
    // The level start holds the game until the player clicks.
    const bool followed = FramesUntil([&] {
        Button(true);
        Frame(1.0f / 60.0f);
        Button(false);
        return std::fabs(brick->GetMatrix().m[12] - keyX) < 1e-3f;
    }, 600);
    EXPECT_TRUE(followed) << "the brick is at x = " << brick->GetMatrix().m[12];
    EXPECT_FALSE(game->gameOver);
    EXPECT_EQ(game->level.texts[0].string.Std(), "made here");
}

} // namespace
