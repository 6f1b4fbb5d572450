#include "core/FileLoadListener.h"
#include "core/MemoryFile.h"

#include "LogCapture.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <ostream>
#include <filesystem>
#include <sys/stat.h>
#include <vector>

using testing_support::LogCapture;
using testing_support::ReadWholeFile;
using testing_support::TempFolder;
using testing_support::WriteWholeFile;

namespace {

// A MemoryFile holding `bytes`, read from a real file.
class MemoryFileTest : public ::testing::Test {
protected:
    void Load(const std::string& bytes)
    {
        WriteWholeFile(m_folder / "file.bin", bytes);
        ASSERT_TRUE(m_file.Open((m_folder / "file.bin").c_str()));
    }

    TempFolder m_folder;
    MemoryFile m_file;
};

struct ReadLineCase {
    const char* name;
    std::string bytes;
    unsigned capacity;
    std::vector<std::string> lines; // then null
};

void PrintTo(const ReadLineCase& c, std::ostream* out)
{
    *out << c.name;
}

class ReadLineTest : public MemoryFileTest, public ::testing::WithParamInterface<ReadLineCase> {};

TEST_P(ReadLineTest, GivesLinesThenNull)
{
    const ReadLineCase& c = GetParam();
    Load(c.bytes);
    std::vector<char> buffer(c.capacity + 8, 'X');
    for (const std::string& line : c.lines) {
        char* got = m_file.ReadLine(buffer.data(), c.capacity);
        ASSERT_NE(got, nullptr) << "before " << line;
        EXPECT_EQ(got, buffer.data());
        EXPECT_EQ(std::string(got), line);
        // Never more than capacity bytes written, terminator included.
        EXPECT_EQ(buffer[c.capacity], 'X');
    }
    EXPECT_EQ(m_file.ReadLine(buffer.data(), c.capacity), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReadLineTest,
    ::testing::Values(ReadLineCase{"BlankLinesSkipped", "a\r\n\r\nb", 256, {"a", "b"}},
                      ReadLineCase{"LongLineInPieces", "abcdef\n", 4, {"abc", "def"}},
                      ReadLineCase{"BreakAtCursorGivesEmpty", "\nx", 16, {"", "x"}},
                      ReadLineCase{"LoneCrSeparates", "a\rb\r", 16, {"a", "b"}},
                      ReadLineCase{"CapacityTwoOneByteAtATime", "ab\n", 2, {"a", "b"}}),
    [](const ::testing::TestParamInfo<ReadLineCase>& info) { return std::string(info.param.name); });

TEST_F(MemoryFileTest, ReadLineBelowCapacityTwoIsNullAndKeepsCursor)
{
    Load("abc\n");
    char buffer[4] = {'X', 'X', 'X', 'X'};
    EXPECT_EQ(m_file.ReadLine(buffer, 0), nullptr);
    EXPECT_EQ(m_file.ReadLine(buffer, 1), nullptr);
    EXPECT_EQ(buffer[0], 'X');
    EXPECT_EQ(m_file.GetPosition(), 0u);
}

TEST_F(MemoryFileTest, ReadStopsAtTheEnd)
{
    Load("0123456789");
    m_file.SetPosition(7);
    char buffer[16] = {};
    EXPECT_EQ(m_file.Read(buffer, 10), 3u);
    EXPECT_STREQ(buffer, "789");
    EXPECT_EQ(m_file.GetPosition(), 10u);
    EXPECT_EQ(m_file.Read(buffer, 10), 0u);
    // A cursor set past the end reads as the end.
    m_file.SetPosition(1000);
    EXPECT_EQ(m_file.Read(buffer, 1), 0u);
    char line[8];
    EXPECT_EQ(m_file.ReadLine(line, sizeof(line)), nullptr);
}

TEST_F(MemoryFileTest, CopyDataIgnoresTheCursor)
{
    Load("hello");
    m_file.SetPosition(3);
    char buffer[8] = {};
    EXPECT_FALSE(m_file.CopyData(buffer, 8));
    EXPECT_EQ(std::string(buffer, 5), "hello");
    char two[2];
    EXPECT_TRUE(m_file.CopyData(two, 2));
    EXPECT_EQ(std::string(two, 2), "he");
    EXPECT_EQ(m_file.GetPosition(), 3u);
}

TEST_F(MemoryFileTest, OpenReadsOnlyRegularFiles)
{
    std::filesystem::create_directories(m_folder / "data/levels");
    WriteWholeFile(m_folder / "old.txt", "old");
    MemoryFile file;
    ASSERT_TRUE(file.Open((m_folder / "old.txt").c_str()));
    EXPECT_FALSE(file.Open((m_folder / "data/levels/").c_str()));
    EXPECT_FALSE(file.Open((m_folder / "data/levels").c_str()));
    EXPECT_FALSE(file.Open((m_folder / "missing.txt").c_str()));
    EXPECT_FALSE(file.Open(""));
    EXPECT_EQ(file.Size(), 0);
    EXPECT_EQ(file.Data(), nullptr);
}

TEST_F(MemoryFileTest, EmptyDiskFileOpensWithNoBytes)
{
    Load("");
    EXPECT_EQ(m_file.Size(), 0);
    char buffer[4];
    EXPECT_EQ(m_file.Read(buffer, 4), 0u);
}

TEST_F(MemoryFileTest, DiskLookupIgnoresLetterCaseWhenExactNameMisses)
{
    WriteWholeFile(m_folder / "Data/Sub/File.TXT", "found");
    MemoryFile file;
    ASSERT_TRUE(file.Open((m_folder / "data\\sub\\file.txt").c_str()));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(file.Data()), file.Size()), "found");
    EXPECT_FALSE(file.Open((m_folder / "data/sub/other.txt").c_str()));
    EXPECT_FALSE(file.Open((m_folder / "nodata/sub/file.txt").c_str()));
}

class RecordingListener : public FileLoadListener {
public:
    void OnFileLoad(const String& fileName) override { names.push_back(fileName.Std()); }
    std::vector<std::string> names;
};

TEST_F(MemoryFileTest, ListenerHearsTheRawNameAndTheFileKeepsSlashes)
{
    WriteWholeFile(m_folder / "data/x.txt", "x");
    RecordingListener listener;
    FileLoadListener::Set(&listener);
    const std::string raw = m_folder.Path() + "\\data\\x.txt";
    MemoryFile file;
    const bool opened = file.Open(raw.c_str());
    MemoryFile missing;
    missing.Open("");
    FileLoadListener::Set(nullptr);

    EXPECT_TRUE(opened);
    ASSERT_EQ(listener.names.size(), 1u);
    EXPECT_EQ(listener.names[0], raw);
    EXPECT_EQ(file.GetFileName(), String(m_folder / "data/x.txt"));
}

TEST_F(MemoryFileTest, SaveCreatesFoldersAndRewritesWithNewContent)
{
    const std::string target = m_folder / "one/two/file.xml";
    MemoryFile file;
    file.AppendString("first");
    ASSERT_TRUE(file.SaveAs((m_folder.Path() + "\\one\\two\\file.xml").c_str()));
    EXPECT_EQ(ReadWholeFile(target), "first");
    EXPECT_EQ(file.Size(), 0);
    EXPECT_EQ(file.GetFileName(), String(target));

    const char more[] = {'a', '\0', 'b'};
    file.Append(more, 3);
    ASSERT_TRUE(file.Save());
    EXPECT_EQ(ReadWholeFile(target), std::string(more, 3));
    // Only the target is left in its folder: no temporary file.
    size_t entries = 0;
    for (const auto& entry : std::filesystem::directory_iterator(m_folder / "one/two")) {
        (void)entry;
        ++entries;
    }
    EXPECT_EQ(entries, 1u);
}

TEST_F(MemoryFileTest, FailedSaveIsLoggedAndKeepsTheBytes)
{
    LogCapture log;
    // A folder in place of the file: the new content cannot take its place.
    std::filesystem::create_directories(m_folder / "taken/inside");
    MemoryFile file;
    file.AppendString("text");
    EXPECT_FALSE(file.SaveAs((m_folder / "taken").c_str()));
    EXPECT_EQ(file.Size(), 4);
    EXPECT_TRUE(log.Contains("MemoryFile::Save : Could not write '" + (m_folder / "taken") + "'"));
    EXPECT_TRUE(std::filesystem::is_directory(m_folder / "taken/inside"));
    size_t entries = 0;
    for (const auto& entry : std::filesystem::directory_iterator(m_folder.Path())) {
        (void)entry;
        ++entries;
    }
    EXPECT_EQ(entries, 1u);

    // Below a regular file no folder can be made.
    WriteWholeFile(m_folder / "plain", "p");
    EXPECT_FALSE(file.SaveAs((m_folder / "plain/sub/x.xml").c_str()));
    EXPECT_EQ(ReadWholeFile(m_folder / "plain"), "p");
    MemoryFile unnamed;
    EXPECT_FALSE(unnamed.Save());
    EXPECT_TRUE(log.Contains("MemoryFile::Save : No file name\r\n"));
}

TEST_F(MemoryFileTest, SaveKeepsTheModeAPlainCreateGives)
{
    MemoryFile file;
    file.AppendString("x");
    ASSERT_TRUE(file.SaveAs((m_folder / "mode.txt").c_str()));
    const mode_t mask = ::umask(0);
    ::umask(mask);
    const auto perms = std::filesystem::status(m_folder / "mode.txt").permissions();
    EXPECT_EQ(static_cast<unsigned>(perms) & 0777u, 0666u & ~static_cast<unsigned>(mask));
}

// A private file stays private when it is saved again.
TEST_F(MemoryFileTest, SaveKeepsTheModeOfTheReplacedFile)
{
    for (const unsigned mode : {0600u, 0640u, 0444u}) {
        const std::string target = m_folder / "kept.xml";
        WriteWholeFile(target, "old");
        ASSERT_EQ(::chmod(target.c_str(), mode), 0);
        MemoryFile file;
        file.AppendString("new");
        ASSERT_TRUE(file.SaveAs(target.c_str()));
        EXPECT_EQ(ReadWholeFile(target), "new");
        struct stat info;
        ASSERT_EQ(::stat(target.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 07777u, mode) << std::oct << mode;
    }
}

// Saves cut short leave "<file>.XXXXXX" beside the file; the next save of
// that file removes them, and touches nothing else.
TEST_F(MemoryFileTest, SaveRemovesTheTemporariesOfInterruptedSaves)
{
    const std::vector<std::string> stale = {"model.xml.a1B2c3", "model.xml.XYZ789", "model.xml.000000"};
    const std::vector<std::string> kept = {"model.xml.bad",    "model.xml.backup",  "model.xml.a1B2c3d",
                                           "other.xml.a1B2c3", "model.xmlXa1B2c3", "model.xml.a1-2c3"};
    for (const std::string& name : stale)
        WriteWholeFile(m_folder / name, "half");
    for (const std::string& name : kept)
        WriteWholeFile(m_folder / name, "mine");
    MemoryFile file;
    file.AppendString("whole");
    ASSERT_TRUE(file.SaveAs((m_folder / "model.xml").c_str()));
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(m_folder.Path()))
        left.push_back(entry.path().filename().string());
    std::sort(left.begin(), left.end());
    std::vector<std::string> expected = kept;
    expected.push_back("model.xml");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(left, expected);
    EXPECT_EQ(ReadWholeFile(m_folder / "model.xml"), "whole");
}

} // namespace
