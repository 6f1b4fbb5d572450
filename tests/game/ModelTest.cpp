#include "LevelFlowFixture.h"

#include "core/Directories.h"
#include "core/PlayerFileNames.h"
#include "game/LevelText.h"
#include "game/PlayerFolder.h"
#include "platform/LastError.h"

#include <cerrno>
#include <filesystem>
#include <functional>
#include <ostream>
#include <vector>

namespace {

using testing_support::FileExists;
using testing_support::ReadWholeFile;
using testing_support::WriteWholeFile;

class ModelFile : public LevelFlowFixture {
protected:
    ModelFile()
    {
        WriteLevel("data/levels/one.lvl", {{kPlain, 20, 50}});
        WriteLevel("data/levels/two.lvl", {{kPlain, 30, 50}});
        WriteList({{"data/levels/one.lvl", "data/plain.game"}, {"data/levels/two.lvl", ""}});
    }

    std::string ModelPath() const { return user / "Kestrine/Vorlix/data/model.xml"; }

    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (const Profile& p : model->profiles)
            names.push_back(p.name.Std());
        return names;
    }

    Profile* At(int index)
    {
        auto it = model->profiles.begin();
        std::advance(it, index);
        return &*it;
    }
};

TEST_F(ModelFile, FirstStartHasNoProfileAndSavesTheOneAdded)
{
    CreateModel();
    EXPECT_EQ(model->GetCurrentProfile(), nullptr);
    EXPECT_FALSE(model->ProfilesSetAside());
    EXPECT_TRUE(model->levelList.IsLoaded());
    EXPECT_EQ(model->levelList.levels.size(), 2u);
    model->AddProfile("Alpha");
    ASSERT_NE(model->GetCurrentProfile(), nullptr);
    EXPECT_EQ(model->GetCurrentProfile()->name, "Alpha");
    EXPECT_EQ(model->GetCurrentProfile()->level, 0);
    model.reset();
    EXPECT_EQ(ReadWholeFile(ModelPath()), "<xml>\n"
                                          "   <Model>\n"
                                          "      <profiles>\n"
                                          "         <profile level=0.0000  name=\"Alpha\" />\n"
                                          "      </profiles>\n"
                                          "   </Model>\n"
                                          "</xml>\n");
    EXPECT_TRUE(FileExists(user / "Kestrine/Vorlix/data/highscore.score"));
}

// The current profile is first, the file keeps the order, and names with
// quotes, brackets and ampersands come back as they were.
TEST_F(ModelFile, ProfilesSurviveARestartInOrder)
{
    CreateModel();
    model->AddProfile("Alpha");
    model->AddProfile("O\"N <3> &");
    model->AddProfile("Gamma");
    model->SelectProfile(At(2)); // Alpha
    model->RaiseProfileLevel(At(1), 4);
    model.reset();
    CreateModel();
    EXPECT_EQ(Names(), (std::vector<std::string>{"Alpha", "Gamma", "O\"N <3> &"}));
    EXPECT_EQ(At(1)->level, 4);
}

TEST_F(ModelFile, ProfileOperationsFindProfilesByAddress)
{
    CreateModel();
    model->AddProfile("A");
    model->DeleteProfile(At(0));
    EXPECT_EQ(Names(), (std::vector<std::string>{"A"})) << "the last profile stays";
    model->AddProfile("A");
    EXPECT_EQ(Names(), (std::vector<std::string>{"A", "A"}));
    model->AddProfile("C");
    Profile* second = At(1);
    model->SelectProfile(At(2));
    EXPECT_EQ(model->GetCurrentProfile()->name, "A");
    EXPECT_EQ(At(2), second) << "the others keep their order and their addresses";

    Profile stranger("A");
    model->SelectProfile(&stranger);
    model->RenameProfile(&stranger, "X");
    model->RaiseProfileLevel(&stranger, 9);
    model->DeleteProfile(&stranger);
    EXPECT_EQ(model->profiles.size(), 3u);
    for (const Profile& p : model->profiles) {
        EXPECT_NE(p.name, "X");
        EXPECT_EQ(p.level, 0);
    }

    model->RaiseProfileLevel(At(0), 3);
    model->RaiseProfileLevel(At(0), 2);
    EXPECT_EQ(At(0)->level, 3) << "never goes down";
    model->DeleteProfile(At(1));
    EXPECT_EQ(Names(), (std::vector<std::string>{"A", "A"}));
}

TEST_F(ModelFile, LevelReachedIsTheListIndex)
{
    CreateModel();
    model->SetLevelReached("data/levels/two.lvl"); // no profile: nothing
    model->AddProfile("A");
    model->SetLevelReached("data/levels/two.lvl");
    EXPECT_EQ(model->GetCurrentProfile()->level, 1);
    model->SetLevelReached("data/levels/unknown.lvl");
    model->SetLevelReached("data/levels/one.lvl");
    EXPECT_EQ(model->GetCurrentProfile()->level, 1);
}

// The player's own levels (the pack "New level" puts them in) are open to
// every profile and, reached, open no level of the campaign before them.
TEST_F(ModelFile, OwnLevelsAreOpenAndOpenNothingElse)
{
    CreateModel();
    model->AddProfile("A");
    LevelList& list = model->levelList;
    list.AddLevel("data/levels/three.lvl");
    list.AddLevel("data/levels/mine1.lvl");
    list.AddLevel("data/levels/mine2.lvl");
    list.levels[3].pack = Model::kOwnLevelsPack;
    struct Case {
        int index;
        bool own;
    };
    for (const Case c : {Case{0, false}, Case{1, false}, Case{2, false}, Case{3, true}, Case{4, true},
                         Case{5, false}, Case{-1, false}}) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(model->IsOwnLevel(c.index), c.own);
        EXPECT_EQ(model->IsLevelOpen(c.index), c.index == 0 || c.own);
    }
    model->SetLevelReached("data/levels/mine2.lvl");
    EXPECT_EQ(model->GetCurrentProfile()->level, 0);
    EXPECT_FALSE(model->IsLevelOpen(2));
    model->SetLevelReached("data/levels/two.lvl");
    EXPECT_EQ(model->GetCurrentProfile()->level, 1);
    // Without a profile nothing is open.
    model->profiles.clear();
    EXPECT_FALSE(model->IsLevelOpen(0));
    EXPECT_FALSE(model->IsLevelOpen(3));
}

// A saved game given up for a new one enters its score once, saved at once,
// and can no longer be continued; without a score it enters nothing.
TEST_F(ModelFile, ADiscardedSavedGameEntersItsScoreOnce)
{
    CreateModel();
    model->AddProfile("Tess");
    HighscoreTable& table = model->highscoreTable;
    table.lastLevel = "data/levels/two.lvl";
    table.startScore = 26615;
    table.startLifes = 0;
    model->DiscardSavedGame();
    model->DiscardSavedGame();
    HighscoreTable reread;
    ASSERT_TRUE(reread.Load());
    for (const HighscoreTable* t : {&table, &reread}) {
        ASSERT_EQ(t->entries.size(), 1u);
        EXPECT_EQ(t->entries.front().alias, "Tess");
        EXPECT_EQ(t->entries.front().totalScore, 26615u);
        EXPECT_TRUE(t->lastLevel.empty());
        EXPECT_EQ(t->startScore, 0);
        EXPECT_EQ(t->startLifes, 2);
    }
    table.lastLevel = "data/levels/one.lvl";
    model->DiscardSavedGame();
    EXPECT_EQ(table.entries.size(), 1u);
    EXPECT_TRUE(table.lastLevel.empty());
}

struct BricksToBreakCase {
    const char* what;
    // Brick types of the fixture's description: 0 plain, 1 steel
    // (indestructible), 2 glass (light); 7 is none of them.
    std::vector<int> types;
    bool withoutBricks;
    friend std::ostream& operator<<(std::ostream& out, const BricksToBreakCase& c) { return out << c.what; }
};

class BricksToBreak : public ModelFile, public ::testing::WithParamInterface<BricksToBreakCase> {};

// A level is without bricks exactly when the game, playing it, finds none
// it must destroy: light and indestructible bricks count for nothing, a type
// id the description lacks plays as a brick to destroy.
TEST_P(BricksToBreak, AsTheGameCountsThem)
{
    std::vector<BrickAt> bricks;
    for (const int type : GetParam().types)
        bricks.push_back({type, 10.0f + 5.0f * float(bricks.size()), 50.0f});
    WriteLevel("data/levels/mine.lvl", bricks);
    WriteList({{"data/levels/one.lvl", "data/plain.game"}, {"data/levels/mine.lvl", ""}});
    CreateModel();
    EXPECT_EQ(model->IsLevelWithoutBricks("data/levels/mine.lvl"), GetParam().withoutBricks);
    Game* game = StartGame("data/levels/mine.lvl");
    ASSERT_NE(game, nullptr);
    game->ChangeGameState(0.01f);
    EXPECT_EQ(game->destructibleCount == 0, GetParam().withoutBricks);
}

INSTANTIATE_TEST_SUITE_P(Levels, BricksToBreak,
                         ::testing::Values(BricksToBreakCase{"none", {}, true},
                                           BricksToBreakCase{"indestructible only", {1, 1}, true},
                                           BricksToBreakCase{"light and indestructible", {2, 1}, true},
                                           BricksToBreakCase{"one to break among them", {2, 1, 0}, false},
                                           BricksToBreakCase{"a type the description lacks", {7}, false}));

// Only a level that reads, under a description with brick types, can be
// without bricks: any other fails to start on its own.
TEST_F(ModelFile, ALevelThatCannotBePlayedIsNotWithoutBricks)
{
    WriteLevel("data/levels/untyped.lvl", {});
    WriteWholeFile(work / "data/levels/broken.lvl", "<xml><level><bricks><brick ");
    WriteList({{"data/levels/one.lvl", "data/plain.game"},
               {"data/levels/broken.lvl", ""},
               {"data/levels/untyped.lvl", "data/none.game"}});
    CreateModel();
    for (const char* level : {"data/levels/gone.lvl", "data/levels/broken.lvl", "data/levels/untyped.lvl"})
        EXPECT_FALSE(model->IsLevelWithoutBricks(level)) << level;
    EXPECT_EQ(model->GetGame(), nullptr) << "nothing is played to tell";
}

// A damaged profile file is kept aside rather than replaced by an empty
// list at shutdown.
TEST_F(ModelFile, DamagedFileIsSetAside)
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

// A NUL character in the profiles or the saved game would be kept and saved
// back for good, and cuts a level's name short: a profile whose name holds
// one is dropped, as is such a hall of fame entry, and a saved level holding
// one leaves no saved game. The log names each file; the saves hold no NUL.
TEST_F(ModelFile, NulCharactersInThePlayersFilesAreRefused)
{
    const std::string nul(1, '\0');
    WriteWholeFile(ModelPath(), "<xml><Model><profiles><profile level=1 name=\"Al" + nul +
                                    "ice\" /><profile level=1 name=\"Tess\" /></profiles></Model></xml>");
    const std::string scores = user / "Kestrine/Vorlix/data/highscore.score";
    WriteWholeFile(scores, "<xml><highscore lastLevel=\"data/levels/two.lvl" + nul +
                               "\" startScore=700 ><sessions><session alias=\"Tess\" totalScore=50 /><session alias=\"" +
                               nul + "\" totalScore=40 /></sessions></highscore></xml>");
    CreateModel();
    EXPECT_EQ(Names(), std::vector<std::string>{"Tess"});
    EXPECT_EQ(model->highscoreTable.lastLevel, "");
    ASSERT_EQ(model->highscoreTable.entries.size(), 1u);
    EXPECT_EQ(model->highscoreTable.entries.front().alias, "Tess");
    EXPECT_EQ(log.Count("XMLSerializable::LoadUserFile : An entry 'profile' of 'profiles' in '" + ModelPath() +
                        "' holds a NUL character and is dropped"),
              1);
    EXPECT_EQ(log.Count("XMLSerializable::LoadUserFile : 'lastLevel' of 'highscore' in '" + scores +
                        "' holds a NUL character; the default is kept"),
              1);
    EXPECT_EQ(log.Count("XMLSerializable::LoadUserFile : An entry 'session' of 'sessions' in '" + scores +
                        "' holds a NUL character and is dropped"),
              1);
    model.reset();
    for (const std::string& path : {ModelPath(), scores}) {
        const std::string saved = ReadWholeFile(path);
        EXPECT_EQ(saved.find('\0'), std::string::npos) << path;
        EXPECT_NE(saved.find("\"Tess\""), std::string::npos) << saved;
    }
}

// Names are read back as the prompt gives them: bytes that are no UTF-8 take
// the Latin-1 letters they showed as, and a name longer than the prompt's
// nine letters is cut there, each with a log line; the repaired names are
// saved back.
TEST_F(ModelFile, NamesReadBackAreRepairedAndCutToThePromptsLimit)
{
    const std::string garbled = "Te\xff\xc3(st";
    const std::string repaired = "Te\xc3\xbf\xc3\x83(st";
    const std::string longName(300, 'W');
    WriteWholeFile(ModelPath(), "<xml><Model><profiles><profile name=\"" + garbled + "\" /><profile name=\"" +
                                    longName + "\" /><profile name=\"Zo\xc3\xab\" /></profiles></Model></xml>");
    const std::string scores = user / "Kestrine/Vorlix/data/highscore.score";
    WriteWholeFile(scores, "<xml><highscore><sessions><session alias=\"" + garbled +
                               "\" totalScore=50 /><session alias=\"" + longName +
                               "\" totalScore=40 /></sessions></highscore></xml>");
    CreateModel();
    EXPECT_EQ(Names(), (std::vector<std::string>{repaired, std::string(9, 'W'), "Zo\xc3\xab"}));
    std::vector<std::string> aliases;
    for (const HighscoreSession& entry : model->highscoreTable.entries)
        aliases.push_back(entry.alias.Std());
    EXPECT_EQ(aliases, (std::vector<std::string>{repaired, std::string(9, 'W')}));
    EXPECT_EQ(log.Count("Model::Model : The profile name 'Te\\xff\\xc3(st' in '" + ModelPath() +
                        "' is no name the prompt gives; it is read as '" + repaired + "'"),
              1);
    EXPECT_EQ(log.Count("is no name the prompt gives"), 4);
    model.reset();
    for (const std::string& path : {ModelPath(), scores}) {
        const std::string saved = ReadWholeFile(path);
        EXPECT_NE(saved.find("\"" + repaired + "\""), std::string::npos) << saved;
        EXPECT_EQ(saved.find(longName), std::string::npos) << saved;
    }
}

// A new, renamed, selected or deleted profile and a level reached are in the
// file at once, not only at the exit save, which a killed run never makes.
TEST_F(ModelFile, ProfileChangesAreWrittenAtOnce)
{
    CreateModel();
    const auto saved = [&] { return ReadWholeFile(ModelPath()); };
    model->AddProfile("Alpha");
    EXPECT_NE(saved().find("name=\"Alpha\""), std::string::npos) << saved();
    model->AddProfile("Beta");
    model->RenameProfile(At(0), "Gamma");
    EXPECT_NE(saved().find("name=\"Gamma\""), std::string::npos) << saved();
    model->SelectProfile(At(1));
    EXPECT_LT(saved().find("Alpha"), saved().find("Gamma")) << saved();
    model->SetLevelReached("data/levels/two.lvl");
    EXPECT_NE(saved().find("level=1.0000  name=\"Alpha\""), std::string::npos) << saved();
    model->DeleteProfile(At(1));
    EXPECT_EQ(saved().find("Gamma"), std::string::npos) << saved();
    // Nothing of a run whose start failed is written, at once or at the end.
    model->KeepFilesOnExit();
    model->AddProfile("Delta");
    EXPECT_EQ(saved().find("Delta"), std::string::npos) << saved();
}

TEST_F(ModelFile, FileWithoutModelElementGivesNoProfiles)
{
    WriteWholeFile(ModelPath(), "<xml>\n   <Other/>\n</xml>\n");
    CreateModel();
    EXPECT_TRUE(model->profiles.empty());
    EXPECT_FALSE(FileExists(ModelPath() + ".bad"));
}

TEST_F(ModelFile, ListenersNeedAGameAndAFreePlace)
{
    CreateModel();
    RecordingListener a, b, c;
    EXPECT_FALSE(model->AttachToGame(&a));
    EXPECT_EQ(log.Count("Model::AttachToGame : m_pGame == NULL"), 1);
    EXPECT_FALSE(model->RemoveFromGame(&a));
    EXPECT_EQ(log.Count("Model::RemoveFromGame : m_pGame == NULL"), 1);

    ASSERT_NE(model->CreateGame("data/levels/one.lvl"), nullptr);
    EXPECT_TRUE(model->AttachToGame(&a));
    EXPECT_TRUE(model->AttachToGame(&b));
    EXPECT_FALSE(model->AttachToGame(&c));
    EXPECT_EQ(log.Count("Model::AttachToGame : id >= GAME_MAX_PLAYERS"), 1);
    EXPECT_EQ(a.calls, (std::vector<std::string>{"InitLevel data/levels/one.lvl"}));
    EXPECT_TRUE(c.calls.empty());
    EXPECT_TRUE(model->RemoveFromGame(&a));
    EXPECT_TRUE(model->AttachToGame(&c));
    model.reset(); // the game goes with the model; nobody is told
    EXPECT_EQ(a.calls.size(), 1u);
}

TEST_F(ModelFile, UpdateRunsTheGame)
{
    CreateModel();
    EXPECT_TRUE(model->Update(0.5f));
    Game* game = model->CreateGame("data/levels/two.lvl");
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->description.fileName, "data/plain.game") << "the description in force";
    EXPECT_TRUE(model->Update(0.5f));
    EXPECT_FLOAT_EQ(game->levelTime, 0.5f);
    game->paused = true;
    EXPECT_TRUE(model->Update(0.5f));
    EXPECT_FLOAT_EQ(game->levelTime, 0.5f);
}

struct SavedLevelCase {
    const char* saved;
    const char* kept;
    bool logged;
    friend std::ostream& operator<<(std::ostream& out, const SavedLevelCase& c) { return out << "'" << c.saved << "'"; }
};

class SavedLevel : public ModelFile, public ::testing::WithParamInterface<SavedLevelCase> {};

// A saved game whose level is not (or no longer) in the list keeps it; one
// whose name is no data name continues with the first level; lives and score
// are kept.
TEST_P(SavedLevel, MustBeInTheList)
{
    {
        HighscoreTable table;
        table.lastLevel = GetParam().saved;
        table.startScore = 700;
        ASSERT_TRUE(table.Save());
    }
    CreateModel();
    EXPECT_EQ(model->highscoreTable.lastLevel, GetParam().kept);
    EXPECT_EQ(model->highscoreTable.startScore, 700);
    EXPECT_EQ(log.Count("Model::Create : Saved level"), GetParam().logged ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Names, SavedLevel,
                         ::testing::Values(SavedLevelCase{"data/levels/two.lvl", "data/levels/two.lvl", false},
                                           SavedLevelCase{"", "", false},
                                           SavedLevelCase{"data/levels/gone.lvl", "data/levels/gone.lvl", true},
                                           SavedLevelCase{"/etc/passwd", "data/levels/one.lvl", true},
                                           SavedLevelCase{"DATA/levels/two.lvl", "DATA/levels/two.lvl", true}));

// A level list that does not load (a damaged or missing package) leaves the
// saved game as it was, through the model's save at the end.
TEST_F(ModelFile, ALevelListThatDoesNotLoadKeepsTheSavedGame)
{
    {
        HighscoreTable table;
        table.lastLevel = "data/levels/two.lvl";
        table.startLifes = 4;
        table.startScore = 700;
        ASSERT_TRUE(table.Save());
    }
    WriteWholeFile(work / "data/Levels.xml", "<xml><level_list><levels><level name=");
    CreateModel();
    EXPECT_TRUE(model->levelList.levels.empty());
    // The player meets an empty level screen; the log says why.
    EXPECT_EQ(log.Count("Model::Create : No level list could be read from 'data/Levels.xml'"), 1);
    model.reset();
    HighscoreTable reread;
    ASSERT_TRUE(reread.Load());
    EXPECT_EQ(reread.lastLevel, "data/levels/two.lvl");
    EXPECT_EQ(reread.startLifes, 4);
    EXPECT_EQ(reread.startScore, 700);
}

// Level texts written by the game's own level save come back whole.
TEST_F(ModelFile, LevelTextsWithQuotesSurviveASave)
{
    CreateModel();
    Game* game = model->CreateGame("data/levels/one.lvl");
    ASSERT_NE(game, nullptr);
    std::vector<LevelText> texts(1);
    texts[0].string = "Say \"hi\" <b> & go";
    game->SetTexts(texts);
    game->SaveLevel("data/levels/one.lvl");
    game->LoadLevel("data/levels/one.lvl");
    ASSERT_EQ(game->level.texts.size(), 1u);
    EXPECT_EQ(game->level.texts[0].string, "Say \"hi\" <b> & go");
    EXPECT_EQ(game->bricks.size(), 1u);
}

// Names and level texts keep their letters in the files, as UTF-8, and a
// profile file an earlier build wrote (whose names were ASCII) still reads.
TEST_F(ModelFile, LettersWithAccentsSurviveASaveAsUtf8)
{
    WriteWholeFile(ModelPath(), "<xml>\n   <Model>\n      <profiles>\n"
                                "         <profile level=2.0000  name=\"Tess\" />\n"
                                "      </profiles>\n   </Model>\n</xml>\n");
    CreateModel();
    EXPECT_EQ(Names(), (std::vector<std::string>{"Tess"}));
    EXPECT_EQ(At(0)->level, 2);
    model->AddProfile("Zo\xC3\xAB Test");
    Game* game = model->CreateGame("data/levels/one.lvl");
    ASSERT_NE(game, nullptr);
    std::vector<LevelText> texts(1);
    texts[0].string = "\xC3\xA9t\xC3\xA9";
    game->SetTexts(texts);
    game->SaveLevel("data/levels/one.lvl");
    model.reset();
    EXPECT_NE(ReadWholeFile(ModelPath()).find("name=\"Zo\xC3\xAB Test\""), std::string::npos);
    EXPECT_NE(ReadWholeFile(user / "Kestrine/Vorlix/data/levels/one.lvl").find("\"\xC3\xA9t\xC3\xA9\""),
              std::string::npos);
    CreateModel();
    EXPECT_EQ(Names(), (std::vector<std::string>{"Zo\xC3\xAB Test", "Tess"}));
    game = model->CreateGame("data/levels/one.lvl");
    ASSERT_NE(game, nullptr);
    ASSERT_EQ(game->level.texts.size(), 1u);
    EXPECT_EQ(game->level.texts[0].string, "\xC3\xA9t\xC3\xA9");
}

// Damaged per-user copies of the level list, a level and a game description
// (what a designer saved) are set aside, and the shipped files are played:
// the list keeps its levels and the level its bricks and brick types.
TEST_F(ModelFile, DamagedPerUserDataIsSetAsideAndTheShippedDataPlayed)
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
TEST_F(ModelFile, APerUserListThatNamesNoLevelIsSetAsideForTheShippedOne)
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
TEST_F(ModelFile, OwnLevelFilesAreListedAgainWithoutThePlayersList)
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
TEST_F(ModelFile, AFolderThatCannotBeWrittenIsFoundAtTheStartAndToldOnce)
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

TEST_F(ModelFile, TheFoldersDiskWorkGoesThroughTheFolderItIsGiven)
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

// A start plays the level file as it stands, whatever came between the
// check of that level and the file's rewrite: nothing, a running game that
// loads the level (a saved game continued), or a running game that already
// shows it (a start of the same level, which reads nothing).
TEST_F(ModelFile, AStartPlaysTheLevelFileAsItStandsAfterACheck)
{
    const std::vector<BrickAt> three = {{kPlain, 10, 50}, {kPlain, 20, 50}, {kPlain, 30, 50}};
    struct Between {
        const char* what;
        std::function<void()> act;
    };
    const std::vector<Between> cases = {
        {"the start follows at once", [] {}},
        {"the running game loads the level",
         [&] {
             Game* game = model->CreateGame("data/levels/two.lvl");
             ASSERT_NE(game, nullptr);
             EXPECT_FALSE(model->IsLevelWithoutBricks("data/levels/one.lvl"));
             game->LoadLevel("data/levels/one.lvl");
             EXPECT_EQ(game->bricks.size(), 1u);
         }},
        {"the running game already shows the level",
         [&] {
             ASSERT_NE(model->CreateGame("data/levels/one.lvl"), nullptr);
             EXPECT_FALSE(model->IsLevelWithoutBricks("data/levels/one.lvl"));
         }},
    };
    for (const Between& between : cases) {
        SCOPED_TRACE(between.what);
        WriteLevel("data/levels/one.lvl", {{kPlain, 20, 50}});
        CreateModel();
        EXPECT_FALSE(model->IsLevelWithoutBricks("data/levels/one.lvl"));
        ASSERT_NO_FATAL_FAILURE(between.act());
        // As the editor saves it.
        WriteLevel("data/levels/one.lvl", three);
        const Game* game = model->CreateGame("data/levels/one.lvl");
        ASSERT_NE(game, nullptr);
        EXPECT_EQ(game->bricks.size(), 3u);
        model.reset();
    }
}

// The player's own files are no data names: a level list, a saved game or a
// game description naming one of them reads and writes nothing there.
TEST_F(ModelFile, ThePlayersOwnFilesAreNoDataNames)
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

} // namespace


// A save the disk refuses (here a folder stands where the file goes, which
// refuses root too) is held for the player to be told, with the file and
// the system's reason: once while it keeps failing, again after a save of
// it succeeded, the log lines as they were. The editor's level save is told
// the same way.
TEST_F(ModelFile, ASaveTheDiskRefusesIsToldOnceUntilASaveOfItSucceeds)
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
TEST_F(ModelFile, AFolderToldUnwritableAtTheStartIsNotToldAgainPerSave)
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
