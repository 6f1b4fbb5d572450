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
