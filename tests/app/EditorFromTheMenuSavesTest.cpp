// The level editor reached from the menu beside the player's own saves: the
// saved game it never writes over, the levels a player may start, a saved
// level's tile, a save as the window closes, and what the next run plays.
#include "EditorFromTheMenuFixture.h"
#include "game/BrickType.h"
#include "render/Camera.h"
#include "render/OGL.h"
#include "view/menu/ConfirmDialog.h"
#include "view/menu/MenuDrawer.h"
#include "view/playing/PlayArea.h"

#include <filesystem>

namespace {

using Rgba = std::array<unsigned char, 4>;

// A rectangle of the window, from its top-left corner.
struct Area {
    int x, y, width, height;
    bool Holds(int px, int py) const { return px >= x && px < x + width && py >= y && py < y + height; }
    bool Meets(const Area& o) const
    {
        return x < o.x + o.width && o.x < x + width && y < o.y + o.height && o.y < y + height;
    }
};

Area AreaOf(const Widget& widget)
{
    return {widget.GetAbsoluteX(), widget.GetAbsoluteY(), widget.width, widget.height};
}

// Where a save's notice stood over a game or the editor before: the
// dialog's 600 x 159 in the window's middle, over the field's bricks.
Area OldNoticePlace(int windowWidth, int windowHeight)
{
    return {(windowWidth - 600) / 2, (windowHeight - 159) / 2, 600, 159};
}

// The pixels of that area in the frame just drawn, rows from the bottom.
std::vector<Rgba> PixelsOf(const Area& area, int windowHeight)
{
    std::vector<Rgba> pixels(size_t(area.width) * size_t(area.height));
    glFinish();
    glReadPixels(area.x, windowHeight - area.y - area.height, area.width, area.height, GL_RGBA, GL_UNSIGNED_BYTE,
                 pixels.data());
    return pixels;
}

// The share of the pixels that tell the two pictures apart.
double ChangedShare(const std::vector<Rgba>& a, const std::vector<Rgba>& b)
{
    size_t changed = 0;
    for (size_t i = 0; i < a.size(); ++i)
        changed += std::abs(a[i][0] - b[i][0]) + std::abs(a[i][1] - b[i][1]) + std::abs(a[i][2] - b[i][2]) > 24;
    return a.empty() ? 0.0 : double(changed) / double(a.size());
}

// The window point a brick's centre is drawn at, from the top-left.
std::array<int, 2> OnWindow(const Brick& brick, int windowHeight)
{
    const Vector2 at = rnd::OGL::GetInstance().GetCamera()->Project(brick.GetPosition());
    return {int(at.x), windowHeight - int(at.y)};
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

// The editor's Save refused by the disk (a folder stands where the level
// goes) is told at once over the editor, with the file and the reason, as
// the player's own saves are: the menu stays closed and the editor goes on.
TEST_F(EditorFromTheMenu, AnEditorSaveThatFailsIsToldOverTheEditor)
{
    String levelFile;
    ASSERT_NO_FATAL_FAILURE(SaveRefusedByTheDisk(levelFile));
    const std::string copy = UserCopyOf(levelFile).Std();
    ConfirmDialog* notice = TheMenu().GetSaveFailedNotice();
    ASSERT_NE(notice, nullptr) << LogText();
    const auto text = [&](const char* name) {
        const auto* widget = dynamic_cast<const TextWidget*>(notice->FindByName(name));
        return widget ? widget->text.Std() : std::string("<none>");
    };
    EXPECT_EQ(text("confirmDialog.heading"), "Not saved: Is a directory");
    EXPECT_EQ(text("confirmDialog.name"), copy);
    EXPECT_FALSE(MenuShown());
    EXPECT_NE(Editor(), nullptr);
    EXPECT_NE(LogText().find("Level::Save : Unable to write " + levelFile.Std()), std::string::npos);
    ClickEditor("editor.buttons.Save");
    Frame();
    EXPECT_EQ(TheMenu().GetSaveFailedNotice(), notice) << "told once";
    std::filesystem::remove(copy);
}

// The notice over the editor or a game is drawn as a band along the top of
// the field, without the Ok no click could reach: the bricks where the
// notice stood are drawn as without it, and nothing of it reaches the side
// column; the name it tells is drawn whole on the field.
class NoticeOverTheField : public EditorFromTheMenu {
protected:
    // The notice's pixels, its area and the old place's, drawn with it and
    // with it hidden, the frame's time standing still.
    void ExpectABandOnTheField(const Brick& brick, int fieldWidth)
    {
        const int w = m_view->GetWidth();
        const int h = m_view->GetHeight();
        const Area old = OldNoticePlace(w, h);
        const auto at = OnWindow(brick, h);
        ASSERT_TRUE(old.Holds(at[0], at[1])) << "the brick stands at " << at[0] << ", " << at[1];
        ConfirmDialog* notice = TheMenu().GetSaveFailedNotice();
        ASSERT_NE(notice, nullptr) << LogText();
        EXPECT_EQ(notice->FindByName("confirmDialog.buttons.ok"), nullptr);
        const Area band = AreaOf(*notice);
        EXPECT_FALSE(band.Meets(old)) << band.x << ", " << band.y << " " << band.width << " x " << band.height;
        EXPECT_GE(band.x, 0);
        EXPECT_LE(band.x + band.width, fieldWidth);
        const auto* name = dynamic_cast<const TextWidget*>(notice->FindByName("confirmDialog.name"));
        ASSERT_NE(name, nullptr);
        EXPECT_LE(TheMenu().GetDrawer()->Font(0).TextWidth(name->text), name->width) << name->text.Std();
        const Area column{fieldWidth, 0, w - fieldWidth, h};

        Frame(0.0f);
        const auto oldWith = PixelsOf(old, h);
        const auto bandWith = PixelsOf(band, h);
        const auto columnWith = PixelsOf(column, h);
        notice->Hide();
        Frame(0.0f);
        const auto oldWithout = PixelsOf(old, h);
        const auto bandWithout = PixelsOf(band, h);
        const auto columnWithout = PixelsOf(column, h);
        notice->Show();
        Frame(0.0f);
        EXPECT_LT(ChangedShare(oldWith, oldWithout), 0.005) << "the old place is drawn as without the notice";
        EXPECT_LT(ChangedShare(columnWith, columnWithout), 0.005) << "the side column is drawn as without it";
        EXPECT_GT(ChangedShare(bandWith, bandWithout), 0.05) << "the band is drawn";
    }
};

TEST_F(NoticeOverTheField, OverTheEditorTheBandLeavesTheBrickAndThePanelAndShowsTheWholeName)
{
    String levelFile;
    ASSERT_NO_FATAL_FAILURE(SaveRefusedByTheDisk(levelFile));
    const std::string copy = UserCopyOf(levelFile).Std();
    ASSERT_NE(TheMenu().GetSaveFailedNotice(), nullptr) << LogText();
    ASSERT_NO_FATAL_FAILURE(ExpectABandOnTheField(*m_model->GetGame()->bricks.front(), Editor()->FieldWidth()));
    std::filesystem::remove(copy);
}

TEST_F(NoticeOverTheField, OverAGameTheBandLeavesTheBricksAndTheHud)
{
    String levelFile;
    ASSERT_NO_FATAL_FAILURE(EditANewLevelWithABrick(levelFile));
    ClickEditor("editor.buttons.Save");
    ASSERT_NO_FATAL_FAILURE(QuitTheEditorToTheMainMenu());
    ClickMenu("main.start");
    ClickMenu("levels.start");
    ASSERT_TRUE(FramesUntil([&] { return m_view->GetGameView() != nullptr; })) << LogText();
    Game* game = m_model->GetGame();
    ASSERT_NE(game, nullptr);
    ASSERT_EQ(game->level.levelFile, levelFile);
    ASSERT_EQ(game->bricks.size(), 1u);
    const std::string scores = HighscoreTable::FilePath().Std();
    std::filesystem::remove(scores);
    std::filesystem::create_directory(scores);
    m_model->EnterHighScore(500);
    Frame();
    EXPECT_FALSE(MenuShown());
    ASSERT_NO_FATAL_FAILURE(ExpectABandOnTheField(*game->bricks.front(), PlayAreaWidth(float(m_view->GetWidth()))));
    std::filesystem::remove(scores);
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

// The level played to its end, the profile's save refused: the notice comes
// with the "Level Completed" table and stands clear of it.
TEST_F(NoticeOverTheField, OverTheLevelsEndTheBandLeavesItsTable)
{
    m_model->profiles.front().level = 0;
    ClickMenu("main.start");
    ClickMenu("levels.start");
    ASSERT_TRUE(FramesUntil([&] { return m_view->GetGameView() != nullptr; })) << LogText();
    Game* game = m_model->GetGame();
    ASSERT_NE(game, nullptr);
    const std::string profiles = Model::FilePath().Std();
    std::filesystem::remove(profiles);
    std::filesystem::create_directory(profiles);
    // The first click closes the level's intro, the second launches; the
    // level ends once its bricks are gone.
    for (int click = 0; click < 2; ++click) {
        Button(true);
        Frame();
        Button(false);
        Frame();
    }
    int k = 0;
    for (Brick* brick : game->bricks)
        if (!brick->GetType()->indestructible && !brick->GetType()->isLight)
            brick->StartDeath(0.02f * float(++k));
    ASSERT_TRUE(FramesUntil([&] { return game->levelEnd; }, 600)) << LogText();
    ASSERT_TRUE(FramesUntil([&] { return TheMenu().GetSaveFailedNotice() != nullptr; })) << LogText();
    Widget* table = nullptr;
    for (Widget* window : m_view->GetGameView()->GetWindows().GetWindows())
        if (Widget* found = window->FindByName("endLevelDlg"))
            table = found;
    ASSERT_NE(table, nullptr);
    ASSERT_TRUE(table->IsVisible());
    ConfirmDialog* notice = TheMenu().GetSaveFailedNotice();
    EXPECT_EQ(notice->FindByName("confirmDialog.buttons.ok"), nullptr);
    const Area band = AreaOf(*notice);
    const Area under = AreaOf(*table);
    EXPECT_FALSE(band.Meets(under)) << band.y << " + " << band.height << " reaches the table at " << under.y;
    const int h = m_view->GetHeight();
    Frame(0.0f);
    const auto with = PixelsOf(under, h);
    notice->Hide();
    Frame(0.0f);
    const auto without = PixelsOf(under, h);
    notice->Show();
    EXPECT_LT(ChangedShare(with, without), 0.005) << "the table is drawn as without the notice";
    std::filesystem::remove(profiles);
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
