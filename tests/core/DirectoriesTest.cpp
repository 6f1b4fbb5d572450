#include "core/Directories.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

using testing_support::TempFolder;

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
