#include "core/FolderListings.h"

#include "core/BadFileCopy.h"
#include "core/Directories.h"
#include "core/MemoryFile.h"
#include "core/PathNames.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <string>

using testing_support::TempFolder;
using testing_support::WriteWholeFile;

namespace {

// A per-user folder holding a data folder with one level in it.
class FolderListingsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_data = GetUserFilesFolder().Std() + "data/";
        WriteWholeFile(m_data + "levels/Level01.lvl", "<level/>");
    }
    // Whether the data name has a per-user copy, as every read asks first.
    static bool Found(const char* name)
    {
        std::string found;
        return FindUserCopy(name, found);
    }

    TempFolder m_user{true};
    std::string m_data;
};

TEST_F(FolderListingsTest, TheLookupsOfOneLoadReadEachFolderOnce)
{
    // As a level start does: many names without per-user copies, each
    // matched against the data folder's entries.
    const auto lookUp = [] {
        for (int i = 0; i < 50; ++i)
            EXPECT_FALSE(Found(("data/shaders/s" + std::to_string(i) + ".shader").c_str()));
        EXPECT_TRUE(Found("DATA/LEVELS/level01.LVL"));
        EXPECT_FALSE(Found("data/levels/level02.lvl"));
    };
    long before = FolderListings::Reads();
    lookUp();
    // Without a load under way every miss reads the folder again.
    EXPECT_GE(FolderListings::Reads() - before, 52);
    before = FolderListings::Reads();
    {
        const FolderListings::Scope load;
        lookUp();
        // The per-user folder (for "DATA"), data/ and data/levels/.
        EXPECT_EQ(FolderListings::Reads() - before, 3);
        const FolderListings::Scope nested;
        lookUp();
        EXPECT_EQ(FolderListings::Reads() - before, 3);
    }
    // The listings went with the load.
    before = FolderListings::Reads();
    EXPECT_FALSE(Found("data/shaders/s0.shader"));
    EXPECT_EQ(FolderListings::Reads() - before, 1);
}

TEST_F(FolderListingsTest, NamesResolveAsWithoutTheListingsKept)
{
    WriteWholeFile(m_data + "levels/level01.LVL", "<level/>");
    std::string plain, kept;
    ASSERT_TRUE(FindOnDiskBelow(GetUserFilesFolder().Std(), "DATA/Levels/LEVEL01.lvl", plain));
    const FolderListings::Scope load;
    ASSERT_TRUE(FindOnDiskBelow(GetUserFilesFolder().Std(), "DATA/Levels/LEVEL01.lvl", kept));
    EXPECT_EQ(kept, plain);
    EXPECT_FALSE(FindOnDiskBelow(GetUserFilesFolder().Std(), "data/levels/missing.lvl", kept));
}

TEST_F(FolderListingsTest, WhatTheGameSavesOrSetsAsideIsFoundInTheSameLoad)
{
    const FolderListings::Scope load;
    EXPECT_FALSE(Found("data/levels/LEVEL09.lvl"));
    MemoryFile file;
    ASSERT_TRUE(file.AppendString("<level/>"));
    ASSERT_TRUE(file.SaveAs("data/levels/level09.lvl"));
    EXPECT_TRUE(Found("data/levels/LEVEL09.lvl"));

    // A new folder made by a save.
    EXPECT_FALSE(Found("data/Themes/mine.xml"));
    ASSERT_TRUE(file.AppendString("<theme/>"));
    ASSERT_TRUE(file.SaveAs("data/themes/mine.xml"));
    EXPECT_TRUE(Found("data/Themes/mine.xml"));

    // A copy set aside as .bad.
    std::string found;
    ASSERT_TRUE(FindOnDiskBelow(m_data, "levels/LEVEL01.lvl", found));
    ASSERT_TRUE(SetAsideBadFile((m_data + "levels/Level01.lvl").c_str()));
    EXPECT_FALSE(FindOnDiskBelow(m_data, "levels/LEVEL01.lvl", found));
    ASSERT_TRUE(FindOnDiskBelow(m_data, "levels/LEVEL01.LVL.BAD", found));
    EXPECT_EQ(found, m_data + "levels/Level01.lvl.bad");
}

TEST_F(FolderListingsTest, AFileThatAppearsBetweenLoadsIsFoundByTheNext)
{
    {
        const FolderListings::Scope load;
        EXPECT_FALSE(Found("data/levels/LEVEL10.lvl"));
    }
    // Written by another program, which the game does not hear of.
    WriteWholeFile(m_data + "levels/level10.lvl", "<level/>");
    const FolderListings::Scope next;
    EXPECT_TRUE(Found("data/levels/LEVEL10.lvl"));
}

} // namespace
