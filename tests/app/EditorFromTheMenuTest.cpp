// The level editor reached from the menu: a new level made, edited, saved,
// left, resumed and played; an animated group and edited texts kept; the
// editor kept open over new display settings.
#include "EditorFromTheMenuFixture.h"

namespace {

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
    const ViewSettings chosen = m_view->GetSettings();
    m_view.reset();
    String error;
    m_view = QalView::Create(m_model.get(), error, {}, &QalEdit::CreateView, true, &chosen);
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

} // namespace
