#include "app/Entry.h"
#include "app/GameApplication.h"
#include "support/FakeClock.h"
#include "FakeGameHost.h"
#include "core/Log.h"
#include "core/PackageList.h"
#include "core/ZipWriter.h"
#include "platform/FileLock.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <sstream>

using testing_support::ReadWholeFile;
using testing_support::TempFolder;

namespace {

class GameApplicationTest : public ::testing::Test {
protected:
    // The per-user folder as an earlier run left it.
    void SetUp() override { std::filesystem::create_directories(m_user / "Kestrine/Vorlix"); }
    // Whatever a test left running is shut down as the entry would.
    void TearDown() override { m_app.Terminate(); }
    std::string LogText() const { return ReadWholeFile(m_user / "Kestrine/Vorlix/Vorlix.log"); }
    // The log's lines without their CR LF.
    std::vector<std::string> LogLines() const
    {
        std::vector<std::string> lines;
        std::istringstream in(LogText());
        for (std::string line; std::getline(in, line);) {
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            lines.push_back(line);
        }
        return lines;
    }

    TempFolder m_user{true};
    FakeClock m_clock;
    FakeGameHost m_host;
    GameApplication m_app{m_clock, m_host};
};

TEST_F(GameApplicationTest, FirstRunMakesTheFolderBeforeItsFirstLogLine)
{
    std::filesystem::remove_all(m_user / "Kestrine");
    EXPECT_EQ(m_app.Initialize(), "");
    EXPECT_EQ(m_app.Terminate(), "");
    EXPECT_EQ(LogText().rfind("FakeView 1 created\r\n", 0), 0u) << LogText();
}

TEST_F(GameApplicationTest, EachStartEmptiesTheLog)
{
    const std::string logPath = m_user / "Kestrine/Vorlix/Vorlix.log";
    EXPECT_EQ(GameApplication::LogPath(), String(logPath));
    EXPECT_EQ(m_app.Initialize(), "");
    EXPECT_EQ(m_app.Terminate(), "");
    const std::string firstRun = ReadWholeFile(logPath);
    EXPECT_EQ(firstRun.rfind("FakeView 1 created\r\n", 0), 0u) << firstRun;
    EXPECT_EQ(m_app.Initialize(), "");
    EXPECT_EQ(m_app.Terminate(), "");
    // A second start empties the file before writing again.
    const std::string secondRun = ReadWholeFile(logPath);
    EXPECT_EQ(secondRun.rfind("FakeView 2 created\r\n", 0), 0u) << secondRun;
    EXPECT_EQ(secondRun.find("FakeView 1"), std::string::npos) << secondRun;
}

TEST_F(GameApplicationTest, FocusLossPausesTheRunningGameOnceAndSkipsTheFrame)
{
    m_host.gameRunning = true;
    ASSERT_EQ(m_app.Initialize(), "");
    EXPECT_TRUE(m_app.Update(0.01f));
    m_host.active = false;
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(m_app.Update(0.01f));
    m_host.active = true;
    EXPECT_TRUE(m_app.Update(0.01f));

    EXPECT_EQ(m_host.trace, (std::vector<std::string>{"model update", "view update", "pause game", "model update",
                                                       "view update"}));
    // Regaining the focus does not resume the game; each idle frame rests.
    EXPECT_TRUE(m_host.gamePaused);
    EXPECT_EQ(m_host.waits, (std::vector<int>{20, 20, 20}));
}

TEST_F(GameApplicationTest, InactiveWindowWithoutARunningGameOnlyRests)
{
    ASSERT_EQ(m_app.Initialize(), "");
    m_host.active = false;
    EXPECT_TRUE(m_app.Update(0.01f));
    EXPECT_TRUE(m_host.trace.empty());
    EXPECT_EQ(m_host.waits, std::vector<int>{20});
}

TEST_F(GameApplicationTest, CloseRequestReachesTheViewWhileInactive)
{
    m_host.gameRunning = true;
    ASSERT_EQ(m_app.Initialize(), "");
    m_host.lastView->updateResults = {false};
    m_host.active = false;
    m_host.closeRequested = true;
    EXPECT_FALSE(m_app.Update(0.01f));
    EXPECT_EQ(m_host.trace, (std::vector<std::string>{"pause game", "model update", "view update"}));
    EXPECT_TRUE(m_host.waits.empty());
}

// What the working folder holds as "data.content".
enum class Package { Missing, Empty, Damaged, Sound };

struct FailedViewCase {
    const char* error;
    Package package;
    // The reason given; "<package>" stands for the package's full path.
    const char* reported;
};

class GameApplicationFailedViewTest : public GameApplicationTest,
                                      public ::testing::WithParamInterface<FailedViewCase> {
protected:
    void SetUp() override
    {
        GameApplicationTest::SetUp();
        m_oldFolder = std::filesystem::current_path();
        std::filesystem::current_path(m_work.Path());
        const std::string package = m_work / "data.content";
        if (GetParam().package == Package::Empty)
            testing_support::WriteWholeFile(package, "");
        if (GetParam().package == Package::Damaged)
            testing_support::WriteWholeFile(package, "PK\x03\x04 cut short");
        if (GetParam().package == Package::Sound) {
            testing_support::ZipWriter zip(package);
            ASSERT_TRUE(zip.Add("data/Levels.xml", "<xml/>", true));
        }
    }
    void TearDown() override
    {
        GameApplicationTest::TearDown();
        PackageList::Instance().Clear();
        std::filesystem::current_path(m_oldFolder);
    }

    TempFolder m_work;
    std::filesystem::path m_oldFolder;
};

// A start without a view ends with the view's reason, and names a package
// that is missing or cannot be read; nothing it did is saved over the
// per-user files.
TEST_P(GameApplicationFailedViewTest, StartWithoutAViewEndsWithAReason)
{
    m_host.viewResults = {{false, GetParam().error, false, {}}};
    m_host.active = false;
    std::string reported = GetParam().reported;
    const size_t at = reported.find("<package>");
    if (at != std::string::npos)
        reported.replace(at, 9, std::filesystem::canonical(m_work.Path()).string() + "/data.content");
    EXPECT_EQ(m_app.Initialize(), String(reported));
    if (at != std::string::npos) {
        EXPECT_NE(LogText().find("GameApplication::Initialize : " + reported), std::string::npos) << LogText();
    }
    // A loop that started anyway ends at once instead of waiting on a window
    // that will never be active.
    EXPECT_FALSE(m_app.Update(0.01f));
    EXPECT_TRUE(m_host.waits.empty());
    EXPECT_EQ(m_app.Terminate(), "");
    EXPECT_EQ(m_host.trace, (std::vector<std::string>{"user files kept", "model deleted"}));
}

INSTANTIATE_TEST_SUITE_P(Cases, GameApplicationFailedViewTest,
    ::testing::Values(FailedViewCase{"", Package::Sound, "Unable to create view"},
                      FailedViewCase{"You have a software driver that does not support hardware OpenGL. ",
                                     Package::Sound,
                                     "You have a software driver that does not support hardware OpenGL. "},
                      FailedViewCase{"", Package::Missing,
                                     "Unable to create view (the content package '<package>' is missing)"},
                      FailedViewCase{"", Package::Empty,
                                     "Unable to create view (the content package '<package>' is damaged or empty "
                                     "and cannot be read)"},
                      FailedViewCase{"", Package::Damaged,
                                     "Unable to create view (the content package '<package>' is damaged or empty "
                                     "and cannot be read)"}));

TEST_F(GameApplicationTest, RebuildLogsItsThreeLinesAroundTheViewsOwn)
{
    ASSERT_EQ(m_app.Initialize(), "");
    FakeView* first = m_host.lastView;
    first->updateResults = {false};
    first->restart = true;
    EXPECT_TRUE(m_app.Update(0.01f));
    ASSERT_NE(m_app.GetView(), nullptr);
    EXPECT_EQ(m_host.viewsAsked, 2);

    const std::vector<std::string> lines = LogLines();
    const std::vector<std::string> expected = {"",   "BEFORE RELEASE", "FakeView 1 destroyed", "", "AFTER RELEASE",
                                               "FakeView 2 created", "", "AFTER RESTART"};
    auto at = std::search(lines.begin(), lines.end(), expected.begin(), expected.end());
    EXPECT_NE(at, lines.end()) << LogText();
    EXPECT_EQ(m_app.Terminate(), "");
}

TEST_F(GameApplicationTest, RebuildCarriesThePlayingViewsPhase)
{
    LevelStartPhase phase;
    phase.timer = 1.25f;
    phase.startFlag = 1;
    phase.phase = 2;
    FakeGameHost::ViewResult playing{true, "", true, phase};
    FakeGameHost::ViewResult fresh{true, "", true, LevelStartPhase{2.0f, 1, 1}};
    m_host.viewResults = {playing, fresh};
    ASSERT_EQ(m_app.Initialize(), "");
    m_host.lastView->updateResults = {false};
    m_host.lastView->restart = true;
    EXPECT_TRUE(m_app.Update(0.01f));
    const FakeView* rebuilt = m_host.lastView;
    EXPECT_EQ(rebuilt->phase.timer, 1.25f);
    EXPECT_EQ(rebuilt->phase.startFlag, 1);
    EXPECT_EQ(rebuilt->phase.phase, 2);
    EXPECT_EQ(m_app.Terminate(), "");
}

TEST_F(GameApplicationTest, RebuildFromTheMenuCarriesNoPhase)
{
    FakeGameHost::ViewResult menu{true, "", false, {}};
    FakeGameHost::ViewResult fresh{true, "", true, LevelStartPhase{2.0f, 1, 1}};
    m_host.viewResults = {menu, fresh};
    ASSERT_EQ(m_app.Initialize(), "");
    m_host.lastView->updateResults = {false};
    m_host.lastView->restart = true;
    EXPECT_TRUE(m_app.Update(0.01f));
    EXPECT_EQ(m_host.lastView->phase.timer, 2.0f);
    EXPECT_EQ(std::count(m_host.trace.begin(), m_host.trace.end(), "phase set"), 0);
    EXPECT_EQ(m_app.Terminate(), "");
}

// The view is asked for the editor exactly when the one it replaces had the
// editor open; the first view of a run never is.
TEST_F(GameApplicationTest, RebuildOpensTheEditorAgainWhenItWasOpen)
{
    ASSERT_EQ(m_app.Initialize(), "");
    for (const bool editorOpen : {true, false}) {
        SCOPED_TRACE(editorOpen);
        m_host.lastView->editorOpen = editorOpen;
        m_host.lastView->updateResults = {false};
        m_host.lastView->restart = true;
        EXPECT_TRUE(m_app.Update(0.01f));
        ASSERT_FALSE(m_host.editorAsked.empty());
        EXPECT_EQ(m_host.editorAsked.back(), editorOpen);
    }
    EXPECT_EQ(m_host.editorAsked, (std::vector<bool>{false, true, false}));
    EXPECT_EQ(m_app.Terminate(), "");
}

// The first view reads the settings file; a rebuilt one is handed what the
// view it replaces holds, the display settings just applied, since its end
// may not have been able to write them.
TEST_F(GameApplicationTest, RebuildHandsTheAppliedSettingsToTheNewView)
{
    ASSERT_EQ(m_app.Initialize(), "");
    ViewSettings& applied = m_host.lastView->settings;
    applied.width = 1024;
    applied.height = 768;
    applied.fullscreen = false;
    applied.aaSamples = 4;
    applied.musicVolume = 0.25f;
    m_host.lastView->updateResults = {false};
    m_host.lastView->restart = true;
    EXPECT_TRUE(m_app.Update(0.01f));
    ASSERT_EQ(m_host.chosenAsked.size(), 2u);
    EXPECT_FALSE(m_host.chosenAsked[0].has_value());
    ASSERT_TRUE(m_host.chosenAsked[1].has_value());
    const ViewSettings& handed = *m_host.chosenAsked[1];
    EXPECT_EQ(handed.width, 1024);
    EXPECT_EQ(handed.height, 768);
    EXPECT_FALSE(handed.fullscreen);
    EXPECT_EQ(handed.aaSamples, 4);
    EXPECT_EQ(handed.musicVolume, 0.25f);
    EXPECT_EQ(m_app.Terminate(), "");
}

TEST_F(GameApplicationTest, ViewEndingWithoutRestartEndsTheProgram)
{
    ASSERT_EQ(m_app.Initialize(), "");
    m_host.lastView->updateResults = {true, false};
    // The music plays on while frames go on, and stops once they end.
    EXPECT_TRUE(m_app.Update(0.01f));
    EXPECT_EQ(m_host.lastView->musicStops, 0);
    EXPECT_FALSE(m_app.Update(0.01f));
    EXPECT_EQ(m_host.lastView->musicStops, 1);
    EXPECT_EQ(m_host.viewsAsked, 1);
    EXPECT_EQ(m_app.Terminate(), "");
    EXPECT_EQ(m_host.trace.back(), "model deleted");
}

class RecordingBox final : public platform::MessageBox {
public:
    void Show(const char* caption, const char* text) override { shown.push_back(std::string(caption) + "|" + text); }
    std::vector<std::string> shown;
};

class EmptyPump final : public platform::MessagePump {
public:
    bool Peek(platform::Message&) override { return false; }
    void Dispatch(const platform::Message&) override {}
};

TEST_F(GameApplicationTest, FailedRebuildEndsWithATerminationErrorAndMinusOne)
{
    // The first view asks for a rebuild at its first frame; the new one fails.
    FakeGameHost::ViewResult rebuilding{true, "", false, {}, {false}, true};
    FakeGameHost::ViewResult failing{false, "", false, {}};
    m_host.viewResults = {rebuilding, failing};
    ASSERT_EQ(Application::Instance(), &m_app);
    EmptyPump pump;
    RecordingBox box;
    EXPECT_EQ(RunApplication(pump, box), -1);
    EXPECT_EQ(box.shown, std::vector<std::string>{"Termination Error|Unable to create view"});
    EXPECT_EQ(m_host.viewsAsked, 2);
}

// A second copy on the same per-user folder stops before it touches anything
// there: the log of the copy that runs stays as it is, and no model is made
// that could save over its files. The lock goes with the copy holding it.
TEST_F(GameApplicationTest, ASecondCopyOnTheFolderIsRefusedAndTouchesNothing)
{
    const std::string logPath = m_user / "Kestrine/Vorlix/Vorlix.log";
    testing_support::WriteWholeFile(logPath, "a line of the copy that runs\r\n");
    EXPECT_EQ(GameApplication::LockPath(), String(m_user / "Kestrine/Vorlix/Vorlix.lock"));
    {
        const platform::FileLock running(GameApplication::LockPath().Std());
        ASSERT_EQ(running.GetState(), platform::FileLock::State::HELD);
        EmptyPump pump;
        RecordingBox box;
        EXPECT_EQ(RunApplication(pump, box), -1);
        EXPECT_EQ(box.shown,
                  std::vector<std::string>{"Initialization Error|Vorlix is already running for this user."});
        EXPECT_EQ(m_host.viewsAsked, 0);
        EXPECT_EQ(ReadWholeFile(logPath), "a line of the copy that runs\r\n");
    }
    EXPECT_EQ(m_app.Initialize(), "");
    EXPECT_EQ(LogText().rfind("FakeView 1 created\r\n", 0), 0u) << LogText();
    // While it runs, this start keeps the next one out.
    EXPECT_EQ(platform::FileLock(GameApplication::LockPath().Std()).GetState(), platform::FileLock::State::TAKEN);
}

// A folder in the lock's place would let every copy start: it is kept
// aside, a plain file takes its place, and the lock is held on that.
TEST_F(GameApplicationTest, AFolderInTheLocksPlaceIsKeptAsideAndTheLockHeld)
{
    const std::string lock = m_user / "Kestrine/Vorlix/Vorlix.lock";
    std::filesystem::create_directory(lock);
    EXPECT_EQ(m_app.Initialize(), "");
    EXPECT_TRUE(std::filesystem::is_directory(lock + ".bad"));
    EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(lock)));
    EXPECT_NE(LogText().find("GameApplication::Initialize : '" + lock + "' was a folder; it was kept as '" + lock +
                             ".bad' and a plain file of its own took its place"),
              std::string::npos)
        << LogText();
    EXPECT_EQ(platform::FileLock(lock).GetState(), platform::FileLock::State::TAKEN);
    EXPECT_EQ(m_host.viewsAsked, 1);
}

// Links in place of the log and the lock are not followed: what they name,
// a file of the player's elsewhere or nothing at all, stays as it is, and
// plain files of the program's own take their places.
TEST_F(GameApplicationTest, LinksInPlaceOfTheLogAndTheLockAreReplaced)
{
    TempFolder outside;
    testing_support::WriteWholeFile(outside / "notes.txt", "the player's notes\n");
    const std::string folder = m_user / "Kestrine/Vorlix";
    std::filesystem::create_symlink(outside / "notes.txt", folder + "/Vorlix.log");
    std::filesystem::create_symlink(outside / "missing.lock", folder + "/Vorlix.lock");
    EXPECT_EQ(m_app.Initialize(), "");
    EXPECT_EQ(m_app.Terminate(), "");

    EXPECT_EQ(ReadWholeFile(outside / "notes.txt"), "the player's notes\n");
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(outside / "missing.lock")));
    for (const char* name : {"/Vorlix.log", "/Vorlix.lock"})
        EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(folder + name))) << name;
    const std::vector<std::string> lines = LogLines();
    ASSERT_GE(lines.size(), 3u) << LogText();
    EXPECT_EQ(lines[0], "Log : '" + folder + "/Vorlix.log' was a link; a plain file of its own took its place");
    EXPECT_EQ(lines[1], "GameApplication::Initialize : '" + folder +
                            "/Vorlix.lock' was a link; a plain file of its own took its place");
    EXPECT_EQ(lines[2], "FakeView 1 created");
    // The next start finds its own files and says nothing of links.
    EXPECT_EQ(m_app.Initialize(), "");
    EXPECT_EQ(LogText().find("was a link"), std::string::npos) << LogText();
}

} // namespace
