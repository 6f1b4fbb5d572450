#include "core/Directories.h"

#include "platform/LastError.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using testing_support::TempFolder;
using testing_support::WriteWholeFile;

namespace {

// Runs `step` as a user the folder's permissions hold (root passes them
// all): in a child process that gives up root, when the test runs as root.
// Answers what the step answers (0 to 255).
int AsUnprivilegedUser(const std::function<int()>& step)
{
    if (::geteuid() != 0)
        return step();
    const pid_t child = ::fork();
    if (child == 0) {
        if (::setgid(65534) != 0 || ::setuid(65534) != 0)
            ::_exit(255);
        ::_exit(step());
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return 255;
    return WEXITSTATUS(status);
}

} // namespace

TEST(DirectoriesTest, CreatesEveryFolderOfAnAbsolutePath)
{
    TempFolder folder;
    const std::string file = folder / "one/two\\three.xml";
    ASSERT_TRUE(CreateDirectories(file.c_str()));
    EXPECT_TRUE(std::filesystem::is_directory(folder / "one/two"));
    EXPECT_FALSE(std::filesystem::exists(folder / "one/two/three.xml"));
    // Existing folders are no failure.
    EXPECT_TRUE(CreateDirectories(file.c_str()));
}

TEST(DirectoriesTest, UserFolderEndsInSlash)
{
    TempFolder folder(true);
    String found("old");
    ASSERT_TRUE(GetUserDataFolder(found));
    EXPECT_EQ(found, String(folder.Path() + "/"));
}

// Data names have a per-user copy below "Kestrine/Vorlix/"; names that are
// absolute, climb out or lie below the per-user files folder already have
// none.
TEST(DirectoriesTest, UserCopiesAreMadeOfDataNamesOnly)
{
    TempFolder folder(true);
    const String files = String(folder.Path() + "/Kestrine/Vorlix/");
    EXPECT_EQ(GetUserFilesFolder(), files);
    const struct {
        String name;
        String copy;
    } cases[] = {{"data/Levels.xml", files + "data/Levels.xml"},
                 {"data\\levels\\level01.lvl", files + "data/levels/level01.lvl"},
                 {"ZereriData/x.lvl", files + "ZereriData/x.lvl"},
                 {"", ""},
                 {"/etc/passwd", ""},
                 {"data/../../x.lvl", ""},
                 {"C:\\x.lvl", ""},
                 {files + "data/model.xml", ""}};
    for (const auto& c : cases)
        EXPECT_EQ(UserCopyOf(c.name), c.copy) << c.name.Std();
}

// A folder that cannot be made fails the whole path with that folder's own
// reason, which the failed save then logs, rather than the miss of the file
// that follows it.
TEST(DirectoriesTest, AFolderThatCannotBeMadeGivesItsOwnReason)
{
    TempFolder folder;
    WriteWholeFile(folder / "plain", "p");
    platform::LastError::Set(0);
    EXPECT_FALSE(CreateDirectories((folder / "plain/sub/x.xml").c_str()));
    EXPECT_EQ(platform::LastError::Code(), ENOTDIR);

    // A read-only data folder that holds no levels folder yet.
    std::filesystem::create_directories(folder / "data");
    ASSERT_EQ(::chmod(folder.Path().c_str(), 0755), 0);
    ASSERT_EQ(::chmod((folder / "data").c_str(), 0555), 0);
    const std::string level = folder / "data/levels/new.lvl";
    EXPECT_EQ(AsUnprivilegedUser([&] {
                  platform::LastError::Set(0);
                  return CreateDirectories(level.c_str()) ? 0 : platform::LastError::Code();
              }),
              EACCES);
    // Folders that are there already pass, though none could be made there.
    EXPECT_EQ(AsUnprivilegedUser([&] { return CreateDirectories((folder / "data/x.lvl").c_str()) ? 0 : 1; }), 0);
}

// Whether a save could be made in a folder is found by making a file there:
// the folder is made as a save would make it and left as empty as it was;
// a file in a folder's place and a read-only folder refuse, with the reason.
TEST(DirectoriesTest, AFolderIsWritableWhenAFileCanBeMadeInIt)
{
    TempFolder folder;
    const std::string fresh = folder / "user/Kestrine/Vorlix/data/";
    EXPECT_TRUE(CanWriteInFolder(fresh.c_str()));
    ASSERT_TRUE(std::filesystem::is_directory(fresh));
    EXPECT_TRUE(std::filesystem::is_empty(fresh)) << "the probe is removed";

    WriteWholeFile(folder / "plain", "p");
    platform::LastError::Set(0);
    EXPECT_FALSE(CanWriteInFolder((folder / "plain/data/").c_str()));
    EXPECT_EQ(platform::LastError::Code(), ENOTDIR);
    platform::LastError::Set(0);
    EXPECT_FALSE(CanWriteInFolder((folder / "plain/").c_str()));
    EXPECT_EQ(platform::LastError::Code(), ENOTDIR);

    ASSERT_EQ(::chmod(folder.Path().c_str(), 0755), 0);
    ASSERT_EQ(::chmod(fresh.c_str(), 0555), 0);
    EXPECT_EQ(AsUnprivilegedUser([&] {
                  platform::LastError::Set(0);
                  return CanWriteInFolder(fresh.c_str()) ? 0 : platform::LastError::Code();
              }),
              EACCES);
    EXPECT_TRUE(std::filesystem::is_empty(fresh));
    ASSERT_EQ(::chmod(fresh.c_str(), 0755), 0);
}
