// The level editor's files: a damaged level opened, a saved level read by
// the game, the theme name checked and the level's music.
#include "QalEditFixture.h"

namespace {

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

// A theme may be a per-user copy: the music it names is data too, as the
// playing view has it.
TEST_F(QalEditTest, MusicNamedOutOfTheDataIsRefusedAndNeverPlayed)
{
    namespace fs = std::filesystem;
    ASSERT_TRUE(SoundDevice::Get().Open());
    const fs::path music = fs::path(VORLIX_GENERATED_DATA) / "data/sound/music/omd06_16_22.ogg";
    fs::create_directories(work / "outside");
    fs::copy_file(music, work / "outside/tune.ogg");
    const std::string absolute = work / "outside/tune.ogg";
    fs::create_directories(work / "data/themes/music");
    std::ofstream(work / "data/themes/music/theme.xml")
        << "<xml><theme><music><file file=\"" << absolute << "\" /><file file=\"data/../outside/tune.ogg\" />"
        << "</music></theme></xml>";
    Open("data/levels/level04.lvl");
    game->description.theme = "data/themes/music/theme.xml";
    game->level.music = 0;
    CreateEditor();
    ASSERT_EQ(editor->GetTheme().music.size(), 2u);
    EXPECT_EQ(editor->GetMusic(), nullptr);
    EXPECT_EQ(log.Count("QalEdit::StartLevelMusic : Refused file name '" + absolute + "'"), 1) << Log();
    Click("music.++");
    EXPECT_EQ(editor->GetMusicIndex(), 1);
    EXPECT_EQ(editor->GetMusic(), nullptr);
    EXPECT_EQ(log.Count("QalEdit::StartLevelMusic : Refused file name 'data/../outside/tune.ogg'"), 1) << Log();
    Close();
    SoundDevice::Get().Close();
}

} // namespace
