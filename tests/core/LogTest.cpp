#include "core/Log.h"

#include "platform/LastError.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cerrno>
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

TEST_F(LogTest, UnopenableFileAndEmptyPathAreSilent)
{
    Log::Create(Path("no/such/folder/x.log").c_str());
    Log::Write("lost");
    EXPECT_FALSE(FileExists(Path("no")));
    Log::Create("");
    Log::Write("nowhere");
    Log::Clear();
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
