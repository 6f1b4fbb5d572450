#include "core/Log.h"

#include "platform/LastError.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>

using testing_support::FileExists;
using testing_support::ReadWholeFile;
using testing_support::TempFolder;
using testing_support::WriteWholeFile;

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
    // A device in the log's place is the system's: it is written to, never
    // moved aside.
    if (path.compare(0, 5, "/dev/") == 0) {
        EXPECT_TRUE(std::filesystem::is_character_file(path)) << path;
        EXPECT_FALSE(std::filesystem::exists(path + ".bad")) << path;
    }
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

// A link at the log's path may name any file of the player's: the log never
// writes or empties it through the link, but makes a plain file in its place
// and says so in its first line.
struct LinkedLog {
    const char* name;
    // Whether the link names a file that is there.
    bool targetThere;
    // Whether the start empties the log before its first line.
    bool cleared;
};

void PrintTo(const LinkedLog& c, std::ostream* out)
{
    *out << c.name;
}

class LinkedLogTest : public ::testing::TestWithParam<LinkedLog> {
protected:
    TempFolder m_folder;
    TempFolder m_outside;
};

TEST_P(LinkedLogTest, TheLinkGivesWayToAPlainFile)
{
    const std::string target = m_outside / "notes.txt";
    if (GetParam().targetThere)
        WriteWholeFile(target, "the player's notes\n");
    const std::string path = m_folder / "Vorlix.log";
    std::filesystem::create_symlink(target, path);
    Log::Create(path.c_str());
    if (GetParam().cleared)
        Log::Clear();
    Log::Write("first");
    Log::Clear();
    Log::Write("second");
    Log::Create("");

    if (GetParam().targetThere)
        EXPECT_EQ(ReadWholeFile(target), "the player's notes\n");
    else
        EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(target)));
    EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(path)));
    // The second Clear empties the program's own file, note and all.
    EXPECT_EQ(ReadWholeFile(path), "second\r\n");
}

INSTANTIATE_TEST_SUITE_P(Cases, LinkedLogTest,
                         ::testing::Values(LinkedLog{"ToAFileClearedFirst", true, true},
                                           LinkedLog{"ToAFileWrittenFirst", true, false},
                                           LinkedLog{"ToNothingClearedFirst", false, true},
                                           LinkedLog{"ToNothingWrittenFirst", false, false}),
                         [](const ::testing::TestParamInfo<LinkedLog>& info) { return std::string(info.param.name); });

TEST_F(LogTest, AReplacedLinkIsTheFirstLine)
{
    const std::string path = Path("Vorlix.log");
    std::filesystem::create_symlink(m_folder / "elsewhere.txt", path);
    Log::Create(path.c_str());
    Log::Clear();
    Log::Write("first");
    Log::Write("second");
    EXPECT_EQ(ReadWholeFile(path),
              "Log : '" + path + "' was a link; a plain file of its own took its place\r\nfirst\r\nsecond\r\n");
    EXPECT_FALSE(FileExists(m_folder / "elsewhere.txt"));
    Log::Create("");
}

// Lines may quote a damaged file: control characters and bytes that are not
// UTF-8 are written as \xHH, while text, tabs, line feeds and UTF-8 stay.
struct EscapeCase {
    const char* name;
    const char* text;
    const char* written;
};

void PrintTo(const EscapeCase& c, std::ostream* out)
{
    *out << c.name;
}

class LogEscapeTest : public ::testing::TestWithParam<EscapeCase> {
protected:
    TempFolder m_folder;
};

TEST_P(LogEscapeTest, EveryWayOfWritingEscapesTheSame)
{
    const std::string path = m_folder / "escape.log";
    Log::Create(path.c_str());
    Log::Write(GetParam().text);
    Log::Printf("X : '%s'", GetParam().text);
    Log::WriteWhole(GetParam().text);
    Log::Create("");
    const std::string written = GetParam().written;
    EXPECT_EQ(ReadWholeFile(path), written + "\r\nX : '" + written + "'\r\n" + written + "\r\n");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LogEscapeTest,
    ::testing::Values(EscapeCase{"PlainText", "Menu::Load : 'data/menu.xml' {a} \\ 100%", "Menu::Load : 'data/menu.xml' {a} \\ 100%"},
                      EscapeCase{"TabsAndLineFeeds", "\nASyntacticalAnalyser \t\t: x", "\nASyntacticalAnalyser \t\t: x"},
                      EscapeCase{"Utf8", "Zo\xc3\xab \xe2\x82\xac \xf0\x9f\x98\x80 \xf4\x8f\xbf\xbf",
                                 "Zo\xc3\xab \xe2\x82\xac \xf0\x9f\x98\x80 \xf4\x8f\xbf\xbf"},
                      EscapeCase{"ControlCharacters", "a\x01" "b\x1b[0m\r\x7f" "c", "a\\x01b\\x1b[0m\\x0d\\x7fc"},
                      EscapeCase{"StrayBytes", "\xff\xfe" "a\x80", "\\xff\\xfea\\x80"},
                      EscapeCase{"CutSequences", "\xc3 \xe2\x82 x\xf0\x9f\x98", "\\xc3 \\xe2\\x82 x\\xf0\\x9f\\x98"},
                      EscapeCase{"OverlongForms", "\xc0\xaf \xc1\xbf \xe0\x80\xaf \xf0\x80\x80\xaf",
                                 "\\xc0\\xaf \\xc1\\xbf \\xe0\\x80\\xaf \\xf0\\x80\\x80\\xaf"},
                      EscapeCase{"SurrogatesAndBeyondTheLastCode", "\xed\xa0\x80 \xf4\x90\x80\x80 \xf5\x80\x80\x80",
                                 "\\xed\\xa0\\x80 \\xf4\\x90\\x80\\x80 \\xf5\\x80\\x80\\x80"}),
    [](const ::testing::TestParamInfo<EscapeCase>& info) { return std::string(info.param.name); });

// Every line is UTF-8, whatever brings a byte that is not: the format or
// what it quotes. A format's own UTF-8 stays as it is.
TEST_F(LogTest, APrintfLineIsEscapedWholeAsOneText)
{
    const std::string path = Path("printf.log");
    Log::Create(path.c_str());
    Log::Printf("Unknown Token: '%s' in file %s, line %i", "x\xB4\x01\xC2", "b\xff.shader", 4);
    Log::Printf("%-6s|\xB4%.2s", "\x01", "\xB4\xB4\xB4");
    Log::Printf("Zo\xc3\xab: %s", "\xc3\xab");
    Log::Create("");
    EXPECT_EQ(ReadWholeFile(path), "Unknown Token: 'x\\xb4\\x01\\xc2' in file b\\xff.shader, line 4\r\n"
                                   "\\x01     |\\xb4\\xb4\\xb4\r\n"
                                   "Zo\xc3\xab: \xc3\xab\r\n");
}

// Lines that go to standard error are escaped the same way.
TEST_F(LogTest, StandardErrorLinesAreEscapedToo)
{
    Log::Create("/dev/full");
    ::testing::internal::CaptureStderr();
    Log::Write("bad \x02\xff byte");
    const std::string shown = ::testing::internal::GetCapturedStderr();
    Log::Create("");
    EXPECT_NE(shown.find("\nbad \\x02\\xff byte\n"), std::string::npos) << shown;
}

} // namespace
