// The editor's share of the application view, through a fake editor: it
// opens on the menu's level, takes its turn in the frame, survives a
// rebuild and gives way to a game.
#include "QalViewFlowFixture.h"
#include "core/Directories.h"

namespace {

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
    const ViewSettings chosen = m_view->GetSettings();

    m_view.reset();
    EXPECT_EQ(FakeEditor::record.deleted, 1);
    EXPECT_EQ(m_model->GetGame(), game);
    String error;
    m_view = QalView::Create(m_model.get(), error, {}, &FakeEditor::Make, editorOpen, &chosen);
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

// A check of a level whose start reads nothing (the running game already
// shows it), then the level saved anew, as the editor saves it, and the game
// quit: the editor opens the level as its file now holds it, and plays it so.
TEST_F(QalViewFlow, TheEditorOpensALevelSavedAfterItsCheckAsSaved)
{
    ASSERT_TRUE(Create(&FakeEditor::Make));
    TheMenu().Requests().start = true;
    EXPECT_TRUE(m_view->Update(0.02f));
    Game* game = m_model->GetGame();
    ASSERT_NE(game, nullptr) << LogText();
    ASSERT_EQ(game->level.levelFile, Level(0));
    ASSERT_NE(game->bricks.size(), 3u);
    m_model->highscoreTable.lastLevel = Level(0);
    TheMenu().ContinueSavedGame();
    ASSERT_TRUE(TheMenu().Requests().load);
    EXPECT_TRUE(m_view->Update(0.02f));
    EXPECT_EQ(m_model->GetGame(), game);

    std::string saved = "<xml>\n<level normalspeed=30 height=75>\n<bricks>\n";
    for (const char* x : {"-10", "0", "10"})
        saved += std::string("<brick type=0 x=") + x +
                 " y=50 z=0 r00=1 r11=1 r22=1 group=0 explode=0 dropitem=\"\" />\n";
    saved += "</bricks>\n</level>\n</xml>\n";
    testing_support::WriteWholeFile(UserCopyOf(Level(0)).Std(), saved);
    TheMenu().Requests().abort = true;
    EXPECT_TRUE(m_view->Update(0.02f));
    ASSERT_EQ(m_model->GetGame(), nullptr);

    TheMenu().SetLevelFile(Level(0));
    TheMenu().Requests().editor = true;
    EXPECT_TRUE(m_view->Update(0.02f));
    ASSERT_NE(m_view->GetEditView(), nullptr) << LogText();
    ASSERT_NE(m_model->GetGame(), nullptr);
    EXPECT_EQ(m_model->GetGame()->bricks.size(), 3u);
    EXPECT_TRUE(m_view->StartGame(Level(0)));
    ASSERT_NE(m_model->GetGame(), nullptr);
    EXPECT_EQ(m_model->GetGame()->bricks.size(), 3u);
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

} // namespace
