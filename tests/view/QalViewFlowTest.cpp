// The application view over a real model and the shipped data: the menu's
// requests (start, continue, abort, save, load, apply, exit), the pause and
// show rule, the menu music, the editor's share through a fake editor, and
// the settings brought into range when they are read.
#include "menu/MenuEvents.h"
#include "ShippedDataFixture.h"
#include "core/FileLoadListener.h"
#include "core/XMLNode.h"
#include "game/Game.h"
#include "game/Model.h"
#include "gui/GuiEvent.h"
#include "gui/TextWidget.h"
#include "gui/Widget.h"
#include "gui/WidgetContainer.h"
#include "platform/SdlMessagePump.h"
#include "render/OGL.h"
#include "scene/Attractor.h"
#include "scene/AttractorList.h"
#include "scene/SceneNode.h"
#include "sound/SoundManager.h"
#include "view/QalView.h"
#include "view/menu/LevelWidget.h"
#include "view/menu/Menu.h"
#include "view/playing/KeySteering.h"
#include "view/playing/QalGame.h"
#include "view/screens/LoadingScreen.h"

#include <GL/gl.h>
#include <SDL.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// An editor that records what the view asks of it.
class FakeEditor final : public EditorView {
public:
    struct Record {
        int made = 0;
        int deleted = 0;
        int inputs = 0;
        int draws = 0;
        std::vector<std::string> levels;
        GameListener* commandTarget = nullptr;
        Game* game = nullptr;
        bool refuse = false;
        // Escape in the editor: it pauses itself while it takes its input.
        bool pauseOnInput = false;
    };
    static Record record;

    static std::unique_ptr<EditorView> Make(GameListener* commandTarget, Game* game)
    {
        if (record.refuse)
            return nullptr;
        ++record.made;
        record.commandTarget = commandTarget;
        record.game = game;
        return std::make_unique<FakeEditor>();
    }
    ~FakeEditor() override { ++record.deleted; }
    void InitLevel(String levelFile) override { record.levels.push_back(levelFile.Std()); }
    unsigned char HandleInput(unsigned char mask, InputState&) override
    {
        ++record.inputs;
        if (record.pauseOnInput) {
            record.pauseOnInput = false;
            Set(Active);
        }
        // Takes the mouse and keyboard while it is the active view.
        return (Get() & Active) ? mask & Active : mask;
    }
    void Draw(float, RenderList&) override { ++record.draws; }
    void ActOnHeardClicks() override {}
};
FakeEditor::Record FakeEditor::record;

class QalViewFlow : public ShippedDataFixture {
protected:
    void SetUp() override
    {
        ShippedDataFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        FakeEditor::record = FakeEditor::Record();
        SeedSettings("");
        m_model = Model::Create();
        ASSERT_NE(m_model, nullptr);
        ASSERT_GE(m_model->levelList.levels.size(), 2u);
        m_model->AddProfile("Tess");
        m_model->profiles.front().level = 3;
    }
    void TearDown() override
    {
        m_view.reset();
        m_model.reset();
        ShippedDataFixture::TearDown();
    }
    // Windowed settings for the virtual display with extra keys.
    void SeedSettings(const std::string& extra) const
    {
        std::filesystem::create_directories(m_user / "Kestrine/Vorlix/data");
        testing_support::WriteWholeFile(m_user / "Kestrine/Vorlix/data/ViewSettings.xml",
                                        "<xml><view width=800 height=600 fullscreen=0 aaSamples=0 " + extra +
                                            " /></xml>");
    }
    ::testing::AssertionResult Create(EditorView::Factory factory = nullptr)
    {
        String error;
        m_view = QalView::Create(m_model.get(), error, {}, factory);
        if (!m_view)
            return ::testing::AssertionFailure() << LogText();
        // A splash of the first view of the process is skipped by time.
        for (int i = 0; i < 40 && m_view->GetSplashScreen(); ++i)
            m_view->Update(0.25f);
        if (m_view->GetSplashScreen())
            return ::testing::AssertionFailure() << "the splash did not end";
        return ::testing::AssertionSuccess();
    }
    Menu& TheMenu() { return *m_view->GetMenu(); }
    String Level(size_t i) const { return m_model->levelList.levels[i].name; }
    bool Listens(GameListener* listener) const
    {
        const GameListenerSlots& slots = m_model->GetGame()->GetListeners();
        for (int i = 0; i < GAME_MAX_PLAYERS; ++i)
            if (slots.At(i) == listener)
                return true;
        return false;
    }
    size_t Count(const std::string& line) const
    {
        const std::string log = LogText();
        size_t n = 0;
        for (size_t at = log.find(line); at != std::string::npos; at = log.find(line, at + 1))
            ++n;
        return n;
    }
    std::unique_ptr<Model> m_model;
    std::unique_ptr<QalView> m_view;
};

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
    m_view.reset();
    EXPECT_EQ(m_model->GetGame(), game);
    String error;
    m_view = QalView::Create(m_model.get(), error);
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

// Apply of new display settings while the editor is open: the view rebuilt
// as the application rebuilds it opens the editor on the same game again,
// and no playing view.
TEST_F(QalViewFlow, AnApplyRequestWhileTheEditorIsOpenRebuildsTheViewWithTheEditor)
{
    ASSERT_TRUE(Create(&FakeEditor::Make));
    ASSERT_TRUE(m_view->StartEditor(Level(1)));
    EXPECT_TRUE(m_view->IsEditorOpen());
    Game* game = m_model->GetGame();
    TheMenu().Requests().apply = true;
    EXPECT_FALSE(m_view->Update(0.02f));
    EXPECT_TRUE(m_view->NeedsRestart());
    const bool editorOpen = m_view->IsEditorOpen();
    EXPECT_TRUE(editorOpen);

    m_view.reset();
    EXPECT_EQ(FakeEditor::record.deleted, 1);
    EXPECT_EQ(m_model->GetGame(), game);
    String error;
    m_view = QalView::Create(m_model.get(), error, {}, &FakeEditor::Make, editorOpen);
    ASSERT_NE(m_view, nullptr) << LogText();
    EXPECT_EQ(m_view->GetGameView(), nullptr);
    ASSERT_NE(m_view->GetEditView(), nullptr);
    EXPECT_EQ(FakeEditor::record.made, 2);
    EXPECT_EQ(FakeEditor::record.game, game);
    EXPECT_TRUE(Listens(m_view->GetEditView()));
    EXPECT_EQ(m_view->GetEditView()->Get(), StateFlags::All);
    EXPECT_EQ(game->level.levelFile, Level(1));
    EXPECT_TRUE(m_view->Update(0.02f));
    EXPECT_EQ(m_view->GetMusic(), nullptr);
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

TEST_F(QalViewFlow, TheEditorOpensOnTheMenusLevelTakesItsTurnInTheFrameAndGivesWayToAGame)
{
    ASSERT_TRUE(Create(&FakeEditor::Make));
    TheMenu().Requests().editor = true;
    EXPECT_TRUE(m_view->Update(0.02f));
    EXPECT_FALSE(TheMenu().Requests().editor);
    ASSERT_EQ(FakeEditor::record.made, 1);
    EditorView* editor = m_view->GetEditView();
    ASSERT_NE(editor, nullptr);
    Game* game = m_model->GetGame();
    ASSERT_NE(game, nullptr);
    // Both parts are the game; attached, it heard the level at once.
    EXPECT_EQ(FakeEditor::record.commandTarget, game);
    EXPECT_EQ(FakeEditor::record.game, game);
    EXPECT_EQ(FakeEditor::record.levels, std::vector<std::string>{Level(0).Std()});
    EXPECT_TRUE(Listens(editor));
    EXPECT_EQ(editor->Get(), StateFlags::All);
    EXPECT_EQ(TheMenu().Get(), 0);
    EXPECT_EQ(m_view->GetGameView(), nullptr);
    EXPECT_EQ(m_view->GetMusic(), nullptr);

    // Each frame it takes its input and draws.
    const int inputs = FakeEditor::record.inputs;
    const int draws = FakeEditor::record.draws;
    EXPECT_TRUE(m_view->Update(0.02f));
    EXPECT_EQ(FakeEditor::record.inputs, inputs + 1);
    EXPECT_EQ(FakeEditor::record.draws, draws + 1);
    EXPECT_EQ(TheMenu().Get(), 0);

    // Escape in the editor: the menu comes up in the same frame, and hiding
    // it resumes the editor.
    FakeEditor::record.pauseOnInput = true;
    EXPECT_TRUE(m_view->Update(0.02f));
    EXPECT_EQ(editor->Get(), StateFlags::Active);
    EXPECT_EQ(TheMenu().Get(), StateFlags::All);
    TheMenu().Set(0);
    EXPECT_TRUE(m_view->Update(0.02f));
    EXPECT_EQ(editor->Get(), StateFlags::All);

    // A game on the same level replaces the editor, which leaves the game first.
    EXPECT_TRUE(m_view->StartGame(Level(0)));
    EXPECT_EQ(m_model->GetGame(), game);
    EXPECT_EQ(m_view->GetEditView(), nullptr);
    EXPECT_EQ(FakeEditor::record.deleted, 1);
    EXPECT_FALSE(Listens(editor));
    ASSERT_NE(m_view->GetGameView(), nullptr);
    EXPECT_TRUE(Listens(m_view->GetGameView()));

    // And the editor again replaces the game view.
    QalGame* gameView = m_view->GetGameView();
    EXPECT_TRUE(m_view->StartEditor(Level(0)));
    EXPECT_EQ(m_view->GetGameView(), nullptr);
    EXPECT_FALSE(Listens(gameView));
    EXPECT_EQ(FakeEditor::record.made, 2);
}

TEST_F(QalViewFlow, WithoutAnEditorOrWhenItCannotBeMadeTheRequestLeavesTheMenu)
{
    ASSERT_TRUE(Create());
    TheMenu().Requests().editor = true;
    EXPECT_TRUE(m_view->Update(0.02f));
    EXPECT_FALSE(TheMenu().Requests().editor);
    EXPECT_EQ(m_view->GetEditView(), nullptr);
    EXPECT_EQ(m_model->GetGame(), nullptr);
    EXPECT_EQ(TheMenu().Get(), StateFlags::All);
    EXPECT_NE(LogText().find("No level editor"), std::string::npos);
    m_view.reset();

    FakeEditor::record.refuse = true;
    ASSERT_TRUE(Create(&FakeEditor::Make));
    EXPECT_FALSE(m_view->StartEditor(Level(0)));
    EXPECT_EQ(m_view->GetEditView(), nullptr);
    // No loading screen from here until the view is rebuilt.
    EXPECT_EQ(FileLoadListener::Get(), nullptr);
    EXPECT_TRUE(m_view->Update(0.02f));
    EXPECT_EQ(TheMenu().Get(), StateFlags::All);
}

TEST_F(QalViewFlow, TheMenuBackgroundPushesItsBalloonsAwayFromThePointer)
{
    ASSERT_TRUE(Create());
    ASSERT_NE(m_view->GetBackground(), nullptr);
    EXPECT_TRUE(m_view->Update(0.02f));
    // The pointer's ray meets the background's plane, z = -1; the attractor
    // repels and is out of the list again once the background has updated.
    const Attractor& attractor = m_view->GetAttractor();
    EXPECT_NEAR(attractor.GetPosition().z, -1.0f, 1e-3f);
    EXPECT_EQ(attractor.GetStrength(), -200.0f);
    EXPECT_EQ(attractor.GetSphere().radius, 5.0f);
    EXPECT_TRUE(AttractorList::Instance().Attractors().empty());
}

// The idle menu draws on the last frame without clearing it: its sky must
// cover every pixel, also of a window three times as wide as high, and the
// balloons must show whatever the depth buffer still holds.
TEST_F(QalViewFlow, TheIdleMenuSkyCoversAWideWindowOverWhateverTheLastFrameLeft)
{
    testing_support::WriteWholeFile(m_user / "Kestrine/Vorlix/data/ViewSettings.xml",
                                    "<xml><view width=1280 height=400 fullscreen=0 aaSamples=0 /></xml>");
    ASSERT_TRUE(Create());
    ASSERT_NE(m_view->GetBackground(), nullptr);
    ASSERT_EQ(rnd::OGL::GetInstance().Width(), 1280);
    ASSERT_EQ(rnd::OGL::GetInstance().Height(), 400);
    const auto frame = [&] {
        // Red where the sky would leave a gap; the nearest depth everywhere,
        // which hides every particle that tests against it.
        glClearColor(1.0f, 0.0f, 0.0f, 1.0f);
        glClearDepth(0.0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glClearDepth(1.0);
        ASSERT_TRUE(m_view->Update(0.02f));
    };
    frame();
    // The sides and corners, beyond the middle third where the menu's panels lie.
    const int xs[] = {0, 1, 200, 1080, 1278, 1279};
    const int ys[] = {0, 1, 200, 398, 399};
    for (int x : xs)
        for (int y : ys) {
            const Rgba p = Pixel(x, y);
            // The sky is blue to white, never red nor black.
            EXPECT_GE(int(p[2]), int(p[0])) << x << ", " << y;
            EXPECT_GT(int(p[2]), 100) << x << ", " << y;
        }

    // The balloons add light to the sky: a frame without them is darker.
    const auto brightness = [] {
        std::vector<unsigned char> rgba(size_t(1280) * 400 * 4);
        glReadPixels(0, 0, 1280, 400, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        long sum = 0;
        for (size_t i = 0; i < rgba.size(); i += 4)
            sum += rgba[i] + rgba[i + 1] + rgba[i + 2];
        return sum;
    };
    const long withBalloons = brightness();
    SceneNode* balloons = nullptr;
    for (const std::unique_ptr<SceneNode>& child : m_view->GetBackground()->GetChildren())
        if (child->GetName() == "baloons")
            balloons = child.get();
    ASSERT_NE(balloons, nullptr);
    balloons->SetVisible(false);
    frame();
    EXPECT_GT(withBalloons, brightness() + 1280L * 400 / 100);
    balloons->SetVisible(true);
}

// A content package whose entries are damaged: what cannot be read says so
// by name, and a level that would show nothing does not start.
class QalViewDamagedPackage : public QalViewFlow {
protected:
    void SetUp() override
    {
        m_damagedEntries = {"data/themes/default/theme.xml", "data/mainMenuGfx.xml"};
        QalViewFlow::SetUp();
    }
};

TEST_F(QalViewDamagedPackage, ALevelWhoseThemeDoesNotLoadDoesNotStart)
{
    ASSERT_TRUE(Create());
    EXPECT_EQ(Count("Package::ReadFile : Entry 'data/mainMenuGfx.xml' of '" + (m_user / "data.content") +
                    "' is damaged: its CRC does not match"),
              1u)
        << LogText();
    EXPECT_EQ(Count("MenuDrawer::MenuDrawer : Could not load 'data/mainMenuGfx.xml'; the menu is drawn without its "
                    "panels"),
              1u)
        << LogText();

    EXPECT_FALSE(m_view->StartGame(Level(0)));
    EXPECT_EQ(m_view->GetGameView(), nullptr);
    EXPECT_EQ(m_model->GetGame(), nullptr);
    EXPECT_GE(Count("Package::ReadFile : Entry 'data/themes/default/theme.xml' of '"), 1u) << LogText();
    EXPECT_EQ(Count("QalGame::LoadLevelTheme : Could not load theme 'data/themes/default/theme.xml'; the level cannot "
                    "be shown"),
              1u)
        << LogText();
    EXPECT_EQ(Count("QalView::CreateGameView : Level '" + Level(0).Std() + "' not started: its theme did not load"),
              1u)
        << LogText();

    // Continuing a saved game on that level takes the same path.
    EXPECT_FALSE(m_view->ContinueGame(Level(1)));
    EXPECT_EQ(m_view->GetGameView(), nullptr);
    EXPECT_EQ(m_model->GetGame(), nullptr);
    EXPECT_TRUE(m_view->Update(0.02f));
}

// Settings from the file are brought into a range that opens a window and
// plays; numbers written in quotes count as numbers.
struct SettingsCase {
    const char* file;
    int width, height, bpp, samples;
    float music, difficulty, keys;
};

class ViewSettingsRange : public QalViewFlow, public ::testing::WithParamInterface<SettingsCase> {};

TEST_P(ViewSettingsRange, AreBroughtIntoRangeWhenRead)
{
    const SettingsCase& c = GetParam();
    std::filesystem::create_directories(m_user / "Kestrine/Vorlix/data");
    testing_support::WriteWholeFile(m_user / "Kestrine/Vorlix/data/ViewSettings.xml",
                                    std::string("<xml><view fullscreen=0 ") + c.file + " /></xml>");
    ASSERT_TRUE(Create());
    EXPECT_EQ(m_view->GetWidth(), c.width);
    EXPECT_EQ(m_view->GetHeight(), c.height);
    EXPECT_EQ(rnd::OGL::GetInstance().Width(), c.width);
    EXPECT_EQ(m_view->GetBitsPerPixel(), c.bpp);
    EXPECT_EQ(m_view->GetAaSamples(), c.samples);
    EXPECT_FLOAT_EQ(m_view->GetMusicVolume(), c.music);
    EXPECT_FLOAT_EQ(m_view->GetDifficulty(), c.difficulty);
    EXPECT_FLOAT_EQ(m_view->GetKeySensitivity(), c.keys);
}

INSTANTIATE_TEST_SUITE_P(
    Settings, ViewSettingsRange,
    ::testing::Values(
        // Quoted numbers: not a one-pixel window.
        SettingsCase{"width=\"640\" height=\"480\" aaSamples=\"0\" musicVolume=\"0.5\"", 640, 480, 32, 0, 0.5f, 1.0f,
                     KeySteering::kDefaultSensitivity},
        // Sizes no window can have fall back to the first-start size.
        SettingsCase{"width=0 height=600 aaSamples=0", 800, 600, 32, 0, 1.0f, 1.0f, KeySteering::kDefaultSensitivity},
        // A key sensitivity an older run saved at its default is kept as it was.
        SettingsCase{"width=-5 height=99999 bpp=7 aaSamples=-4 keySensitivity=1", 800, 600, 32, 0, 1.0f, 1.0f, 1.0f},
        // Odd sample counts and more than 8; volumes and factors at their ends.
        SettingsCase{"aaSamples=3 musicVolume=7 difficiulty=0 keySensitivity=0", 800, 600, 32, 2, 1.0f, 0.65f, 0.01f},
        SettingsCase{"aaSamples=16 musicVolume=-1 difficiulty=9 keySensitivity=30", 800, 600, 32, 8, 0.0f, 2.0f,
                     30.0f},
        SettingsCase{"width=\"wide\" difficiulty=\"1.5\" keySensitivity=\" 4 \"", 800, 600, 32, 2, 1.0f, 1.5f, 4.0f}));

} // namespace
