/*
 * Checks how a request becomes a zenity command line, and how the program's exit status and output
 * become a result and a path. Tests that open a dialog fill a ScriptedSpawner with the outcome
 * first, pass it in, then compare the result, the string written back and what the spawner
 * recorded. The last test runs real programs through PosixSpawner instead.
 */
#include "platform/FileDialog.h"

#include "platform/Cursor.h"

#include "support/ScriptedSpawner.h"

#include <gtest/gtest.h>

namespace {

using testing_support::ScriptedSpawner;

platform::FileDialog::Request HiRequest()
{
    platform::FileDialog::Request request;
    request.filterDescription = "Hierarchy Files (*.hi)";
    request.filterPattern = "*.hi";
    request.defaultExtension = "hi";
    // There is no slash at the end: the expected --filename has one, so Arguments must add it for
    // the name to be taken as a folder.
    request.folder = "/games/vorlix";
    return request;
}

TEST(FileDialogTest, ZenityGetsAnArgumentVectorWithFolderAndFilter)
{
    const std::vector<std::string> expected{"zenity", "--file-selection", "--title=Open",
                                            "--filename=/games/vorlix/", "--file-filter=Hierarchy Files (*.hi) | *.hi"};
    EXPECT_EQ(platform::FileDialog::Arguments(HiRequest()), expected);
    platform::FileDialog::Request all = HiRequest();
    // The pattern *.* must reach zenity as plain *, because as a glob it would leave out names
    // without a dot. The description keeps its text.
    all.filterDescription = "All Files (*.*)";
    all.filterPattern = "*.*";
    EXPECT_EQ(platform::FileDialog::Arguments(all).back(), "--file-filter=All Files (*.*) | *");
}

// Names that need not be on the disk are offered as zenity's list, one row
// each; the row chosen comes back without its line break, one row of
// several, and a cancel or a missing zenity as for the file dialog.
TEST(FileDialogTest, AListOffersNamesAndGivesTheRowChosen)
{
    const std::vector<std::string> names{"data/models/a.hi", "data/models/b c.hi"};
    EXPECT_EQ(platform::FileDialog::ListArguments("Hierarchy Files (*.hi)", names),
              (std::vector<std::string>{"zenity", "--list", "--title=Hierarchy Files (*.hi)", "--column=File",
                                        "--width=600", "--height=500", "data/models/a.hi", "data/models/b c.hi"}));
    const struct {
        std::string output;
        int status;
        bool starts;
        platform::FileDialog::Result result;
        std::string chosen;
    } cases[] = {{"data/models/b c.hi\n", 0, true, platform::FileDialog::Result::Chosen, "data/models/b c.hi"},
                 {"data/models/a.hi|data/models/b c.hi\n", 0, true, platform::FileDialog::Result::Chosen,
                  "data/models/a.hi"},
                 {"", 1, true, platform::FileDialog::Result::Cancelled, ""},
                 {"", 0, false, platform::FileDialog::Result::Unavailable, ""}};
    for (const auto& c : cases) {
        ScriptedSpawner spawner;
        spawner.output = c.output;
        spawner.status = c.status;
        spawner.starts = c.starts;
        // The old value must be gone after a cancel or a failed start too, so Choose has to clear
        // the string and not only write it on success.
        std::string chosen = "old";
        EXPECT_EQ(platform::FileDialog::Choose("t", names, chosen, spawner), c.result) << c.output;
        EXPECT_EQ(chosen, c.chosen) << c.output;
    }
}

TEST(FileDialogTest, CursorIsShownWhileTheDialogIsUpAndHiddenAgainAfter)
{
    // The cursor starts hidden, so that one seen as shown during the run was shown by Open.
    platform::Cursor::Show(false);
    ASSERT_FALSE(platform::Cursor::IsShown());
    // Status 0 is a choice and 1 a cancel; both ways out must hide the cursor again.
    for (int status : {0, 1}) {
        ScriptedSpawner spawner;
        spawner.status = status;
        spawner.output = "/games/vorlix/a.hi\n";
        std::string path;
        platform::FileDialog::Open(HiRequest(), path, spawner);
        EXPECT_TRUE(spawner.cursorShown);
        EXPECT_FALSE(platform::Cursor::IsShown());
    }
}

struct OutcomeCase {
    bool starts;
    int status;
    const char* output;
    platform::FileDialog::Result result;
    const char* path;
};

class FileDialogOutcomeTest : public ::testing::TestWithParam<OutcomeCase> {};

TEST_P(FileDialogOutcomeTest, ExitStatusAndOutputGiveTheAnswer)
{
    const OutcomeCase& c = GetParam();
    ScriptedSpawner spawner;
    spawner.starts = c.starts;
    spawner.status = c.status;
    spawner.output = c.output;
    std::string path = "stale";
    EXPECT_EQ(platform::FileDialog::Open(HiRequest(), path, spawner), c.result);
    EXPECT_EQ(path, c.path);
    // This also runs for the case that does not start, so the arguments must be recorded before
    // the start is reported as failed.
    EXPECT_EQ(spawner.seen.front(), "zenity");
}

using R = platform::FileDialog::Result;
// A lone line break with status 0 leaves an empty path once stripped, which counts as a cancel.
// Status 1 is a cancel as well, while 5 means no usable dialog.
INSTANTIATE_TEST_SUITE_P(Outcomes, FileDialogOutcomeTest,
                         ::testing::Values(OutcomeCase{true, 0, "/games/vorlix/a b.hi\n", R::Chosen, "/games/vorlix/a b.hi"},
                                           OutcomeCase{true, 1, "", R::Cancelled, ""},
                                           OutcomeCase{true, 0, "\n", R::Cancelled, ""},
                                           OutcomeCase{true, 5, "", R::Unavailable, ""},
                                           OutcomeCase{false, -1, "", R::Unavailable, ""}));

TEST(PosixSpawnerTest, ArgumentsReachTheProgramUntouchedByAnyShell)
{
    platform::PosixSpawner spawner;
    std::string output;
    int status = -1;
    // A shell would run $(id) and `x`, and end the command at the semicolon. Here echo prints its
    // arguments as given, joined by single spaces.
    ASSERT_TRUE(spawner.Run({"echo", "$(id) ; *", "`x`"}, output, status));
    EXPECT_EQ(status, 0);
    EXPECT_EQ(output, "$(id) ; * `x`\n");
    // Run tells whether the program started, not whether it succeeded: false starts and exits with
    // 1. An unknown program or an empty argument list gives no start.
    EXPECT_TRUE(spawner.Run({"false"}, output, status));
    EXPECT_EQ(status, 1);
    EXPECT_FALSE(spawner.Run({"no-such-program-vorlix"}, output, status));
    EXPECT_FALSE(spawner.Run({}, output, status));
}

} // namespace
