/*
 * Checks how a data name is turned into bytes: first from the per-user copy, then from the
 * packages in the order they were added, then from the working folder. The fixture builds a zip
 * archive with good, empty and deliberately damaged entries, puts loose files with other contents
 * beside it and makes that folder the current one. Since each source holds different text, the
 * bytes a MemoryFile returns tell which source was used. Further tests look at the log lines for
 * damaged entries, the size check made before reading, and archives that do not open.
 */
#include "core/Directories.h"
#include "core/MemoryFile.h"
#include "core/Package.h"
#include "core/PackageList.h"

#include "LogCapture.h"
#include "ZipWriter.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <unistd.h>

using testing_support::TempFolder;
using testing_support::WriteWholeFile;
using testing_support::ZipWriter;

namespace {

// Takes the length from the file, so zero bytes inside the data are compared too and do not end
// the string.
std::string Bytes(const MemoryFile& file)
{
    return std::string(reinterpret_cast<const char*>(file.Data()), static_cast<size_t>(file.Size()));
}

// A package "data.content" in a temporary working folder, with loose files
// beside it, added to the process-wide list for the test.
class PackageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The old folder is remembered because the working folder belongs to the whole process and
        // TearDown must put it back.
        char cwd[4096];
        ASSERT_NE(::getcwd(cwd, sizeof(cwd)), nullptr);
        m_oldCwd = cwd;
        ASSERT_EQ(::chdir(m_folder.Path().c_str()), 0);
        // The package list is shared by the process as well, so packages left by an earlier test
        // would otherwise answer first.
        PackageList::Instance().Clear();

        // A long run of one letter deflates to very little, which the bomb entry needs; the
        // different ending shows a result that was cut short.
        m_deflated = std::string(5000, 'z') + "end";
        ZipWriter zip(m_folder / "data.content");
        ASSERT_TRUE(zip.IsOpen());
        ASSERT_TRUE(zip.Add("data/stored.txt", "stored bytes", false));
        ASSERT_TRUE(zip.Add("data/deflated.txt", m_deflated, true));
        ASSERT_TRUE(zip.Add("data/Gui/InGame/IngameGfx.XML", "<gfx/>", true));
        ASSERT_TRUE(zip.Add("data/empty.txt", "", false));
        ASSERT_TRUE(zip.Add("data/both.txt", "from package", true));
        // Entries from here on are spoiled in different ways: a wrong CRC, false sizes and data
        // that does not inflate.
        ASSERT_TRUE(zip.AddWithWrongCrc("data/damaged.txt", "damaged bytes"));
        ASSERT_TRUE(zip.Add("data/huge.txt", "small really", false));
        ASSERT_TRUE(zip.Add("data/uninflatable.txt", m_deflated, true));
        ASSERT_TRUE(zip.Add("data/overclaimed.txt", "small really", false));
        ASSERT_TRUE(zip.Add("data/bomb.txt", m_deflated, true));
        zip.Close();
        // Sizes and data are patched only after Close, when the archive is complete on disk, and
        // before the package list opens it.
        ASSERT_TRUE(ZipWriter::PatchUncompressedSize(m_folder / "data.content", "data/huge.txt", 0x7ffffff0u));
        // Within the bound of an entry, but more than the stored bytes hold.
        ASSERT_TRUE(ZipWriter::PatchUncompressedSize(m_folder / "data.content", "data/overclaimed.txt", 1000));
        // 60 MB stays under the 64 MB an entry may hold, so only the ratio of claimed to stored
        // bytes can give this entry away.
        ASSERT_TRUE(ZipWriter::PatchUncompressedSize(m_folder / "data.content", "data/bomb.txt", 60u << 20));
        ASSERT_TRUE(ZipWriter::CorruptData(m_folder / "data.content", "data/uninflatable.txt", 4));

        // Loose twins with other text make a fallback visible. The stored and deflated entries get
        // none, so those can come from the package alone.
        WriteWholeFile(m_folder / "data/empty.txt", "from disk");
        WriteWholeFile(m_folder / "data/both.txt", "from disk");
        WriteWholeFile(m_folder / "data/damaged.txt", "from disk");
        WriteWholeFile(m_folder / "data/huge.txt", "from disk");
        WriteWholeFile(m_folder / "data/uninflatable.txt", "from disk");
        WriteWholeFile(m_folder / "data/overclaimed.txt", "from disk");
        WriteWholeFile(m_folder / "data/bomb.txt", "from disk");
        ASSERT_TRUE(PackageList::Instance().Add("data.content"));
    }

    // Clears the list and leaves the folder before m_folder is destroyed and its files are
    // removed.
    void TearDown() override
    {
        PackageList::Instance().Clear();
        ASSERT_EQ(::chdir(m_oldCwd.c_str()), 0);
    }

    // A failed open gives a marker text, so it cannot be mistaken for an empty file. An opened
    // file must also stand at its start, ready to be read.
    std::string OpenBytes(const char* name)
    {
        MemoryFile file;
        if (!file.Open(name))
            return "<not opened>";
        EXPECT_EQ(file.GetPosition(), 0u);
        return Bytes(file);
    }

    TempFolder m_folder;
    std::string m_oldCwd;
    std::string m_deflated;
};

TEST_F(PackageTest, StoredAndDeflatedEntriesReadWhole)
{
    EXPECT_EQ(OpenBytes("data/stored.txt"), "stored bytes");
    EXPECT_EQ(OpenBytes("data/deflated.txt"), m_deflated);
}

TEST_F(PackageTest, EntryNamesIgnoreLetterCaseAndSeparators)
{
    MemoryFile file;
    ASSERT_TRUE(file.Open("DATA\\gui\\ingame\\ingamegfx.xml"));
    EXPECT_EQ(Bytes(file), "<gfx/>");
    // The file keeps the name as it was asked for, with backslashes turned into slashes; it does
    // not take over the spelling stored in the archive.
    EXPECT_EQ(file.GetFileName(), String("DATA/gui/ingame/ingamegfx.xml"));
}

TEST_F(PackageTest, PackageWinsOverTheDisk)
{
    EXPECT_EQ(OpenBytes("data/both.txt"), "from package");
}

// What the program writes under a data name goes to its per-user copy,
// which every later read takes before the package and the working folder;
// Exists looks in the same three places.
TEST_F(PackageTest, WrittenDataNamesAreReadBackOverThePackageAndTheDisk)
{
    MemoryFile file;
    file.AppendString("saved");
    // Saving under a data name changes neither the package nor the loose file, as the reads below
    // show.
    ASSERT_TRUE(file.SaveAs("data\\both.txt"));
    EXPECT_EQ(file.GetFileName(), String("data/both.txt"));
    EXPECT_EQ(testing_support::ReadWholeFile(UserCopyOf("data/both.txt").Std()), "saved");
    EXPECT_EQ(testing_support::ReadWholeFile(m_folder / "data/both.txt"), "from disk");
    EXPECT_EQ(OpenBytes("data/both.txt"), "saved");
    // The per-user copy is found whatever the letter case and separators, just like a package
    // entry.
    EXPECT_EQ(OpenBytes("DATA\\Both.TXT"), "saved");
    EXPECT_EQ(OpenBytes("data/stored.txt"), "stored bytes");

    WriteWholeFile(m_folder / "data/loose-only.txt", "loose");
    // data/empty.txt exists only thanks to its loose twin, as an empty entry does not count; an
    // empty name never exists.
    const struct {
        const char* name;
        bool exists;
    } cases[] = {{"data/both.txt", true},     {"Data/Deflated.TXT", true}, {"data/loose-only.txt", true},
                 {"data/empty.txt", true},    {"data/absent.txt", false},  {"", false}};
    for (const auto& c : cases)
        EXPECT_EQ(MemoryFile::Exists(c.name), c.exists) << c.name;
    // With the copy gone, the next open must reach the package again, so the choice of source is
    // made anew at each open.
    std::filesystem::remove(UserCopyOf("data/both.txt").Std());
    EXPECT_EQ(OpenBytes("data/both.txt"), "from package");
}

// The names of the non-empty entries, as stored, for the file pickers.
TEST_F(PackageTest, EntryNamesListTheNonEmptyEntriesAsStored)
{
    const std::vector<std::string> names = PackageList::Instance().EntryNames();
    EXPECT_NE(std::find(names.begin(), names.end(), "data/Gui/InGame/IngameGfx.XML"), names.end());
    EXPECT_NE(std::find(names.begin(), names.end(), "data/stored.txt"), names.end());
    // An empty entry is left out of the list and of Contains alike, in line with ReadFile, which
    // treats it as missing.
    EXPECT_EQ(std::find(names.begin(), names.end(), "data/empty.txt"), names.end());
    EXPECT_TRUE(PackageList::Instance().Contains("DATA/STORED.TXT"));
    EXPECT_FALSE(PackageList::Instance().Contains("data/empty.txt"));
}

TEST_F(PackageTest, EmptyDamagedAndOversizedEntriesFallBackToTheDisk)
{
    EXPECT_EQ(OpenBytes("data/empty.txt"), "from disk");
    EXPECT_EQ(OpenBytes("data/damaged.txt"), "from disk");
    EXPECT_EQ(OpenBytes("data/huge.txt"), "from disk");

    // Opened directly, past the package list, a package has no disk to fall back on, so a refused
    // entry shows as a null pointer.
    const std::unique_ptr<Package> package = Package::Open("data.content");
    ASSERT_NE(package, nullptr);
    EXPECT_EQ(package->ReadFile("data/empty.txt"), nullptr);
    EXPECT_EQ(package->ReadFile("data/damaged.txt"), nullptr);
    EXPECT_EQ(package->ReadFile("data/huge.txt"), nullptr);
    EXPECT_EQ(package->ReadFile("data/absent.txt"), nullptr);
    const std::unique_ptr<MemoryFile> hit = package->ReadFile("Data/Stored.txt");
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->GetFileName(), String("Data/Stored.txt"));
    EXPECT_EQ(Bytes(*hit), "stored bytes");
    // A closed package misses.
    package->Close();
    EXPECT_EQ(package->ReadFile("data/stored.txt"), nullptr);
}

// Damage in the package is not silent: one line names the entry and what is
// wrong with it, and the reader goes on to the disk as for a missing entry.
TEST_F(PackageTest, DamagedEntriesAreLoggedByName)
{
    struct Case {
        const char* name;
        const char* line;
    };
    const Case cases[] = {
        {"data/damaged.txt", "Package::ReadFile : Entry 'data/damaged.txt' of 'data.content' is damaged: its CRC does "
                             "not match"},
        {"data/uninflatable.txt", "Package::ReadFile : Entry 'data/uninflatable.txt' of 'data.content' is damaged: its "
                                  "data does not inflate"},
        {"data/huge.txt", "Package::ReadFile : Entry 'data/huge.txt' of 'data.content' is 2147483632 bytes, more than "
                          "the 67108864 an entry may hold; it is not read"},
        {"data/overclaimed.txt", "Package::ReadFile : Entry 'data/overclaimed.txt' of 'data.content' claims 1000 "
                                 "bytes from 12 stored ones, more than they can hold; it is not read"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new capture for each entry, so the comparison below also proves that exactly one line
        // was written.
        testing_support::LogCapture log;
        EXPECT_EQ(OpenBytes(c.name), "from disk");
        EXPECT_EQ(log.Text(), std::string(c.line) + "\r\n");
    }
    // A compressed entry that claims more than deflate can make of its
    // bytes is refused before anything is allocated for it.
    {
        testing_support::LogCapture log;
        EXPECT_EQ(OpenBytes("data/bomb.txt"), "from disk");
        // Only the start is compared, because the number of stored bytes that follows depends on
        // how well the entry was compressed.
        EXPECT_EQ(log.Text().rfind("Package::ReadFile : Entry 'data/bomb.txt' of 'data.content' claims 62914560 bytes "
                                   "from ",
                                   0),
                  0u)
            << log.Text();
    }
    // Absent and empty entries are no damage.
    testing_support::LogCapture log;
    EXPECT_EQ(OpenBytes("data/empty.txt"), "from disk");
    EXPECT_EQ(OpenBytes("data/absent.txt"), "<not opened>");
    EXPECT_EQ(log.Text(), "");
}

// What an entry's stored bytes can hold: themselves when stored, at most
// 1032 times as many when deflated; never more bytes than the archive has.
TEST(PackageClaimTest, AClaimMustFitTheStoredBytes)
{
    struct Case {
        int method;
        unsigned long compressed, uncompressed;
        unsigned long long archive;
        bool fits;
    };
    // Stored entries must match exactly, so 13 and 11 from 12 both fail. For deflate the ratio is
    // rounded down: 10 bytes may claim up to 10 * 1032 + 1031 = 11351, and 11352 is too much.
    // Compressed bytes may equal the archive's size but not pass it, as 200 and 101 against 100
    // do. Method 12 passes at the same ratio.
    const Case cases[] = {
        {0, 12, 12, 100, true},          {0, 12, 13, 100, false},         {0, 12, 11, 100, false},
        {8, 10, 10320, 100, true},       {8, 10, 10 * 1032 + 1031, 100, true}, {8, 10, 11 * 1032, 100, false},
        {8, 200, 1000, 100, false},      {12, 100, 100 * 1032, 100, true}, {0, 101, 101, 100, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Package::ClaimFits(c.method, c.compressed, c.uncompressed, c.archive), c.fits)
            << c.method << " " << c.compressed << " " << c.uncompressed << " " << c.archive;
}

TEST_F(PackageTest, MissingEverywhereFails)
{
    MemoryFile file;
    EXPECT_FALSE(file.Open("data/absent.txt"));
}

TEST_F(PackageTest, PackagesAreSearchedInTheOrderAdded)
{
    {
        // The inner block destroys the writer before the archive is added, so the package is not
        // opened while it is still being written.
        ZipWriter second(m_folder / "second.content");
        ASSERT_TRUE(second.Add("data/stored.txt", "second package", false));
        ASSERT_TRUE(second.Add("data/only-second.txt", "only here", true));
    }
    ASSERT_TRUE(PackageList::Instance().Add("second.content"));
    // Both packages hold this name and the first one added wins; the second is asked only for what
    // the first lacks.
    EXPECT_EQ(OpenBytes("data/stored.txt"), "stored bytes");
    EXPECT_EQ(OpenBytes("data/only-second.txt"), "only here");

    PackageList::Instance().Clear();
    EXPECT_TRUE(PackageList::Instance().Empty());
    // There is no loose file of this name, so without packages the open must fail.
    EXPECT_EQ(OpenBytes("data/stored.txt"), "<not opened>");
}

TEST_F(PackageTest, ArchivesThatCannotBeOpenedAreNotAdded)
{
    // Starts with the letters that open a real zip file, so a check of the first two bytes alone
    // would let it through.
    WriteWholeFile(m_folder / "not-a-zip.content", "PK but not really a zip archive");
    // The fixture has already added data.content, which would make the check for an empty list
    // fail.
    PackageList::Instance().Clear();
    EXPECT_FALSE(PackageList::Instance().Add("not-a-zip.content"));
    EXPECT_FALSE(PackageList::Instance().Add("missing.content"));
    EXPECT_TRUE(PackageList::Instance().Empty());
}

} // namespace
