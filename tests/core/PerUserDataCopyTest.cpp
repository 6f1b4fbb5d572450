// The per-user copies of data names (what the editor and the menu save) as
// the program meets them on the disk: one that is damaged or cannot be read
// is renamed aside and the shipped file read in its place, and no data name
// reaches the player's own files in the same folder.
#include "core/Directories.h"
#include "core/MemoryFile.h"
#include "core/PackageList.h"
#include "core/PathNames.h"
#include "core/PlayerFileNames.h"
#include "core/XMLNode.h"

#include "LogCapture.h"
#include "ZipWriter.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using testing_support::FileExists;
using testing_support::LogCapture;
using testing_support::ReadWholeFile;
using testing_support::TempFolder;
using testing_support::WriteWholeFile;
using testing_support::ZipWriter;

namespace {

const char* const kListName = "data/Levels.xml";
const std::string kShippedList = "<xml><level_list shipped=1 /></xml>";

// A working folder with a content package that ships the level list, and
// the test's own per-user folder.
class PerUserDataCopy : public ::testing::Test {
protected:
    void SetUp() override
    {
        char cwd[4096];
        ASSERT_NE(::getcwd(cwd, sizeof(cwd)), nullptr);
        m_oldCwd = cwd;
        ASSERT_EQ(::chdir(m_work.Path().c_str()), 0);
        PackageList::Instance().Clear();
        {
            ZipWriter zip(m_work / "data.content");
            ASSERT_TRUE(zip.IsOpen());
            ASSERT_TRUE(zip.Add(kListName, kShippedList, true));
        }
        ASSERT_TRUE(PackageList::Instance().Add("data.content"));
        m_copy = UserCopyOf(kListName).Std();
        ASSERT_FALSE(m_copy.empty());
    }
    void TearDown() override
    {
        PackageList::Instance().Clear();
        ASSERT_EQ(::chdir(m_oldCwd.c_str()), 0);
    }

    // After the set-aside: the damaged bytes kept whole as "<copy>.bad", no
    // copy left under the name, the full path and the shipped file logged;
    // then a save under the name leaves the kept bytes alone.
    void ExpectSetAside(const LogCapture& log, std::uintmax_t damagedSize)
    {
        EXPECT_FALSE(FileExists(m_copy));
        ASSERT_TRUE(FileExists(m_copy + ".bad"));
        EXPECT_EQ(std::filesystem::file_size(m_copy + ".bad"), damagedSize);
        EXPECT_TRUE(log.Contains("'" + m_copy + "' could not be read and was kept as '" + m_copy + ".bad'"))
            << log.Text();
        EXPECT_TRUE(log.Contains("The per-user copy '" + m_copy + "' of '" + kListName + "'")) << log.Text();
        EXPECT_TRUE(log.Contains("the shipped file is read instead")) << log.Text();
        MemoryFile saved;
        saved.AppendString("<xml><level_list saved=1 /></xml>");
        ASSERT_TRUE(saved.SaveAs(kListName));
        EXPECT_EQ(std::filesystem::file_size(m_copy + ".bad"), damagedSize);
    }

    TempFolder m_work;
    std::string m_oldCwd;
    std::string m_copy;
};

struct DamagedCase {
    const char* name;
    std::string bytes;
};

class DamagedPerUserCopy : public PerUserDataCopy, public ::testing::WithParamInterface<DamagedCase> {};

TEST_P(DamagedPerUserCopy, IsSetAsideAndTheShippedFileParsed)
{
    LogCapture log;
    WriteWholeFile(m_copy, GetParam().bytes);
    std::unique_ptr<XMLNode> root(XMLNode::ParseFile(kListName));
    ASSERT_NE(root, nullptr) << log.Text();
    const XMLNode* list = root->Find("level_list");
    ASSERT_NE(list, nullptr);
    EXPECT_NE(list->Find("shipped"), nullptr);
    ExpectSetAside(log, GetParam().bytes.size());
}

INSTANTIATE_TEST_SUITE_P(Cases, DamagedPerUserCopy,
                         ::testing::Values(DamagedCase{"Empty", ""}, DamagedCase{"Garbage", "\x01\x7f garbage ]]>"},
                                           DamagedCase{"Truncated", "<xml><level_list><levels><level name=\"data/le"}),
                         [](const ::testing::TestParamInfo<DamagedCase>& info) { return std::string(info.param.name); });

TEST_F(PerUserDataCopy, UnreadableCopyIsSetAsideAndTheShippedFileRead)
{
    // Mode 000 keeps out all but root; a file larger than any the program
    // reads is refused to root as well (sparse, so it costs no disk).
    struct Case {
        const char* name;
        bool onlyWithoutRoot;
    };
    for (const Case& c : {Case{"mode 000", true}, Case{"too large", false}}) {
        SCOPED_TRACE(c.name);
        if (c.onlyWithoutRoot && ::geteuid() == 0)
            continue;
        std::filesystem::remove(m_copy + ".bad");
        WriteWholeFile(m_copy, "<xml><level_list mine=1 /></xml>");
        std::uintmax_t size = std::filesystem::file_size(m_copy);
        if (c.onlyWithoutRoot) {
            ASSERT_EQ(::chmod(m_copy.c_str(), 0), 0);
        } else {
            size = (1ull << 30) + 1;
            std::filesystem::resize_file(m_copy, size);
        }
        LogCapture log;
        MemoryFile file;
        ASSERT_TRUE(file.Open(kListName)) << log.Text();
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(file.Data()), size_t(file.Size())), kShippedList);
        EXPECT_FALSE(file.IsFromUserCopy());
        ExpectSetAside(log, size);
        std::filesystem::remove(m_copy);
    }
}

TEST_F(PerUserDataCopy, DamagedCopyWithNoShippedFileIsSetAsideAndGivesNothing)
{
    LogCapture log;
    const std::string name = "data/levels/mine.lvl";
    const std::string copy = UserCopyOf(name.c_str()).Std();
    WriteWholeFile(copy, "<xml><level");
    EXPECT_EQ(XMLNode::ParseFile(name.c_str()), nullptr);
    EXPECT_FALSE(FileExists(copy));
    EXPECT_EQ(ReadWholeFile(copy + ".bad"), "<xml><level");
    EXPECT_TRUE(log.Contains("The per-user copy '" + copy + "' of '" + name +
                             "' does not parse and is not used; no shipped file has that name"))
        << log.Text();
}

// A pipe or a folder in a copy's place holds nothing to read and would make
// every save of the name fail: it is kept aside, named in the log, and the
// shipped file read. The pipe is never waited on.
TEST_F(PerUserDataCopy, APipeOrAFolderInACopysPlaceIsSetAsideAndTheShippedFileRead)
{
    std::filesystem::create_directories(std::filesystem::path(m_copy).parent_path());
    for (const char* kind : {"pipe", "folder"}) {
        SCOPED_TRACE(kind);
        std::filesystem::remove_all(m_copy + ".bad");
        if (std::string(kind) == "pipe")
            ASSERT_EQ(::mkfifo(m_copy.c_str(), 0644), 0);
        else
            WriteWholeFile(m_copy + "/inside.txt", "the player's");
        // Should the open wait for a writer, one comes after two seconds, so
        // that the fault shows as a slow open rather than a hung test.
        std::atomic<bool> done{false};
        std::thread writer([&] {
            for (int i = 0; i < 400 && !done; ++i) {
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
                if (i >= 40) {
                    const int descriptor = ::open(m_copy.c_str(), O_WRONLY | O_NONBLOCK);
                    if (descriptor >= 0)
                        ::close(descriptor);
                }
            }
        });
        LogCapture log;
        const auto start = std::chrono::steady_clock::now();
        MemoryFile file;
        const bool opened = file.Open(kListName);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        done = true;
        writer.join();
        ASSERT_TRUE(opened);
        EXPECT_LT(seconds, 1.0) << "the open waited for the pipe";
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(file.Data()), size_t(file.Size())), kShippedList);
        EXPECT_FALSE(file.IsFromUserCopy());
        EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(m_copy)));
        const auto kept = std::filesystem::symlink_status(m_copy + ".bad").type();
        EXPECT_EQ(kept, std::string(kind) == "pipe" ? std::filesystem::file_type::fifo
                                                     : std::filesystem::file_type::directory);
        EXPECT_TRUE(log.Contains("The per-user copy '" + m_copy + "' of '" + kListName +
                                 "' is no regular file and is not used; the shipped file is read instead"))
            << log.Text();
    }
    EXPECT_EQ(ReadWholeFile(m_copy + ".bad/inside.txt"), "the player's");
}

TEST_F(PerUserDataCopy, ReadableCopyIsReadAndKept)
{
    WriteWholeFile(m_copy, "<xml><level_list mine=1 /></xml>");
    std::unique_ptr<XMLNode> root(XMLNode::ParseFile(kListName));
    ASSERT_NE(root, nullptr);
    EXPECT_NE(root->Find("level_list")->Find("mine"), nullptr);
    EXPECT_TRUE(FileExists(m_copy));
    EXPECT_FALSE(FileExists(m_copy + ".bad"));
}

struct PlayerNameCase {
    std::string name;
    bool player;
};

class PlayerFileNameTest : public ::testing::TestWithParam<PlayerNameCase> {};

TEST_P(PlayerFileNameTest, TellsThePlayersOwnFilesInAnyForm)
{
    const String name(GetParam().name.c_str(), GetParam().name.size());
    EXPECT_EQ(IsPlayerFileName(name), GetParam().player);
    // A name of the player's is no data name at all.
    EXPECT_EQ(IsSafeDataPath(name), !GetParam().player);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PlayerFileNameTest,
    ::testing::Values(PlayerNameCase{"data/model.xml", true}, PlayerNameCase{"DATA/Model.XML", true},
                      PlayerNameCase{"data\\model.xml", true}, PlayerNameCase{"./data/model.xml", true},
                      PlayerNameCase{"data//model.xml", true}, PlayerNameCase{"data/./model.xml", true},
                      PlayerNameCase{"data/model.xml.bad", true}, PlayerNameCase{"data/model.xml.bad.3", true},
                      PlayerNameCase{"data/model.xml.a1B2c3", true}, PlayerNameCase{"data/highscore.score", true},
                      PlayerNameCase{"data/ViewSettings.xml", true}, PlayerNameCase{"Vorlix.log", true},
                      PlayerNameCase{"vorlix.LOCK", true}, PlayerNameCase{"Vorlix.lock.bad", true},
                      PlayerNameCase{std::string("data/model.xml\0.lvl", 19), true},
                      PlayerNameCase{"data/Levels.xml", false}, PlayerNameCase{"data/levels/level01.lvl", false},
                      PlayerNameCase{"data/model.xmlx", false}, PlayerNameCase{"data/themes/model.xml", false},
                      PlayerNameCase{"model.xml", false}, PlayerNameCase{"data/gamedescription.game", false}));

TEST_F(PerUserDataCopy, NoDataNameReachesThePlayersFiles)
{
    const std::string profile = (GetUserFilesFolder() + "data/model.xml").Std();
    WriteWholeFile(profile, "<xml><Model/></xml>");
    LogCapture log;
    for (const char* name : {"data/model.xml", "Data\\Model.xml", "./data//model.xml"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(UserCopyOf(name).empty());
        EXPECT_FALSE(CheckDataPath(name, "Test"));
        EXPECT_FALSE(MemoryFile::Exists(name));
        MemoryFile read;
        EXPECT_FALSE(read.Open(name));
        EXPECT_EQ(XMLNode::ParseFile(name), nullptr);
        MemoryFile written;
        written.AppendString("<xml><theme/></xml>");
        EXPECT_FALSE(written.SaveAs(name));
    }
    EXPECT_EQ(ReadWholeFile(profile), "<xml><Model/></xml>");
    EXPECT_TRUE(log.Contains("MemoryFile::Save : Refused 'data/model.xml', the name of one of the player's own files"))
        << log.Text();
    EXPECT_TRUE(log.Contains("Test : Refused file name 'data/model.xml', the name of one of the player's own files"));
    // The working folder's file of that name is out of reach too.
    WriteWholeFile(m_work / "data/model.xml", "<xml/>");
    MemoryFile loose;
    EXPECT_FALSE(loose.Open("data/model.xml"));
}

} // namespace
