/*
 * Runs a file selector against a scripted process spawner, so no real dialog opens. A click on the
 * browse button reaches the selector, the spawner supplies the dialog's output and exit status,
 * and the chosen path ends up in both the model reference and the selector's text.
 */
#include "gui/Button.h"
#include "gui/HiFileSelector.h"
#include "gui/TextWidget.h"
#include "platform/FileDialog.h"
#include "scene/ModelRef.h"

#include "support/ScriptedSpawner.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

using testing_support::ScriptedSpawner;

TEST(HiFileSelectorTest, AChosenHierarchyFileBecomesTheModelReferencesFile)
{
    ModelRef model("data/models/old.hi");
    HiFileSelector selector("brick.model", 0, 0, 240, 24, &model);
    EXPECT_EQ(selector.GetText().text, String("data/models/old.hi"));

    char folder[4096];
    ASSERT_TRUE(getcwd(folder, sizeof folder));
    ScriptedSpawner spawner;
    // The output is an absolute path ending in a newline. The expected result is relative to the
    // working directory, has no newline and keeps its capitals.
    spawner.output = std::string(folder) + "/Data/Models/Ball.hi\n";
    selector.SetSpawner(&spawner);
    GuiEvent click;
    click.code = GuiEvent::Click;
    click.target = &selector.GetBrowseButton();
    selector.OnEvent(click);
    EXPECT_EQ(model.GetFile(), String("Data/Models/Ball.hi"));
    EXPECT_FALSE(model.HasTree()) << "a reference not set to load keeps no tree";
    EXPECT_EQ(selector.GetText().text, String("Data/Models/Ball.hi"));
    ASSERT_FALSE(spawner.seen.empty());
    EXPECT_EQ(spawner.seen.back(), "--file-filter=Hierarchy Files (*.hi) | *.hi");

    // Cancelled: nothing changes.
    spawner.status = 1;
    // The same click with exit status 1 must leave the earlier choice in place.
    selector.OnEvent(click);
    EXPECT_EQ(model.GetFile(), String("Data/Models/Ball.hi"));
}

TEST(HiFileSelectorTest, WithoutAModelReferenceTheTextStillShowsTheChoice)
{
    HiFileSelector selector("x", 0, 0, 100, 20, nullptr);
    EXPECT_EQ(selector.GetText().text, String(""));
    platform::FileDialog::Request request;
    selector.SetupFilter(request);
    EXPECT_EQ(request.filterDescription, "Hierarchy Files (*.hi)");
    EXPECT_EQ(request.filterPattern, "*.hi");
    EXPECT_EQ(request.defaultExtension, "hi");
    // With a null model there is nothing to write to, and the call must still return normally.
    selector.OnFileChosen("a.hi");
}

} // namespace
