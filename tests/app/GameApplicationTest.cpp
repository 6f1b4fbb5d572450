#include "app/GameApplication.h"
#include "FakeClock.h"
#include "core/Log.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

using testing_support::ReadWholeFile;
using testing_support::TempFolder;

TEST(GameApplicationTest, FirstStartCreatesTheLogFolderAndEmptiesTheLog)
{
    TempFolder user(true);
    const std::string logPath = user / "Kestrine/Vorlix/Vorlix.log";
    EXPECT_EQ(GameApplication::LogPath(), String(logPath));
    FakeClock clock;
    {
        GameApplication app(clock);
        EXPECT_EQ(app.Initialize(), "");
        EXPECT_EQ(app.Terminate(), "");
    }
    const std::string firstRun = ReadWholeFile(logPath);
    EXPECT_EQ(firstRun.rfind("GameApplication::Initialize : ", 0), 0u) << firstRun;
    {
        GameApplication app(clock);
        EXPECT_EQ(app.Initialize(), "");
        EXPECT_EQ(app.Terminate(), "");
    }
    // A second start empties the file before writing again.
    EXPECT_EQ(ReadWholeFile(logPath), firstRun);
}
