#include "core/Log.h"

#include "platform/LastError.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

using testing_support::FileExists;
using testing_support::ReadWholeFile;
using testing_support::TempFolder;

namespace {

class LogTest : public ::testing::Test {
protected:
    TempFolder m_folder;
    std::string Path(const char* name) const { return m_folder / name; }
};

TEST_F(LogTest, LinesEndInCrLfAndAreOnDiskAtOnce)
{
    Log::Create(Path("a.log").c_str());
    ASSERT_NE(Log::Get(), nullptr);
    Log::Write("abc");
    EXPECT_EQ(ReadWholeFile(Path("a.log")), "abc\r\n");
    Log::Write("\nBEFORE RELEASE");
    Log::Printf("%s : %i", "X::Y", 7);
    EXPECT_EQ(ReadWholeFile(Path("a.log")), "abc\r\n\nBEFORE RELEASE\r\nX::Y : 7\r\n");
}

TEST_F(LogTest, ClearEmptiesAnExistingFileAndCreatesNone)
{
    Log::Create(Path("missing.log").c_str());
    Log::Clear();
    EXPECT_FALSE(FileExists(Path("missing.log")));
    Log::Write("first");
    Log::Clear();
    EXPECT_TRUE(FileExists(Path("missing.log")));
    EXPECT_EQ(ReadWholeFile(Path("missing.log")), "");
}

TEST_F(LogTest, LongLinesAreCutAtTheBuffer)
{
    Log::Create(Path("long.log").c_str());
    const std::string text(9000, 'q');
    Log::Printf("%s", text.c_str());
    Log::Write(text.c_str());
    const std::string line = std::string(8191, 'q') + "\r\n";
    EXPECT_EQ(ReadWholeFile(Path("long.log")), line + line);
    // A list too long for the buffer is written whole where it is asked.
    Log::WriteWhole(text.c_str());
    EXPECT_EQ(ReadWholeFile(Path("long.log")), line + line + text + "\r\n");
}

TEST_F(LogTest, SecondLogReplacesTheFirst)
{
    Log::Create(Path("one.log").c_str());
    Log::Write("one");
    Log::Create(Path("two.log").c_str());
    Log::Write("two");
    EXPECT_EQ(ReadWholeFile(Path("one.log")), "one\r\n");
    EXPECT_EQ(ReadWholeFile(Path("two.log")), "two\r\n");
}

// A log that cannot be written must not lose its lines: they go to standard
// error, after one line that says why.
struct UnwritableLog {
    const char* name;
    // The path to log to, made from the test's folder.
    std::string (*path)(const TempFolder& folder);
    const char* step;
    int error;
};

class LogToStandardErrorTest : public ::testing::TestWithParam<UnwritableLog> {
protected:
    TempFolder m_folder;
};

TEST_P(LogToStandardErrorTest, LinesGoToStandardError)
{
    const std::string path = GetParam().path(m_folder);
    Log::Create(path.c_str());
    ::testing::internal::CaptureStderr();
    Log::Write("first");
    Log::Printf("second %i", 2);
    const std::string shown = ::testing::internal::GetCapturedStderr();
    Log::Create("");
    EXPECT_EQ(shown, "Log : Could not " + std::string(GetParam().step) + " '" + path + "' (" +
                         std::strerror(GetParam().error) + "); the log continues here\nfirst\nsecond 2\n");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LogToStandardErrorTest,
    ::testing::Values(
        // A folder that cannot hold the file: a read-only or missing one
        // fails the same way for every user, root included.
        UnwritableLog{"FolderIsAFile",
                      [](const TempFolder& folder) {
                          std::ofstream(folder / "plain") << "x";
                          return folder / "plain/Vorlix.log";
                      },
                      "open", ENOTDIR},
        // Every write fails as on a full disk.
        UnwritableLog{"DiskIsFull", [](const TempFolder&) { return std::string("/dev/full"); }, "write",
                      ENOSPC}),
    [](const ::testing::TestParamInfo<UnwritableLog>& info) { return std::string(info.param.name); });

TEST_F(LogTest, EmptyPathWritesNowhere)
{
    Log::Create("");
    ::testing::internal::CaptureStderr();
    Log::Write("nowhere");
    Log::Clear();
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

TEST_F(LogTest, FileIsOpenedOnceForAllLines)
{
    Log::Create(Path("kept.log").c_str());
    Log::Write("one");
    // Lines go on reaching the file opened for the first one, even once its
    // name is gone: the log does not open it again for every line.
    ASSERT_EQ(std::rename(Path("kept.log").c_str(), Path("moved.log").c_str()), 0);
    Log::Write("two");
    Log::Clear();
    Log::Write("three");
    EXPECT_FALSE(FileExists(Path("kept.log")));
    EXPECT_EQ(ReadWholeFile(Path("moved.log")), "three\r\n");
    Log::Create("");
}

TEST_F(LogTest, WriteLastErrorWritesCodeAndMessageThenClears)
{
    Log::Create(Path("err.log").c_str());
    platform::LastError::Set(0);
    Log::WriteLastError("Nothing");
    EXPECT_FALSE(FileExists(Path("err.log")));
    errno = ENOENT;
    platform::LastError::SetFromErrno();
    Log::WriteLastError("Open");
    EXPECT_EQ(ReadWholeFile(Path("err.log")), "Open : (2) No such file or directory\r\n");
    EXPECT_EQ(platform::LastError::Code(), 0);
}

} // namespace
