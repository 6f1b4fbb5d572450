// The model over the player's folder: damaged per-user copies set aside
// for the shipped data, the player's own levels found again, and a folder or
// a file that cannot be written found and told.
#include "ModelFileFixture.h"

#include "core/Directories.h"
#include "core/PlayerFileNames.h"
#include "game/PlayerFolder.h"
#include "platform/LastError.h"

#include <cerrno>
#include <filesystem>
#include <memory>
#include <vector>

namespace {

using testing_support::FileExists;
using testing_support::ReadWholeFile;
using testing_support::WriteWholeFile;

// A suite of its own: gtest takes the shared fixture, used in two files,
// for two fixtures.
class ModelOverThePlayersFolder : public ModelFile {};

// A damaged profile file is kept aside rather than replaced by an empty
// list at shutdown.
TEST_F(ModelOverThePlayersFolder, DamagedFileIsSetAside)
{
    WriteWholeFile(ModelPath(), "<xml><Model><profiles><profile name=\"Al");
    CreateModel();
    EXPECT_EQ(model->GetCurrentProfile(), nullptr);
    EXPECT_TRUE(FileExists(ModelPath() + ".bad"));
    EXPECT_EQ(log.Count("SetAsideBadFile : "), 1);
    // The menu tells the player why they are asked for a name again.
    EXPECT_TRUE(model->ProfilesSetAside());
    model.reset();
    EXPECT_EQ(ReadWholeFile(ModelPath() + ".bad"), "<xml><Model><profiles><profile name=\"Al");
    EXPECT_TRUE(FileExists(ModelPath()));
}

// Damaged per-user copies of the level list, a level and a game description
// (what a designer saved) are set aside, and the shipped files are played:
// the list keeps its levels and the level its bricks and brick types.
TEST_F(ModelOverThePlayersFolder, DamagedPerUserDataIsSetAsideAndTheShippedDataPlayed)
{
    const std::vector<std::pair<std::string, std::string>> damaged = {
        {"data/Levels.xml", "<xml>\n<level_list>\n<levels>\n<level name=\"data/le"},
        {"data/levels/one.lvl", "\x01\x02 not a level"},
        {"data/plain.game", ""},
    };
    for (const auto& file : damaged)
        WriteWholeFile(user / ("Kestrine/Vorlix/" + file.first), file.second);
    CreateModel();
    ASSERT_EQ(model->levelList.levels.size(), 2u);
    Game* game = StartGame("data/levels/one.lvl");
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->bricks.size(), 1u);
    EXPECT_EQ(game->description.brickTypes.size(), 3u);
    for (const auto& file : damaged) {
        SCOPED_TRACE(file.first);
        const std::string copy = user / ("Kestrine/Vorlix/" + file.first);
        EXPECT_FALSE(FileExists(copy));
        EXPECT_EQ(ReadWholeFile(copy + ".bad"), file.second);
        EXPECT_EQ(log.Count("The per-user copy '" + copy + "' of '" + file.first + "' does not parse"), 1);
    }
}

// A per-user list that parses but names no level would leave the level
// screen empty on every start: it is kept aside like a damaged one and the
// shipped list read. One that names a level is the player's and is read.
TEST_F(ModelOverThePlayersFolder, APerUserListThatNamesNoLevelIsSetAsideForTheShippedOne)
{
    const std::string copy = user / "Kestrine/Vorlix/data/Levels.xml";
    struct Case {
        const char* what;
        std::string text;
        bool setAside;
    };
    const Case cases[] = {
        {"blank", "<xml> </xml>", true},
        {"five megabytes of spaces", "<xml>" + std::string(5u << 20, ' ') + "</xml>", true},
        {"no levels", "<xml><level_list><levels></levels></level_list></xml>", true},
        {"a level without a name", "<xml><level_list><levels><level game=\"data/plain.game\" /></levels></level_list></xml>",
         true},
        {"one level", "<xml><level_list><levels><level name=\"data/levels/two.lvl\" /></levels></level_list></xml>",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        model.reset();
        std::filesystem::remove(copy + ".bad");
        WriteWholeFile(copy, c.text);
        log.Clear();
        CreateModel();
        EXPECT_EQ(model->levelList.IsFromUserCopy(), !c.setAside);
        if (!c.setAside) {
            ASSERT_EQ(model->levelList.levels.size(), 1u);
            EXPECT_FALSE(FileExists(copy + ".bad"));
            continue;
        }
        ASSERT_EQ(model->levelList.levels.size(), 2u);
        EXPECT_EQ(model->levelList.levels[0].name, "data/levels/one.lvl");
        EXPECT_FALSE(FileExists(copy));
        EXPECT_TRUE(ReadWholeFile(copy + ".bad") == c.text) << "the copy is kept whole";
        EXPECT_EQ(log.Count("MemoryFile::Open : The per-user copy '" + copy +
                            "' of 'data/Levels.xml' names no level and is not used; the shipped file is read instead"),
                  1)
            << log.Text();
    }
}

// The levels "New level" made live in the per-user folder beside the list
// that names them. Without that list (set aside, or deleted) they are found
// there again and listed after the campaign in the player's own pack, open
// to play, and a saved game on one goes on; a list of the player's own that
// reads stays as the player left it.
TEST_F(ModelOverThePlayersFolder, OwnLevelFilesAreListedAgainWithoutThePlayersList)
{
    const std::string levels = user / "Kestrine/Vorlix/data/levels/";
    for (const char* own : {"level42.lvl", "level41.lvl", "level100.lvl", "Mine.LVL"})
        WriteWholeFile(levels + own, "<xml><level><bricks/></level></xml>");
    // Not the player's own levels: an edited copy of a listed level (in
    // another letter case), what was set aside, a folder, another kind.
    WriteWholeFile(levels + "ONE.lvl", "<xml/>");
    WriteWholeFile(levels + "level43.lvl.bad", "<xml/>");
    std::filesystem::create_directories(levels + "folder.lvl");
    WriteWholeFile(levels + "notes.txt", "x");
    const std::string list = user / "Kestrine/Vorlix/data/Levels.xml";
    const std::vector<std::string> found = {"data/levels/Mine.LVL", "data/levels/level41.lvl",
                                            "data/levels/level42.lvl", "data/levels/level100.lvl"};
    struct Case {
        const char* what;
        const char* text; // null: no per-user list
        std::vector<std::string> added;
    };
    const Case cases[] = {
        {"a damaged list", "<xml>\n<level_list>\n<levels>\n<level name=\"data/le", found},
        {"a list naming no level", "<xml> </xml>", found},
        {"no list", nullptr, found},
        {"the player's list",
         "<xml><level_list><levels><level name=\"data/levels/one.lvl\" /><level name=\"data/levels/two.lvl\" />"
         "<level name=\"data/levels/level41.lvl\" pack=\"Your levels\" /></levels></level_list></xml>",
         {"data/levels/level41.lvl"}},
    };
    {
        HighscoreTable table;
        table.lastLevel = "data/levels/level42.lvl";
        ASSERT_TRUE(table.Save());
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        model.reset();
        std::filesystem::remove(list);
        std::filesystem::remove(list + ".bad");
        if (c.text)
            WriteWholeFile(list, c.text);
        log.Clear();
        CreateModel();
        model->AddProfile("Tess");
        std::vector<std::string> names;
        for (const LevelEntry& entry : model->levelList.levels)
            names.push_back(entry.name.Std());
        std::vector<std::string> expected = {"data/levels/one.lvl", "data/levels/two.lvl"};
        expected.insert(expected.end(), c.added.begin(), c.added.end());
        EXPECT_EQ(names, expected);
        const bool recovered = c.added.size() > 1;
        EXPECT_EQ(log.Count("it is listed in 'Your levels'"), recovered ? int(found.size()) : 0) << log.Text();
        EXPECT_EQ(log.Count("Model::Create : The level 'data/levels/level41.lvl' in the per-user folder is in no level "
                            "list; it is listed in 'Your levels'"),
                  recovered ? 1 : 0);
        for (size_t i = 2; i < names.size(); ++i) {
            EXPECT_TRUE(model->IsOwnLevel(int(i))) << names[i];
            EXPECT_TRUE(model->IsLevelOpen(int(i))) << names[i];
        }
        EXPECT_FALSE(model->IsOwnLevel(1));
        if (!recovered)
            continue;
        EXPECT_EQ(model->levelList.levels[2].pack, Model::kOwnLevelsPack);
        EXPECT_EQ(model->levelList.GetGameOf("data/levels/level100.lvl"), "data/gamedescription.game");
        EXPECT_EQ(model->highscoreTable.lastLevel, "data/levels/level42.lvl");
        EXPECT_EQ(log.Count("Model::Create : Saved level"), 0) << "the saved game's level is listed";
    }
}

// A per-user folder that cannot be written would lose everything at the
// end with nothing but log lines: the model finds it at the start (a file
// in the data folder's place refuses even root), logs it and hands the
// folder out once, for the player to be told.
TEST_F(ModelOverThePlayersFolder, AFolderThatCannotBeWrittenIsFoundAtTheStartAndToldOnce)
{
    CreateModel();
    EXPECT_EQ(model->TakeUnwritableFolderNotice(), "");
    EXPECT_TRUE(std::filesystem::is_empty(user / "Kestrine/Vorlix/data")) << "the probe is gone";
    EXPECT_EQ(log.Count("cannot be written"), 0);
    model.reset();

    std::filesystem::remove_all(user / "Kestrine/Vorlix/data");
    WriteWholeFile(user / "Kestrine/Vorlix/data", "in the way");
    log.Clear();
    CreateModel();
    const std::string folder = user / "Kestrine/Vorlix/data/";
    EXPECT_EQ(model->TakeUnwritableFolderNotice(), folder);
    EXPECT_EQ(model->TakeUnwritableFolderNotice(), "") << "told once";
    EXPECT_EQ(log.Count("Model::Model : The per-user folder '" + folder +
                        "' cannot be written; nothing of this run can be saved"),
              1)
        << log.Text();
}

// A folder that answers from memory: the model's disk work in the per-user
// folder goes through the folder it is given.
class MemoryFolder : public PlayerFolder {
public:
    bool CanWrite() const override
    {
        platform::LastError::Set(EROFS);
        return false;
    }
    std::vector<String> UnlistedLevelFiles(const std::vector<String>& listed) const override
    {
        asked = listed;
        return {"data/levels/one.lvl", "data/levels/mine.lvl"};
    }
    mutable std::vector<String> asked;
};

TEST_F(ModelOverThePlayersFolder, TheFoldersDiskWorkGoesThroughTheFolderItIsGiven)
{
    auto given = std::make_unique<MemoryFolder>();
    const MemoryFolder& folder = *given;
    model = Model::Create(std::move(given));
    EXPECT_EQ(model->TakeUnwritableFolderNotice(), PlayerFolder::SaveFolder());
    EXPECT_EQ(log.Count("Model::Model : The per-user folder '" + PlayerFolder::SaveFolder().Std() +
                        "' cannot be written; nothing of this run can be saved : (30) "),
              1)
        << log.Text();
    EXPECT_EQ(folder.asked, (std::vector<String>{"data/levels/one.lvl", "data/levels/two.lvl"}));
    // A file the list names already is not listed twice.
    ASSERT_EQ(model->levelList.levels.size(), 3u);
    EXPECT_EQ(model->levelList.levels[2].name, "data/levels/mine.lvl");
    EXPECT_TRUE(model->IsOwnLevel(2));
}

// The player's own files are no data names: a level list, a saved game or a
// game description naming one of them reads and writes nothing there.
TEST_F(ModelOverThePlayersFolder, ThePlayersOwnFilesAreNoDataNames)
{
    const String folder = GetUserFilesFolder();
    for (const String& own : {Model::FilePath(), HighscoreTable::FilePath()}) {
        SCOPED_TRACE(own.Std());
        ASSERT_EQ(own.Std().compare(0, folder.length(), folder.Std()), 0);
        const String name = own.substr(folder.length());
        EXPECT_TRUE(IsPlayerFileName(name));
        EXPECT_TRUE(UserCopyOf(name).empty());
    }
}

// A save the disk refuses (here a folder stands where the file goes, which
// refuses root too) is held for the player to be told, with the file and
// the system's reason: once while it keeps failing, again after a save of
// it succeeded, the log lines as they were. The editor's level save is told
// the same way.
TEST_F(ModelOverThePlayersFolder, ASaveTheDiskRefusesIsToldOnceUntilASaveOfItSucceeds)
{
    CreateModel();
    model->AddProfile("Tess");
    const std::string highscores = user / "Kestrine/Vorlix/data/highscore.score";
    const std::string level = user / "Kestrine/Vorlix/data/levels/made.lvl";
    SaveFailures::Failure told;
    EXPECT_FALSE(model->TakeSaveFailure(told)) << "saved";

    std::filesystem::remove(ModelPath());
    std::filesystem::create_directory(ModelPath());
    log.Clear();
    model->RenameProfile(At(0), "Ruth");
    ASSERT_TRUE(model->TakeSaveFailure(told));
    EXPECT_EQ(told.file, ModelPath());
    EXPECT_EQ(told.reason, "Is a directory");
    EXPECT_EQ(log.Count("Model::RenameProfile : Unable to save " + ModelPath()), 1) << log.Text();
    model->AddProfile("Uma");
    model->RaiseProfileLevel(At(0), 1);
    EXPECT_FALSE(model->TakeSaveFailure(told)) << "told once while it keeps failing";

    // Another file fails on its own; the editor's save names its per-user copy.
    std::filesystem::create_directory(highscores);
    model->EnterHighScore(500);
    std::filesystem::create_directories(level);
    Game* game = model->CreateGame("data/levels/one.lvl");
    ASSERT_NE(game, nullptr);
    game->SaveLevel("data/levels/made.lvl");
    EXPECT_FALSE(game->levelSaved);
    ASSERT_TRUE(model->TakeSaveFailure(told));
    EXPECT_EQ(told.file, highscores);
    ASSERT_TRUE(model->TakeSaveFailure(told));
    EXPECT_EQ(told.file, level);
    EXPECT_EQ(told.reason, "Is a directory");
    EXPECT_FALSE(model->TakeSaveFailure(told));

    std::filesystem::remove(ModelPath());
    model->RenameProfile(At(0), "Vera");
    EXPECT_FALSE(model->TakeSaveFailure(told));
    std::filesystem::remove(ModelPath());
    std::filesystem::create_directory(ModelPath());
    model->RenameProfile(At(0), "Wren");
    ASSERT_TRUE(model->TakeSaveFailure(told)) << "a new failure after a success";
    EXPECT_EQ(told.file, ModelPath());
    EXPECT_EQ(platform::LastError::Code(), 0) << "the reason is taken";
    std::filesystem::remove(ModelPath());
    std::filesystem::remove(highscores);
}

// A folder found unwritable at the start was told of then: its saves,
// which all fail, are not told one by one.
TEST_F(ModelOverThePlayersFolder, AFolderToldUnwritableAtTheStartIsNotToldAgainPerSave)
{
    std::filesystem::remove_all(user / "Kestrine/Vorlix/data");
    WriteWholeFile(user / "Kestrine/Vorlix/data", "in the way");
    CreateModel();
    EXPECT_NE(model->TakeUnwritableFolderNotice(), "");
    model->AddProfile("Tess");
    model->EnterHighScore(500);
    SaveFailures::Failure told;
    EXPECT_FALSE(model->TakeSaveFailure(told));
    EXPECT_EQ(log.Count("Model::AddProfile : Unable to save"), 1) << log.Text();
    model.reset();
    std::filesystem::remove(user / "Kestrine/Vorlix/data");
}

} // namespace
