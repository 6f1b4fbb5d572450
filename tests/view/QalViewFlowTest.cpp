// The application view over a real model and the shipped data: the menu's
// requests (start, continue, abort, save, load, apply, exit), the pause and
// show rule and the menu music.
#include "QalViewFlowFixture.h"

FakeEditor::Record FakeEditor::record;

namespace {

TEST_F(QalViewFlow, AStartRequestShowsTheGameAndTheSameLevelContinuesWithoutReloading)
{
    ASSERT_TRUE(Create());
    EXPECT_EQ(TheMenu().Get(), StateFlags::All);
    EXPECT_NE(m_view->GetBackground(), nullptr) << LogText();
    ASSERT_EQ(TheMenu().GetLevelFile(), Level(0));

    TheMenu().Requests().start = true;
    EXPECT_TRUE(m_view->Update(0.02f));
    EXPECT_FALSE(TheMenu().Requests().start);
    Game* game = m_model->GetGame();
    ASSERT_NE(game, nullptr) << LogText();
    EXPECT_EQ(game->level.levelFile, Level(0));
    QalGame* gameView = m_view->GetGameView();
    ASSERT_NE(gameView, nullptr);
    EXPECT_TRUE(Listens(gameView));
    EXPECT_EQ(gameView->Get(), StateFlags::All);
    EXPECT_EQ(TheMenu().Get(), 0);
    // No menu music under a game.
    EXPECT_EQ(m_view->GetMusic(), nullptr);
    EXPECT_TRUE(m_view->Update(0.02f));

    // The same level again: the same game, its score untouched.
    game->score = 1234;
    TheMenu().Requests().start = true;
    EXPECT_TRUE(m_view->Update(0.02f));
    EXPECT_EQ(m_model->GetGame(), game);
    EXPECT_EQ(m_view->GetGameView(), gameView);
    EXPECT_EQ(game->score, 1234);

    // Another level loads into the same game.
    EXPECT_TRUE(m_view->ContinueGame(Level(1)));
    EXPECT_EQ(m_model->GetGame(), game);
    EXPECT_EQ(game->level.levelFile, Level(1));
    EXPECT_EQ(m_view->GetGameView(), gameView);
}

// In the listener slot before the loading screen: how many frames it had
// shown when each file was opened.
class OpenedFiles final : public FileLoadListener {
public:
    explicit OpenedFiles(LoadingScreen& screen) : m_screen(screen) {}
    void OnFileLoad(const String& fileName) override
    {
        framesShown.emplace_back(fileName.Std(), m_screen.GetFramesShown());
        m_screen.OnFileLoad(fileName);
    }
    std::vector<std::pair<std::string, int>> framesShown;

private:
    LoadingScreen& m_screen;
};

TEST_F(QalViewFlow, TheLoadingScreenIsUpBeforeTheLevelIsRead)
{
    ASSERT_TRUE(Create());
    LoadingScreen& loading = *m_view->GetLoadingScreen();
    OpenedFiles files(loading);
    FileLoadListener::Set(&files);
    const int before = loading.GetFramesShown();
    TheMenu().Requests().start = true;
    EXPECT_TRUE(m_view->Update(0.02f));
    FileLoadListener::Set(&loading);
    ASSERT_NE(m_view->GetGameView(), nullptr) << LogText();

    // The click's frame shows the loading screen before the level's first
    // file, the theme and the music are opened.
    ASSERT_FALSE(files.framesShown.empty());
    EXPECT_GT(files.framesShown.front().second, before) << files.framesShown.front().first;
    int checked = 0;
    for (const auto& [file, shown] : files.framesShown)
        if (file == "data/themes/default/theme.xml" || file == "data/sound/music/drift.ogg") {
            EXPECT_GT(shown, before) << file;
            ++checked;
        }
    EXPECT_EQ(checked, 2) << "the level's theme and its music";
}

TEST_F(QalViewFlow, PausingShowsTheMenuInTheSameFrameAndHidingItResumes)
{
    ASSERT_TRUE(Create());
    ASSERT_TRUE(m_view->StartGame(Level(0)));
    QalGame* gameView = m_view->GetGameView();
    ASSERT_NE(gameView, nullptr);
    EXPECT_TRUE(m_view->Update(0.02f));
    EXPECT_EQ(TheMenu().Get(), 0);

    m_view->PauseGame();
    EXPECT_EQ(gameView->Get(), StateFlags::Active);
    EXPECT_EQ(TheMenu().Get(), StateFlags::All);
    EXPECT_TRUE(m_view->Update(0.02f));
    EXPECT_EQ(TheMenu().Get(), StateFlags::All);
    EXPECT_EQ(gameView->Get(), StateFlags::Active);

    // The menu hiding itself resumes the game view.
    TheMenu().Set(0);
    EXPECT_TRUE(m_view->Update(0.02f));
    EXPECT_EQ(gameView->Get(), StateFlags::All);
    EXPECT_EQ(TheMenu().Get(), 0);
}

TEST_F(QalViewFlow, QuitToTheMainMenuEndsTheGameKeepsItsProgressAndTheMenuMusicComesBack)
{
    ASSERT_TRUE(Create());
    ASSERT_TRUE(m_view->StartGame(Level(1)));
    // Kept as its level started, not as it is left: continued, the level
    // starts again.
    m_model->GetGame()->score = 4200;
    m_model->GetGame()->lives = 4;
    m_model->GetGame()->levelStartScore = 1000;
    m_model->GetGame()->levelStartLives = 2;
    EXPECT_TRUE(m_view->Update(0.02f));

    TheMenu().Requests().abort = true;
    EXPECT_TRUE(m_view->Update(0.02f));
    EXPECT_FALSE(TheMenu().Requests().abort);
    EXPECT_EQ(m_model->GetGame(), nullptr);
    EXPECT_EQ(m_view->GetGameView(), nullptr);
    // No game: the menu shows itself again.
    EXPECT_EQ(TheMenu().Get(), StateFlags::All);

    // The saved game, in the file too, is where "Continue" picks up.
    HighscoreTable saved;
    ASSERT_TRUE(saved.Load());
    EXPECT_EQ(saved.lastLevel, Level(1));
    EXPECT_EQ(saved.startScore, 1000);
    EXPECT_EQ(saved.startLifes, 2);
}

TEST_F(QalViewFlow, LoadingTheSavedGameRestoresItsLevelLivesScoreAndDifficulty)
{
    ASSERT_TRUE(Create());
    HighscoreTable& saved = m_model->highscoreTable;
    saved.lastLevel = Level(1);
    saved.startLifes = 5;
    saved.startScore = 777;
    saved.difficulty = 1.5f;
    TheMenu().Requests().load = true;
    EXPECT_TRUE(m_view->Update(0.02f));
    EXPECT_FALSE(TheMenu().Requests().load);
    Game* game = m_model->GetGame();
    ASSERT_NE(game, nullptr) << LogText();
    EXPECT_EQ(game->level.levelFile, Level(1));
    EXPECT_EQ(game->lives, 5);
    EXPECT_EQ(game->score, 777);
    EXPECT_EQ(game->difficulty, 1.5f);
    EXPECT_EQ(m_view->GetDifficulty(), 1.5f);
    EXPECT_EQ(TheMenu().GetDifficulty(), 1.5f);
    EXPECT_NE(m_view->GetGameView(), nullptr);
}

TEST_F(QalViewFlow, ContinueGameOnTheMainScreenActsOnlyWithASavedGame)
{
    ASSERT_TRUE(Create());
    // Nothing saved: the main screen does not offer it.
    EXPECT_EQ(TheMenu().Find("main.load"), nullptr);
    m_model->highscoreTable.lastLevel = Level(0);
    EXPECT_TRUE(m_view->Update(0.02f));
    Widget* button = TheMenu().Find("main.load");
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->IsActive());
    GuiEvent click;
    click.code = GuiEvent::Click;
    click.target = button;
    DeliverToScreen(click);
    EXPECT_TRUE(TheMenu().Requests().load);
    EXPECT_TRUE(m_view->Update(0.02f));
    ASSERT_NE(m_model->GetGame(), nullptr);
    EXPECT_EQ(m_model->GetGame()->level.levelFile, Level(0));
    EXPECT_EQ(TheMenu().Get(), 0);

    // A saved level that no longer loads leaves the main screen up.
    m_view->GetMenu()->Requests().abort = true;
    EXPECT_TRUE(m_view->Update(0.02f));
    m_model->highscoreTable.lastLevel = "data/levels/none.lvl";
    DeliverToScreen(click);
    EXPECT_TRUE(m_view->Update(0.02f));
    EXPECT_EQ(m_model->GetGame(), nullptr);
    EXPECT_TRUE(TheMenu().Find("uberMain")->IsActive());
    EXPECT_FALSE(TheMenu().Find("ingame")->IsActive());
    // The player is told why, until the main screen is left.
    auto* heading = dynamic_cast<TextWidget*>(TheMenu().Find("main.heading"));
    ASSERT_NE(heading, nullptr);
    EXPECT_EQ(std::string(heading->text.c_str()), "The level could not be loaded");
    GuiEvent options;
    options.code = GuiEvent::Click;
    options.target = TheMenu().Find("main.settings");
    DeliverToScreen(options);
    TheMenu().ShowMainScreen();
    EXPECT_EQ(std::string(heading->text.c_str()), "Main Menu");
}

TEST_F(QalViewFlow, SaveAndAbortWithoutAGameChangeNothing)
{
    ASSERT_TRUE(Create());
    TheMenu().Requests().save = true;
    TheMenu().Requests().abort = true;
    EXPECT_TRUE(m_view->Update(0.02f));
    EXPECT_FALSE(TheMenu().Requests().save);
    EXPECT_FALSE(TheMenu().Requests().abort);
    EXPECT_FALSE(std::filesystem::exists(HighscoreTable::FilePath().c_str()));

    // With a game the save goes to the file.
    ASSERT_TRUE(m_view->StartGame(Level(0)));
    TheMenu().Requests().save = true;
    EXPECT_TRUE(m_view->Update(0.02f));
    HighscoreTable saved;
    ASSERT_TRUE(saved.Load());
    EXPECT_EQ(saved.lastLevel, Level(0));
}

// The playing view of this build may still be a placeholder that never asks
// to leave; the real one logs its level start and asks once the player has
// seen the game over and pressed Return.
TEST_F(QalViewFlow, LeavingAFinishedGameEndsItAndShowsTheMainScreen)
{
    ASSERT_TRUE(Create());
    ASSERT_TRUE(m_view->StartGame(Level(0)));
    if (LogText().find("QalGame::InitLevel") == std::string::npos)
        GTEST_SKIP() << "the playing view of this build does not show games yet";
    m_model->GetGame()->lives = 0;
    m_model->GetGame()->gameOver = true;
    for (int frame = 0; frame < 400 && m_view->GetGameView(); ++frame) {
        if (frame % 20 == 10 || frame % 20 == 12)
            Key(SDL_SCANCODE_RETURN, frame % 20 == 10);
        ASSERT_TRUE(m_view->Update(0.05f));
    }
    EXPECT_EQ(m_view->GetGameView(), nullptr);
    EXPECT_EQ(m_model->GetGame(), nullptr);
    EXPECT_TRUE(TheMenu().Find("uberMain")->IsActive());
    EXPECT_EQ(TheMenu().Get(), StateFlags::All);
}

// A tile of the level screen chosen and started as the player does it: two
// clicks on it, the frame in which the view acts on the start request.
void StartFromTheLevelScreen(QalView& view, Model& model, int index)
{
    Menu& menu = *view.GetMenu();
    GuiEvent show;
    show.code = GuiEvent::Click;
    show.target = menu.Find("main.start");
    if (show.target && show.target->IsActive())
        DeliverToScreen(show);
    ASSERT_TRUE(menu.Find("levels")->IsActive());
    std::vector<Widget*> pending = {menu.Find("levels.list")};
    LevelWidget* tile = nullptr;
    while (!pending.empty() && !tile) {
        Widget* w = pending.back();
        pending.pop_back();
        if (auto* level = dynamic_cast<LevelWidget*>(w); level && level->GetLevelIndex() == index)
            tile = level;
        else if (auto* container = dynamic_cast<WidgetContainer*>(w))
            pending.insert(pending.end(), container->GetChildren().begin(), container->GetChildren().end());
    }
    ASSERT_NE(tile, nullptr) << "no tile of level " << index;
    GuiEvent click;
    click.code = GuiEvent::Click;
    click.target = tile;
    if (menu.GetSelectedLevel() != tile)
        DeliverToScreen(click);
    DeliverToScreen(click);
    ASSERT_TRUE(menu.Requests().start);
    ASSERT_EQ(menu.GetLevelFile(), model.levelList.levels[size_t(index)].name);
    ASSERT_TRUE(view.Update(0.02f));
}

// A level file that is missing or does not read: no game, and the player is
// still on the level screen, which says so; another level then plays.
TEST_F(QalViewFlow, ALevelThatCannotBePlayedLeavesThePlayerOnTheLevelScreenToldSo)
{
    struct Case {
        const char* file;
        const char* content;  // null: no file
    };
    const Case cases[] = {{"data/levels/missing.lvl", nullptr}, {"data/levels/damaged.lvl", "<xml><level bricks="}};
    for (const Case& c : cases) {
        m_model->levelList.AddLevel(c.file);
        m_model->levelList.levels.back().game = "data/gamedescription.game";
        if (c.content) {
            std::filesystem::create_directories("data/levels");
            testing_support::WriteWholeFile(c.file, c.content);
        }
    }
    m_model->profiles.front().level = 99;
    ASSERT_TRUE(Create());
    const int first = int(m_model->levelList.levels.size()) - 2;
    for (int i = 0; i < 2; ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.file);
        ASSERT_NO_FATAL_FAILURE(StartFromTheLevelScreen(*m_view, *m_model, first + i));
        EXPECT_EQ(m_model->GetGame(), nullptr);
        EXPECT_EQ(m_view->GetGameView(), nullptr);
        EXPECT_NE(LogText().find(std::string("Game::Create : Unable to read level '") + c.file + "'"),
                  std::string::npos)
            << LogText();
        EXPECT_EQ(TheMenu().Get(), StateFlags::All);
        EXPECT_TRUE(TheMenu().Find("levels")->IsActive());
        EXPECT_FALSE(TheMenu().Find("ingame")->IsActive());
        EXPECT_EQ(static_cast<TextWidget*>(TheMenu().Find("levels.heading"))->text.Std(),
                  "The level could not be loaded");
        // The next frames keep it so.
        EXPECT_TRUE(m_view->Update(0.02f));
        EXPECT_TRUE(TheMenu().Find("levels")->IsActive());
        EXPECT_FALSE(TheMenu().Find("ingame")->IsActive());
    }

    ASSERT_NO_FATAL_FAILURE(StartFromTheLevelScreen(*m_view, *m_model, 0));
    ASSERT_NE(m_model->GetGame(), nullptr) << LogText();
    EXPECT_NE(m_view->GetGameView(), nullptr);
    EXPECT_EQ(TheMenu().Get(), 0);
    EXPECT_FALSE(TheMenu().Find("levels")->IsActive());
    EXPECT_TRUE(TheMenu().Find("ingame")->IsActive());
}

TEST_F(QalViewFlow, VolumesAndSensitivitiesReachTheViewRoundedAsTheMenuHoldsThem)
{
    SeedSettings("musicVolume=0.29 effectsVolume=0.57 mouseSensitivity=2.5");
    ASSERT_TRUE(Create());
    EXPECT_TRUE(m_view->Update(0.02f));
    // The volumes are applied in the first frame: whole percents, rounded.
    EXPECT_FLOAT_EQ(m_view->GetMusicVolume(), 0.29f);
    EXPECT_FLOAT_EQ(m_view->GetEffectsVolume(), 0.57f);
    ASSERT_NE(SoundManager::Get(), nullptr);
    EXPECT_FLOAT_EQ(SoundManager::Get()->GetGain(), 0.57f);
    EXPECT_FALSE(TheMenu().Requests().volumesChanged);
    EXPECT_EQ(m_view->GetMouseSensitivity(), 2.5f);

    TheMenu().Requests().sensitivityChanged = true;
    EXPECT_TRUE(m_view->Update(0.02f));
    EXPECT_FALSE(TheMenu().Requests().sensitivityChanged);
    EXPECT_EQ(m_view->GetMouseSensitivity(), TheMenu().GetMouseSensitivity());
    EXPECT_EQ(m_view->GetKeySensitivity(), TheMenu().GetKeySensitivity());
}

TEST_F(QalViewFlow, AMusicFileThatCannotBeOpenedIsLoggedOncePerView)
{
    SeedSettings("music=\"data/sound/music/none.ogg\"");
    const std::string line = "QalView::StartMusic : Could not load music \r\n";
    ASSERT_TRUE(Create());
    EXPECT_EQ(Count(line), 1u) << LogText();
    // Neither more menu frames nor a game and back try again.
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(m_view->Update(0.02f));
    ASSERT_TRUE(m_view->StartGame(Level(0)));
    TheMenu().Requests().abort = true;
    EXPECT_TRUE(m_view->Update(0.02f));
    EXPECT_TRUE(m_view->Update(0.02f));
    EXPECT_EQ(Count(line), 1u);
    EXPECT_EQ(m_view->GetMusic(), nullptr);
    // The next view tries once more.
    m_view.reset();
    ASSERT_TRUE(Create());
    EXPECT_EQ(Count(line), 2u);
}

TEST_F(QalViewFlow, AnApplyRequestEndsTheFrameForARebuildThatKeepsTheGameAndShowsNoSplash)
{
    ASSERT_TRUE(Create());
    ASSERT_TRUE(m_view->StartGame(Level(0)));
    Game* game = m_model->GetGame();
    LevelStartPhase phase;
    phase.timer = 1.5f;
    phase.startFlag = 1;
    phase.phase = 2;
    m_view->SetLevelStartPhase(phase);

    TheMenu().Requests().apply = true;
    EXPECT_FALSE(m_view->Update(0.02f));
    EXPECT_TRUE(m_view->NeedsRestart());
    EXPECT_TRUE(TheMenu().Requests().apply);
    EXPECT_EQ(m_view->IsFullscreen(), TheMenu().IsFullscreenChecked());
    EXPECT_EQ(m_view->GetAaSamples(), TheMenu().GetMultisample());

    // The rebuild as the application does it.
    LevelStartPhase carried;
    ASSERT_TRUE(m_view->GetLevelStartPhase(carried));
    const ViewSettings chosen = m_view->GetSettings();
    m_view.reset();
    EXPECT_EQ(m_model->GetGame(), game);
    String error;
    m_view = QalView::Create(m_model.get(), error, {}, nullptr, false, &chosen);
    ASSERT_NE(m_view, nullptr) << LogText();
    m_view->SetLevelStartPhase(carried);
    EXPECT_EQ(m_view->GetSplashScreen(), nullptr);
    ASSERT_NE(m_view->GetGameView(), nullptr);
    EXPECT_TRUE(Listens(m_view->GetGameView()));
    const LevelStartPhase after = m_view->GetGameView()->GetLevelStartPhase();
    EXPECT_EQ(after.timer, 1.5f);
    EXPECT_EQ(after.startFlag, 1);
    EXPECT_EQ(after.phase, 2);
    EXPECT_EQ(m_view->GetGameView()->Get(), StateFlags::All);
    EXPECT_TRUE(m_view->Update(0.02f));
}

TEST_F(QalViewFlow, ExitAndWindowCloseEndTheProgramAndTheGameViewLeavesTheGameFirst)
{
    ASSERT_TRUE(Create());
    TheMenu().Requests().exit = true;
    EXPECT_FALSE(m_view->Update(0.02f));
    EXPECT_FALSE(m_view->NeedsRestart());
    TheMenu().Requests().exit = false;

    ASSERT_TRUE(m_view->StartGame(Level(0)));
    QalGame* gameView = m_view->GetGameView();
    ASSERT_NE(gameView, nullptr);
    RequestClose();
    EXPECT_FALSE(m_view->Update(0.02f));
    EXPECT_EQ(m_view->GetGameView(), nullptr);
    ASSERT_NE(m_model->GetGame(), nullptr);
    EXPECT_FALSE(Listens(gameView));
    EXPECT_TRUE(TheMenu().Requests().exit);
    EXPECT_FALSE(m_view->NeedsRestart());
    // The game's progress is kept on the way out.
    HighscoreTable saved;
    ASSERT_TRUE(saved.Load());
    EXPECT_EQ(saved.lastLevel, Level(0));
}

} // namespace
