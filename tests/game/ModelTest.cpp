// The model's profiles, levels reached and saved game in the player's
// files, the level checks and starts, and its game's listeners.
#include "ModelFileFixture.h"

#include "game/LevelText.h"

#include <functional>
#include <ostream>
#include <vector>

namespace {

using testing_support::FileExists;
using testing_support::ReadWholeFile;
using testing_support::WriteWholeFile;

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

} // namespace

