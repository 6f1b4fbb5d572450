#include "core/Directories.h"
#include "core/FileLoadListener.h"
#include "core/MemoryFile.h"

#include "LogCapture.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <ostream>
#include <filesystem>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// Every umask call of the program's code in this test program comes here
// first, so that a test sees whether a save changed it.
namespace {
int g_umaskCalls = 0;
} // namespace

extern "C" mode_t umask(mode_t mask) noexcept
{
    ++g_umaskCalls;
    return static_cast<mode_t>(::syscall(SYS_umask, mask));
}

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
    EXPECT_TRUE(log.Contains("MemoryFile::Save : Could not create the folders of '" + (m_folder / "plain/sub/x.xml") +
                             "' : (20) Not a directory\r\n"))
        << log.Text();
    MemoryFile unnamed;
    EXPECT_FALSE(unnamed.Save());
    EXPECT_TRUE(log.Contains("MemoryFile::Save : No file name\r\n"));
}

// A new file gets the mode a plain create gives under the process's umask,
// and the umask is never changed on the way: the sound and GL threads make
// files of their own meanwhile.
TEST_F(MemoryFileTest, SaveKeepsTheModeAPlainCreateGivesWithoutChangingTheUmask)
{
    for (const mode_t mask : {022u, 077u, 002u}) {
        const mode_t before = ::umask(mask);
        const int callsBefore = g_umaskCalls;
        const std::string target = m_folder / ("mode" + std::to_string(mask) + ".txt");
        MemoryFile file;
        file.AppendString("x");
        ASSERT_TRUE(file.SaveAs(target.c_str()));
        EXPECT_EQ(g_umaskCalls, callsBefore) << std::oct << mask;
        ::umask(before);
        const auto perms = std::filesystem::status(target).permissions();
        EXPECT_EQ(static_cast<unsigned>(perms) & 0777u, 0666u & ~static_cast<unsigned>(mask)) << std::oct << mask;
    }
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

// Saves cut short leave temporaries beside the file: "<file>.<process>.
// <six letters and digits>.tmp". The next save of that file removes those
// that no save under way can still write (older than a save takes, and of no
// process that runs), and touches nothing else: the player's own copies
// beside it stay, whatever their names.
TEST_F(MemoryFileTest, SaveRemovesOnlyTheTemporariesNoSaveUnderWayCanOwn)
{
    const pid_t gone = ::fork();
    if (gone == 0)
        ::_exit(0);
    ASSERT_GT(gone, 0);
    int status;
    ASSERT_EQ(::waitpid(gone, &status, 0), gone);
    const std::string dead = std::to_string(gone);
    const std::string own = std::to_string(::getpid());
    const std::string running = std::to_string(::getppid());
    const struct {
        std::string name;
        bool old;
        bool removed;
    } cases[] = {
        {"model.xml." + dead + ".Ab12Cd.tmp", true, true},
        {"model.xml." + own + ".zZ99zz.tmp", true, true},
        // Young enough to be a save under way, of a process of another
        // machine on a shared folder, say.
        {"model.xml." + dead + ".Qw12er.tmp", false, false},
        // Its process runs, and may be saving still.
        {"model.xml." + running + ".Ab12Cd.tmp", true, false},
        {"model.xml.bad", true, false},
        // The player's own copies: six letters and digits are no name of
        // this program's.
        {"model.xml.Copy01", true, false},
        {"model.xml.v2copy", true, false},
        {"model.xml.202412", true, false},
        {"model.xml.Backup", true, false},
        {"model.xml.a1B2c3", true, false},
        {"model.xml.backup", true, false},
        {"model.xml.a1B2c3d", true, false},
        {"other.xml.a1B2c3", true, false},
        {"model.xmlXa1B2c3", true, false},
        {"model.xml.a1-2c3", true, false},
        {"model.xml.12x.Ab12Cd.tmp", true, false},
        {"model.xml." + dead + ".Ab12Cd.txt", true, false},
        {"model.xml." + dead + ".Ab1.tmp", true, false},
    };
    const auto longAgo = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
    for (const auto& c : cases) {
        WriteWholeFile(m_folder / c.name, "half");
        if (c.old)
            std::filesystem::last_write_time(m_folder / c.name, longAgo);
    }
    MemoryFile file;
    file.AppendString("whole");
    ASSERT_TRUE(file.SaveAs((m_folder / "model.xml").c_str()));
    for (const auto& c : cases)
        EXPECT_EQ(std::filesystem::exists(m_folder / c.name), !c.removed) << c.name;
    EXPECT_EQ(ReadWholeFile(m_folder / "model.xml"), "whole");

    // The same beside an edited level.
    WriteWholeFile(m_folder / "level05.lvl.Mine01", "the player's copy");
    std::filesystem::last_write_time(m_folder / "level05.lvl.Mine01", longAgo);
    file.AppendString("level");
    ASSERT_TRUE(file.SaveAs((m_folder / "level05.lvl").c_str()));
    EXPECT_EQ(ReadWholeFile(m_folder / "level05.lvl.Mine01"), "the player's copy");
}

// A relative name is a data name, kept in its per-user copy; one that has
// none would be written relative to the working folder, or outside it.
TEST_F(MemoryFileTest, SaveRefusesARelativeNameWithNoPerUserCopy)
{
    const std::string run = m_folder / "run";
    std::filesystem::create_directories(run);
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(run);
    LogCapture log;
    for (const char* name : {"sub/../../escaped.txt", "../escaped.txt", "sub\\..\\..\\escaped.txt", "C:escaped.txt"}) {
        MemoryFile file;
        file.AppendString("outside");
        EXPECT_FALSE(file.SaveAs(name)) << name;
        EXPECT_EQ(file.Size(), 7) << name;
        EXPECT_TRUE(log.Contains("MemoryFile::Save : Refused file name '" + file.GetFileName().Std() + "'\r\n"))
            << log.Text();
    }
    std::filesystem::current_path(before);
    EXPECT_FALSE(std::filesystem::exists(m_folder / "escaped.txt"));
    EXPECT_TRUE(std::filesystem::is_empty(run));
}

// Two programs saving one per-user file over and over: every save succeeds,
// every read between them finds one whole save, and the file ends as the
// last save of one of them, with no temporary left behind.
TEST(MemoryFileTwoProcessesTest, SavingOneFileInALoopLosesNoSave)
{
    constexpr int kSaves = 300;
    const auto content = [](char who, int save) { return std::string(8192, who) + std::to_string(save); };
    const auto isWhole = [&](const MemoryFile& file) {
        const std::string bytes(reinterpret_cast<const char*>(file.Data()), static_cast<size_t>(file.Size()));
        if (bytes.size() <= 8192 || (bytes[0] != 'a' && bytes[0] != 'b'))
            return false;
        const int save = std::atoi(bytes.c_str() + 8192);
        return save >= 0 && save < kSaves && bytes == content(bytes[0], save);
    };
    const auto saveInALoop = [&](char who) {
        int failures = 0;
        for (int save = 0; save < kSaves; ++save) {
            MemoryFile file;
            file.AppendString(content(who, save).c_str());
            if (!file.SaveAs("data/shared.xml"))
                ++failures;
            MemoryFile read;
            if (!read.Open("data/shared.xml") || !isWhole(read))
                ++failures;
        }
        return failures;
    };
    const pid_t other = ::fork();
    ASSERT_GE(other, 0);
    if (other == 0)
        ::_exit(std::min(saveInALoop('b'), 100));
    EXPECT_EQ(saveInALoop('a'), 0);
    int status = 0;
    ASSERT_EQ(::waitpid(other, &status, 0), other);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "failed saves or reads of the other process";

    const std::string folder = UserCopyOf("data").Std();
    const std::string last = ReadWholeFile(folder + "/shared.xml");
    EXPECT_TRUE(last == content('a', kSaves - 1) || last == content('b', kSaves - 1)) << last.substr(8190);
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        left.push_back(entry.path().filename().string());
    EXPECT_EQ(left, std::vector<std::string>{"shared.xml"});
}

} // namespace
