// The brick-type view driven as the editor drives it (synthetic mouse and
// keys, the view's input and drawing, the GUI drawing that delivers the
// clicks) on a real Game and the shipped theme in a window on the virtual
// display, where the theme's models load; the file chooser is a stub.
#include "EditorGlFixture.h"
#include "ViewDriver.h"
#include "editor/AnimationView.h"
#include "editor/BrickView.h"
#include "editor/EffectListWidget.h"
#include "editor/TextView.h"
#include "game/Brick.h"
#include "game/Game.h"
#include "gui/Button.h"
#include "gui/FileSelector.h"
#include "gui/HiFileSelector.h"
#include "gui/Spinner.h"
#include "gui/TextInput.h"
#include "gui/TextWidget.h"
#include "gui/Toggle.h"
#include "render/Camera.h"
#include "render/OGL.h"
#include "render/Sprite.h"
#include "scene/SceneNode.h"
#include "view/playing/LevelInfoDialog.h"
#include "support/ScriptedSpawner.h"
#include "core/Directories.h"
#include "core/ZipWriter.h"
#include "core/PackageList.h"
#include "view/visuals/BallType.h"
#include "view/visuals/Theme.h"
#include "view/visuals/VisualsTestSupport.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <iterator>
#include <utility>

namespace {

using testing_support::ReadWholeFile;

// One size serves the GL fixture, the view driver and the viewport that
// ThePointerFollowsTheMouseOverTheViewport puts back at its end, so mouse positions and drawing
// agree on where a widget is.
constexpr int kScreenW = 800;
constexpr int kScreenH = 600;
// Types of the shipped "data/gamedescription.game".
constexpr int kTypes = 8;
// These are positions in the description's brickTypes. The tests also use them as type ids in the
// theme and in AddBrick, and as row numbers in "main.bricklist", so all of them depend on the
// order of the types in the shipped description.
constexpr int kPlain = 0;
constexpr int kTough = 1; // 3 hit points, three models
constexpr int kCube = 6;

// Owns the game, the theme and the view that each test works on, and reaches widgets by name
// through the view's root. Tests look a widget up again after a click instead of keeping its
// pointer, because choosing a type, adding a model or opening an effect entry builds parts of the
// GUI anew.
class BrickViewTest : public EditorGlFixture {
protected:
    BrickViewTest() : EditorGlFixture(kScreenW, kScreenH), driver(kScreenW, kScreenH) {}

    void SetUp() override
    {
        EditorGlFixture::SetUp();
        // A skip or fatal failure inside the base SetUp only returns from that function, so it has
        // to be asked for here. Otherwise the game and the theme would be loaded without the
        // environment that the base prepares.
        if (IsSkipped() || HasFatalFailure())
            return;
        // Ball types and the like are reached through static accessors and outlive a test. They
        // are cleared before loading so that counts such as the number of effect entries come from
        // this test's files alone, and cleared again in TearDown.
        visuals_test::ClearGlobalDefinitions();
        game = Game::Create("data/gamedescription.game", "data/levels/level01.lvl", nullptr);
        ASSERT_NE(game, nullptr);
        // The game stays paused while the view is tested; only the last test lets it run, after
        // opening the level again.
        game->paused = true;
        theme = std::make_unique<Theme>();
        ASSERT_TRUE(theme->LoadFromFile(game->description.theme));
        OpenView(true);
    }
    void TearDown() override
    {
        // The view was given plain pointers to the theme and the game, so it goes first. The base
        // TearDown comes last, so that all three are destroyed while what the base set up still
        // exists. After an early return from SetUp the pointers are empty and reset does nothing.
        view.reset();
        theme.reset();
        game.reset();
        visuals_test::ClearGlobalDefinitions();
        EditorGlFixture::TearDown();
    }

    // The view as the editor makes and enters it; withGui false gives it a
    // drawer maker that fails.
    void OpenView(bool withGui)
    {
        // The old view is destroyed before its successor is made, so two views never exist at once
        // in this fixture when a test opens a second one.
        view.reset();
        GuiDrawerMaker maker;
        maker.create = [withGui](WindowStack* windows) -> std::unique_ptr<QalGuiDrawerBase> {
            return withGui ? std::make_unique<WalkingDrawer>(windows) : nullptr;
        };
        // Hands out the fixture's own sprite, so that a test can read the pointer's position
        // straight from the member after a frame.
        maker.cursor = [this](QalGuiDrawerBase&) { return &cursor; };
        view = BrickView::Create(game.get(), game.get(), theme.get(), maker);
        ASSERT_NE(view, nullptr);
        view->SetFileChooser(&chooser);
        // The driver gets functions instead of pointers. They read the member at each call, so
        // they still lead to the current view after OpenView has replaced it.
        driver.Attach([this] { return view.get(); }, [this] { return view->GetDrawer(); });
        // Keeps a copy of what the inspected frame queued, because the tests ask about it after
        // the frame is over. Queued compares addresses only and does not follow the stored
        // pointers.
        driver.inspect = [this](const RenderList& list) { queued = list.PreRenders(); };
        // Entering comes after Attach and after the chooser is set, since from here on the driver
        // works with the view through the functions given above.
        driver.Enter(*view, game->level.levelFile);
    }

    Widget* Find(const std::string& name) const
    {
        // Null stands both for a view without a GUI and for a name that is not in it. Tests rely
        // on this to check that an editor is absent, as with Find("main.name") before a type is
        // chosen.
        return view->GetRoot() ? view->GetRoot()->FindByName(name.c_str()) : nullptr;
    }
    void Click(const std::string& name) { driver.Click(Find(name), name); }
    void ChooseType(int i) { Click("main.bricklist." + std::to_string(i)); }
    std::vector<std::string> TypeEntries() const { return ViewDriver::Entries(Find("main.bricklist")); }
    // The reference points into a vector and holds only until a type is added. Tests that add
    // types call Type again afterwards. An id outside the list throws instead of reading past the
    // end.
    BrickType& Type(int i) { return game->description.brickTypes.at(std::size_t(i)); }
    bool Queued(const Renderable* object) const
    {
        // A null object counts as not queued, so a missing preview or light fails the expectation
        // instead of matching by chance.
        return object && std::find(queued.begin(), queued.end(), object) != queued.end();
    }
    bool Shown(const std::string& name) const
    {
        // A widget that is missing and one that is hidden give the same answer, false.
        Widget* w = Find(name);
        return w && w->IsVisible();
    }
    // The children of the root with that name (two toggles share one).
    std::vector<Widget*> Named(const std::string& name) const
    {
        // Looks only at direct children of the root, unlike Find, and keeps their present order.
        // That order changes with clicks, so a caller must not take the position in the result as
        // identity.
        std::vector<Widget*> found;
        for (Widget* child : view->GetRoot()->GetChildren())
            if (child->GetName() == name.c_str())
                found.push_back(child);
        return found;
    }
    std::string Here() const { return std::filesystem::current_path().string(); }
    // The text under "Save".
    std::string Status() const
    {
        auto* text = dynamic_cast<TextWidget*>(Find("main.saveStatus"));
        return text ? text->text.Std() : "<none>";
    }

    ViewDriver driver;
    // The view holds the addresses of the chooser and the cursor. Both are declared before it, and
    // members are destroyed in reverse order, so they outlive it even without TearDown.
    testing_support::ScriptedSpawner chooser;
    Sprite cursor;
    std::unique_ptr<Game> game;
    std::unique_ptr<Theme> theme;
    std::unique_ptr<BrickView> view;
    std::vector<Renderable*> queued;
};

TEST_F(BrickViewTest, ListsTheTypesAndTheEffectListsOfTheThemeAndTheBalls)
{
    ASSERT_NE(view->GetRoot(), nullptr);
    // The root is the one window on the stack. The same check after the second InitLevel would
    // show a leftover root as an extra element.
    EXPECT_EQ(view->GetWindows().GetWindows(), std::vector<Widget*>{view->GetRoot()});
    EXPECT_EQ(view->GetRoot()->GetAbsoluteX(), 5);
    const std::vector<std::string> types = TypeEntries();
    ASSERT_EQ(types.size(), std::size_t(kTypes));
    for (int i = 0; i < kTypes; ++i)
        EXPECT_EQ(types[std::size_t(i)], Type(i).name.Std());
    EXPECT_EQ(Find("main.name"), nullptr) << "no type chosen yet";
    EXPECT_EQ(view->GetSelectedType(), -1);

    const std::vector<std::string> effects = ViewDriver::Entries(Find("effects"));
    ASSERT_EQ(effects.size(), std::size_t(BrickView::kEffectEntries));
    const char* general[] = {"Explosion", "Spawn Ball effects", "Minigun Muzzle", "Missile Muzzle", "Flame Muzzle"};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(effects[std::size_t(i)], general[i]);
    const char* events[] = {" (pad bounce)", " (wall bounce)", " (brick bounce)", " (ball lost)", " (brick destroy)"};
    // The general entries take rows 0 to 4, then each ball type has five rows in the order of the
    // events. Ball 0 with event 3 is row 5 + 0 * 5 + 3 = 8, " (ball lost)", the entry that
    // AnEffectEntryAndABrickTypeTakeTurns clicks.
    for (int ball = 0; ball < BallType::kCount; ++ball)
        for (int e = 0; e < 5; ++e)
            EXPECT_EQ(effects[std::size_t(5 + ball * 5 + e)], BallType::Get(ball)->state.Std() + events[e]);

    // A second InitLevel builds the GUI anew in place of the first.
    view->InitLevel(game->level.levelFile);
    driver.Frame();
    EXPECT_EQ(view->GetWindows().GetWindows(), std::vector<Widget*>{view->GetRoot()});
    EXPECT_EQ(TypeEntries().size(), std::size_t(kTypes));
}

// Add Type appends "no_name" with the default values; choosing it gives it
// its theme entry; Save writes both files, which read back the same.
TEST_F(BrickViewTest, AddTypeAndSaveWriteTheDescriptionAndTheTheme)
{
    // The revision is compared with "greater than", so the test asks only that it grows with a
    // change and not by how much.
    const unsigned revision = view->TypesRevision();
    Click("main.addBrickType");
    EXPECT_GT(view->TypesRevision(), revision);
    ASSERT_EQ(game->description.GetBrickTypeCount(), kTypes + 1);
    std::vector<std::string> entries = TypeEntries();
    ASSERT_EQ(entries.size(), std::size_t(kTypes + 1));
    EXPECT_EQ(entries.back(), "no_name");
    // Adding touches the description alone. Until the type is chosen, the theme has nothing under
    // its id, and FindBrickVisual reports that with null.
    EXPECT_EQ(theme->FindBrickVisual(kTypes), nullptr) << "the entry comes with the first choice";

    ChooseType(kTypes);
    EXPECT_EQ(view->GetSelectedType(), kTypes);
    const BrickTheme* entry = theme->FindBrickVisual(kTypes);
    ASSERT_NE(entry, nullptr);
    ASSERT_EQ(entry->visuals.size(), 1u);
    EXPECT_EQ(entry->visuals[0].GetFile(), "");
    // The values of a freshly added type as the spinners print them: hit points and score as whole
    // numbers, sizes with two decimals. The radius is 0.00 here, and loading the saved file
    // replaces it, as the check on the reread type shows.
    const struct {
        const char* widget;
        const char* shown;
    } editor[] = {{"main.hp.value", "1"},        {"main.score.value", "1000"}, {"main.width.value", "2.00"},
                  {"main.height.value", "2.00"}, {"main.depth.value", "2.00"}, {"main.radius.value", "0.00"}};
    for (const auto& e : editor) {
        auto* text = dynamic_cast<TextWidget*>(Find(e.widget));
        ASSERT_NE(text, nullptr) << e.widget;
        EXPECT_EQ(text->text, e.shown) << e.widget;
    }
    EXPECT_EQ(static_cast<TextInput*>(Find("main.name"))->text, "no_name");

    EXPECT_EQ(Status(), "");
    Click("main.save");
    EXPECT_EQ(Status(), "Saved");
    // Reads the raw file as well as loading it further down, so that a fault shared by writer and
    // reader could not hide behind a matching round trip.
    const std::string description = ReadWholeFile(UserCopyOf("data/gamedescription.game").Std());
    EXPECT_NE(description.find("<brick collisionModel=\"\"  depth=2.0000  explosion=0.0000  height=2.0000  hp=1.0000  "
                               "indestructible=0.0000  isLight=0.0000  isRound=0.0000  name=\"no_name\"  "
                               "points=1000.0000  radius=0.0000  width=2.0000 />"),
              std::string::npos)
        << description;
    const std::string themeText = ReadWholeFile(UserCopyOf(game->description.theme).Std());
    // The new type's id is its position, 8 after the shipped types 0 to 7. The second search
    // starts one character further on and must find nothing, which proves the choice made a single
    // entry.
    const std::size_t at = themeText.find("<brick brickTypeId=8.0000 >");
    ASSERT_NE(at, std::string::npos) << themeText;
    EXPECT_EQ(themeText.find("<brick brickTypeId=8.0000 >", at + 1), std::string::npos);

    GameDescription reread;
    reread.Load("data/gamedescription.game");
    ASSERT_EQ(reread.GetBrickTypeCount(), kTypes + 1);
    const BrickType& added = reread.brickTypes.back();
    EXPECT_EQ(added.name, "no_name");
    EXPECT_EQ(added.hp, 1);
    EXPECT_EQ(added.points, 1000);
    // The radius was saved as 0, and loading derives it from the size: a 2 x 2 x 2 brick has the
    // diagonal sqrt(4 + 4 + 4) = sqrt(12), about 3.4641.
    EXPECT_NEAR(added.radius, std::sqrt(12.0f), 1e-4f);
    for (int i = 0; i < kTypes; ++i)
        EXPECT_EQ(reread.brickTypes[std::size_t(i)].name, Type(i).name);

    Theme rereadTheme;
    ASSERT_TRUE(rereadTheme.LoadFromFile(game->description.theme));
    const BrickTheme* saved = rereadTheme.FindBrickVisual(kTypes);
    ASSERT_NE(saved, nullptr);
    ASSERT_EQ(saved->visuals.size(), 1u);
    EXPECT_EQ(saved->visuals[0].GetFile(), "");
    // Saving writes the whole theme, so a type nobody touched must still have its three models.
    ASSERT_NE(rereadTheme.FindBrickVisual(kTough), nullptr);
    EXPECT_EQ(rereadTheme.FindBrickVisual(kTough)->visuals.size(), 3u);
}

// The theme goes only where the game description's "theme" names a file
// below the working folder; a refused or missing name is logged, and the
// description is saved all the same.
TEST_F(BrickViewTest, SaveWritesTheThemeOnlyBelowTheWorkingFolder)
{
    // Each row pairs a theme name with the log line it must cause: no name, a climb out of the
    // working folder, an absolute path, and a name that lies below the folder but belongs to the
    // player's own data.
    const struct {
        const char* theme;
        const char* logged;
    } cases[] = {{"", "BrickView::Save : The game description names no theme file"},
                 {"../outside.xml", "BrickView::Save : Refused file name '../outside.xml'"},
                 {"/tmp/outside.xml", "BrickView::Save : Refused file name '/tmp/outside.xml'"},
                 // The player's profiles, beside the saved data in the per-user folder.
                 {"data/model.xml",
                  "BrickView::Save : Refused file name 'data/model.xml', the name of one of the player's own files"}};
    // The profile is written first with known content, so that the last check can prove the
    // refused save left it as it was.
    const std::string profile = (GetUserFilesFolder() + "data/model.xml").Std();
    const std::string profileText = "<xml><Model><profiles><profile level=3 name=\"Tess\" /></profiles></Model></xml>";
    testing_support::WriteWholeFile(profile, profileText);
    for (const auto& c : cases) {
        game->description.theme = c.theme;
        // A new speed in every round makes each saved description differ from the one before, so
        // the value read back can only come from this round's save.
        game->description.dropItemSpeed += 1.0f;
        Click("main.save");
        EXPECT_TRUE(Logged(c.logged)) << c.theme;
        EXPECT_EQ(Status(), "Save failed") << c.theme;
        GameDescription reread;
        reread.Load("data/gamedescription.game");
        // Only the nameless case can compare the speed, because a description naming a refused
        // theme is not used when read back and the shipped values would come instead.
        if (c.theme[0] == '\0') {
            EXPECT_EQ(reread.dropItemSpeed, game->description.dropItemSpeed) << c.theme;
            EXPECT_EQ(reread.theme, c.theme);
        } else {
            // Read back, a description naming a refused theme is kept aside
            // and the shipped one read, as every level it rules needs.
            EXPECT_NE(reread.theme, c.theme);
            EXPECT_NE(LogText().find("' of 'data/gamedescription.game' names a theme that is refused and is not used"),
                      std::string::npos)
                << c.theme;
        }
    }
    // The relative name would have landed beside the working folder, in its parent, so that is
    // where the file must be missing.
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(m_work.Path()).parent_path() / "outside.xml"));
    EXPECT_FALSE(std::filesystem::exists("/tmp/outside.xml"));
    EXPECT_EQ(ReadWholeFile(profile), profileText);
}

// The saved files go to their per-user copies, which the game reads before
// a content package that ships them too.
TEST_F(BrickViewTest, SavedFilesAreReadBackOverThePackage)
{
    const std::string archive = m_work / "data.content";
    {
        // The writer lives in this inner block only, so it is gone before PackageList is given the
        // archive.
        testing_support::ZipWriter zip(archive);
        // The package gets both files as they are before the edits below. The raised speed and the
        // added model then tell the per-user copies apart from the packed ones.
        ASSERT_TRUE(zip.Add("data/gamedescription.game", ReadWholeFile(m_work / "data/gamedescription.game"), true));
        ASSERT_TRUE(zip.Add(game->description.theme.Std(), ReadWholeFile(m_work / game->description.theme.Std()),
                            true));
    }
    ASSERT_TRUE(PackageList::Instance().Add(archive.c_str()));
    game->description.dropItemSpeed += 1.0f;
    ChooseType(kPlain);
    Click("main.hiAdd");
    // Counted after the click, so the number includes the new model without a file. Reading the
    // packed theme instead would give one fewer.
    const size_t models = theme->GetBrickVisual(kPlain).visuals.size();
    Click("main.save");
    EXPECT_EQ(Status(), "Saved");
    GameDescription reread;
    reread.Load("data/gamedescription.game");
    Theme rereadTheme;
    const bool themeRead = rereadTheme.LoadFromFile(game->description.theme);
    // Both files have been read by now, with the package still in place. The list is shared by the
    // whole program, so it is emptied before the fatal checks, which could leave the test early.
    PackageList::Instance().Clear();
    EXPECT_EQ(reread.dropItemSpeed, game->description.dropItemSpeed);
    ASSERT_TRUE(themeRead);
    ASSERT_NE(rereadTheme.FindBrickVisual(kPlain), nullptr);
    EXPECT_EQ(rereadTheme.FindBrickVisual(kPlain)->visuals.size(), models);
}

// While the game reads a content package, the pickers offer its files by
// name, with those of the per-user folder and the working folder: a model
// that only the package holds can be given to a type.
TEST_F(BrickViewTest, PickersOfferTheFilesOfThePackage)
{
    const std::string archive = m_work / "data.content";
    {
        testing_support::ZipWriter zip(archive);
        ASSERT_TRUE(zip.Add("data/models/packed/Only.hi",
                            ReadWholeFile(m_work / "data/models/bricks/plain_1.hi"), true));
        ASSERT_TRUE(zip.Add("data/models/packed/only.txt", "not a model", true));
    }
    ASSERT_TRUE(PackageList::Instance().Add(archive.c_str()));
    ChooseType(kTough);
    Click("main.hiAdd");
    auto selector = [this] {
        // The tough type ships with three models, so child 3 is the one that "Add" has just
        // appended. The lookup runs again at every use, since the list may have been rebuilt after
        // the last choice.
        return dynamic_cast<HiFileSelector*>(dynamic_cast<ListWidget*>(Find("main.hiFileList"))->GetChildren().at(3));
    };
    ASSERT_NE(selector(), nullptr);
    // The answers end in a newline, which must not reach the stored name. The third one is not a
    // model file, so the entry has to keep the name from the second choice.
    const struct {
        std::string chosen;
        std::string file;
    } choices[] = {{"data/models/bricks/plain_1.hi\n", "data/models/bricks/plain_1.hi"},
                   {"data/models/packed/Only.hi\n", "data/models/packed/Only.hi"},
                   {"data/models/packed/only.txt\n", "data/models/packed/Only.hi"}};
    for (const auto& choice : choices) {
        chooser.output = choice.chosen;
        driver.Click(&selector()->GetBrowseButton(), "...");
        EXPECT_EQ(theme->GetBrickVisual(kTough).visuals[3].GetFile(), choice.file) << choice.chosen;
    }
    // This is a reference to the chooser's record, which holds the arguments of the latest run.
    // The same lambda therefore answers for the model picker here and for the collision picker
    // after its button is clicked, where the packed model must no longer be offered.
    const std::vector<std::string>& offered = chooser.seen;
    ASSERT_GE(offered.size(), 2u);
    EXPECT_EQ(offered[1], "--list");
    const auto offers = [&](const std::string& name) {
        return std::find(offered.begin(), offered.end(), name) != offered.end();
    };
    EXPECT_TRUE(offers("data/models/packed/Only.hi"));
    EXPECT_TRUE(offers("data/models/bricks/plain_1.hi"));
    EXPECT_FALSE(offers("data/models/packed/only.txt"));

    chooser.output = "data/models/packed/only.txt\n";
    driver.Click(&static_cast<FileSelector*>(Find("main.collisionModel"))->GetBrowseButton(), "...");
    EXPECT_TRUE(offers("data/models/packed/only.txt"));
    EXPECT_FALSE(offers("data/models/packed/Only.hi"));
    EXPECT_EQ(Type(kTough).collisionModel, "data/models/packed/only.txt");
    // Chosen again, the type shows the packed model.
    ChooseType(kTough);
    EXPECT_NE(view->GetPreview(), nullptr);
    PackageList::Instance().Clear();
}

// A typed name waits for Apply; Apply renames the type, the list shows it
// after the next frame and the editor's palette is told; quotes in the name
// survive the file.
TEST_F(BrickViewTest, ApplyRenamesTheTypeAndTheNameSurvivesTheFile)
{
    ChooseType(kPlain);
    auto* input = dynamic_cast<TextInput*>(Find("main.name"));
    ASSERT_NE(input, nullptr);
    EXPECT_EQ(input->text, "plain");
    EXPECT_EQ(input->alignment, 18);
    const String typed = "say \"hi\" & <go>";
    input->text = typed;
    // A frame passes with the typed text in place, so that a view copying the text into the type
    // without Apply would be caught by the next checks.
    driver.Frame();
    const unsigned revision = view->TypesRevision();
    EXPECT_EQ(Type(kPlain).name, "plain") << "typing alone renames nothing";
    EXPECT_EQ(TypeEntries().front(), "plain");

    Click("main.apply");
    EXPECT_EQ(Type(kPlain).name, typed);
    EXPECT_EQ(TypeEntries().front(), typed.Std());
    EXPECT_GT(view->TypesRevision(), revision);

    Click("main.save");
    GameDescription reread;
    reread.Load("data/gamedescription.game");
    ASSERT_EQ(reread.GetBrickTypeCount(), kTypes);
    EXPECT_EQ(reread.brickTypes[kPlain].name, typed);
    // The type after the renamed one must be read intact too. A quote written without escaping
    // would end the name early and spoil what follows it.
    EXPECT_EQ(reread.brickTypes[kTough].name, "tough");
}

// Every widget of the type editor writes its member of the chosen type at
// once; steps stop at the range's ends and never pull a value from a file
// back against the step.
TEST_F(BrickViewTest, TheTypeEditorEditsTheChosenTypeWithinItsRanges)
{
    ChooseType(kTough);
    // The reference stays good for the whole test because no type is added here. The plain type,
    // in contrast, is copied, to have its values from before the edits for the comparison at the
    // end.
    BrickType& tough = Type(kTough);
    const BrickType plain = Type(kPlain);
    // The two toggles that share a name, told apart by their places (a
    // click brings a widget to the end of its container's children): the
    // explosion's stands left of the light's.
    auto explodeToggle = [this](bool leftOne) -> Widget* {
        std::vector<Widget*> toggles = Named("main.explode");
        if (toggles.size() != 2)
            return nullptr;
        // After this swap toggles[0] is the wanted one. With the left toggle already first, a
        // request for the left keeps the order, while a request for the right exchanges the two.
        if ((toggles[0]->x < toggles[1]->x) != leftOne)
            std::swap(toggles[0], toggles[1]);
        return &static_cast<Toggle*>(toggles[0])->GetButton();
    };
    // The edits run in this order on one brick, so each expected value builds on the steps before:
    // 3 hit points go to 4 and back to 3. Widgets are given as functions to be found only when
    // their turn comes. The radius expects sqrt(2 * 2 + 1 * 1 + 1 * 1) - 0.5 = 1.9495, so it does
    // not follow the width, height and depth changed just before.
    const struct {
        const char* what;
        std::function<Widget*()> widget;
        std::function<bool()> holds;
    } edits[] = {
        {"hp up", [&] { return Find("main.hp.++"); }, [&] { return tough.hp == 4; }},
        {"hp down", [&] { return Find("main.hp.--"); }, [&] { return tough.hp == 3; }},
        {"score up", [&] { return Find("main.score.++"); }, [&] { return tough.points == 2600; }},
        {"width up", [&] { return Find("main.width.++"); }, [&] { return tough.width == 2.5f; }},
        {"height down", [&] { return Find("main.height.--"); }, [&] { return tough.height == 0.5f; }},
        {"depth up", [&] { return Find("main.depth.++"); }, [&] { return tough.depth == 1.5f; }},
        {"radius down", [&] { return Find("main.radius.--"); }, [&] { return std::fabs(tough.radius - 1.9495f) < 1e-4f; }},
        {"indestructible", [&] { return &static_cast<Toggle*>(Find("main.indest"))->GetButton(); },
         [&] { return tough.indestructible; }},
        {"explosion", [&] { return explodeToggle(true); }, [&] { return tough.explosion; }},
        {"light", [&] { return explodeToggle(false); }, [&] { return tough.isLight; }},
        {"round", [&] { return &static_cast<Toggle*>(Find("main.round"))->GetButton(); },
         [&] { return tough.isRound; }},
    };
    for (const auto& edit : edits) {
        driver.Click(edit.widget(), edit.what);
        EXPECT_TRUE(edit.holds()) << edit.what;
    }
    EXPECT_EQ(static_cast<Toggle*>(Find("main.round"))->GetButton().caption, "Is Round");
    // The other types stay as they were.
    EXPECT_EQ(Type(kPlain).hp, plain.hp);
    EXPECT_EQ(Type(kPlain).width, plain.width);
    EXPECT_FALSE(Type(kPlain).isRound);

    // Values beyond the range may come from a file. From 50 hit points a step up leaves 50, not
    // the upper end 10, while a step down gives 49. Scores move by 100 and are cut at the ends:
    // 9950 + 100 becomes 10000 and 50 - 100 becomes 0.
    const struct {
        const char* widget;
        int start;
        int expected;
        int BrickType::*member;
    } ranges[] = {{"main.hp.++", 50, 50, &BrickType::hp},           {"main.hp.--", 50, 49, &BrickType::hp},
                  {"main.hp.++", 10, 10, &BrickType::hp},           {"main.hp.--", 0, 0, &BrickType::hp},
                  {"main.score.++", 9950, 10000, &BrickType::points}, {"main.score.--", 50, 0, &BrickType::points}};
    for (const auto& r : ranges) {
        tough.*r.member = r.start;
        // The member was written behind the editor's back, so the type is chosen again to have the
        // editor take up the new start value before the click.
        ChooseType(kTough);
        Click(r.widget);
        EXPECT_EQ(tough.*r.member, r.expected) << r.widget << " from " << r.start;
    }
}

TEST_F(BrickViewTest, TheBounceListShowsOnlyForTypesThatSurviveAHit)
{
    ChooseType(kTough);
    EXPECT_TRUE(Shown("On Ball bounce on Brick"));
    EXPECT_TRUE(Shown("On Brick destruction"));
    // Starting from the shipped 3 hit points, the clicks lead to 2, 1 and 2 again. At 1 the first
    // hit destroys the brick, so a bounce effect could not play and its list is hidden; the way
    // back to 2 proves that it returns.
    const struct {
        const char* button;
        int hp;
        bool bounceShown;
    } steps[] = {{"main.hp.--", 2, true}, {"main.hp.--", 1, false}, {"main.hp.++", 2, true}};
    for (const auto& step : steps) {
        Click(step.button);
        EXPECT_EQ(Type(kTough).hp, step.hp);
        EXPECT_EQ(Shown("On Ball bounce on Brick"), step.bounceShown) << step.hp;
        EXPECT_TRUE(Shown("On Brick destruction"));
    }
    // The lists edit the type's theme entry.
    auto* destroy = dynamic_cast<EffectListWidget*>(Find("On Brick destruction"));
    ASSERT_NE(destroy, nullptr);
    const std::size_t before = theme->GetBrickVisual(kTough).destroyEffects.GetIds().size();
    driver.Click(&destroy->GetAdd(), "-->");
    // Both counts are checked: the theme's own effect list and the rows of the widget. Together
    // they show that the widget edits the theme entry and not a copy.
    EXPECT_EQ(theme->GetBrickVisual(kTough).destroyEffects.GetIds().size(), before + 1);
    EXPECT_EQ(ViewDriver::Entries(destroy->GetIds()).size(), before + 1);
}

// The view shows the editor of one type or one effect list, never both;
// the long lists keep their scroll over the rebuilds.
TEST_F(BrickViewTest, AnEffectEntryAndABrickTypeTakeTurns)
{
    auto* effects = dynamic_cast<ScrollList*>(Find("effects"));
    ASSERT_NE(effects, nullptr);
    effects->SetScroll(-100.0f);
    driver.Frame();
    // This check is fatal because the later comparisons mean nothing unless the list really holds
    // -100 after a frame, before anything is rebuilt.
    ASSERT_EQ(effects->GetContent().scroll, -100.0f);
    ChooseType(kTough);
    driver.Click(dynamic_cast<ScrollList*>(Find("effects"))->GetContent().GetChildren().at(8), "effect entry 8");
    EXPECT_EQ(view->GetSelectedEntry(), 8);
    EXPECT_EQ(view->GetSelectedType(), -1);
    const std::string name = BallType::Get(0)->state.Std() + " (ball lost)";
    auto* list = dynamic_cast<EffectListWidget*>(Find(name));
    ASSERT_NE(list, nullptr) << name;
    EXPECT_EQ(list->GetAbsoluteX(), 305);
    EXPECT_EQ(list->GetAbsoluteY(), 305);
    // Compares addresses: the editor must work on the ball type's own list, so that the added
    // effect below shows up there at once.
    EXPECT_EQ(list->GetList(), &BallType::Get(0)->ballLostEffects);
    EXPECT_EQ(Find("main.name"), nullptr);
    EXPECT_EQ(Find("On Ball bounce on Brick"), nullptr);
    EXPECT_EQ(Find("On Brick destruction"), nullptr);
    // The list is looked up anew instead of using the earlier pointer, as choosing an entry
    // rebuilds the GUI. The scroll must have been carried over to the new list.
    EXPECT_EQ(dynamic_cast<ScrollList*>(Find("effects"))->GetContent().scroll, -100.0f);
    EXPECT_EQ(dynamic_cast<ScrollList*>(Find("effects"))->GetSelected()->tag, 8);

    const std::size_t lost = BallType::Get(0)->ballLostEffects.GetIds().size();
    driver.Click(&list->GetAdd(), "-->");
    EXPECT_EQ(BallType::Get(0)->ballLostEffects.GetIds().size(), lost + 1);

    ChooseType(kPlain);
    EXPECT_EQ(view->GetSelectedEntry(), -1);
    EXPECT_EQ(Find(name), nullptr);
    EXPECT_NE(Find("main.name"), nullptr);
    EXPECT_EQ(dynamic_cast<ScrollList*>(Find("effects"))->GetContent().scroll, -100.0f);
}

// Growing the brick types moves them in memory: live bricks find their
// type by id, and the editor's widgets are bound to the types where they
// are now (ASan reports a write to where they were).
TEST_F(BrickViewTest, AddingTypesLeavesNoBrickOrWidgetOnTheOldTypes)
{
    Matrix4 at;
    const std::size_t bricks = game->bricks.size();
    game->AddBrick(0, kCube, at, "", 1);
    game->AddBrick(0, kTough, at, "", 2);
    ASSERT_EQ(game->bricks.size(), bricks + 2);
    // AddBrick appends, so the cube is last but one and the tough brick last. Both bricks exist
    // before the types move, which is the case that matters.
    const Brick* cube = *std::prev(game->bricks.end(), 2);
    const Brick* tough = game->bricks.back();
    ChooseType(kTough);
    const std::size_t capacity = game->description.brickTypes.capacity();
    // Clicks until the vector has to reallocate, whatever spare room it has. With 8 types in room
    // for 16 that takes nine clicks: the ninth makes 17 types and moves them all.
    while (game->description.brickTypes.capacity() == capacity)
        Click("main.addBrickType");
    // Comparing addresses is the point here. An equal name could also be read from a stale copy,
    // but only a fresh lookup gives the element's present place.
    EXPECT_EQ(cube->GetType(), &Type(kCube));
    EXPECT_EQ(tough->GetType(), &Type(kTough));
    EXPECT_EQ(cube->GetType()->name, "cube");

    ASSERT_EQ(view->GetSelectedType(), kTough);
    // The widgets must write to the type at its new place. The selection is still the tough type,
    // and nothing chooses it again before these clicks.
    Click("main.hp.++");
    EXPECT_EQ(Type(kTough).hp, 4);
    Click("main.width.++");
    EXPECT_EQ(tough->GetType()->width, 2.5f);
}

// "Add" appends a model reference without a file; the file selectors take
// the chooser's file below the working folder in its own case and refuse
// one outside.
TEST_F(BrickViewTest, ModelAndCollisionFilesComeFromTheChooser)
{
    ChooseType(kTough);
    auto* files = dynamic_cast<ListWidget*>(Find("main.hiFileList"));
    ASSERT_NE(files, nullptr);
    ASSERT_EQ(files->GetChildren().size(), 3u);
    EXPECT_EQ(files->GetChildren()[2]->GetName(), "data/models/bricks/tough_3.hi");
    const SceneNode* preview = view->GetPreview();
    ASSERT_NE(preview, nullptr);

    Click("main.hiAdd");
    // A reference to the theme's own models, not a copy, so it shows the entry appended by the
    // click just made.
    const std::vector<ModelRef>& visuals = theme->GetBrickVisual(kTough).visuals;
    ASSERT_EQ(visuals.size(), 4u);
    EXPECT_EQ(visuals[3].GetFile(), "");
    files = dynamic_cast<ListWidget*>(Find("main.hiFileList"));
    ASSERT_EQ(files->GetChildren().size(), 4u);
    EXPECT_EQ(view->GetPreview(), preview) << "the preview waits for the type to be chosen again";

    // The first answer is an absolute path below the working folder: the folder is cut off and the
    // capital P stays as given. The second lies elsewhere, so the entry keeps the name from the
    // first.
    const struct {
        std::string chosen;
        bool taken;
        std::string file;
    } choices[] = {{Here() + "/data/models/bricks/Plain_1.hi\n", true, "data/models/bricks/Plain_1.hi"},
                   {"/elsewhere/data/models/bricks/x.hi\n", false, "data/models/bricks/Plain_1.hi"}};
    for (const auto& choice : choices) {
        chooser.output = choice.chosen;
        auto* selector = dynamic_cast<HiFileSelector*>(
            dynamic_cast<ListWidget*>(Find("main.hiFileList"))->GetChildren().at(3));
        ASSERT_NE(selector, nullptr);
        driver.Click(&selector->GetBrowseButton(), "...");
        EXPECT_EQ(theme->GetBrickVisual(kTough).visuals[3].GetFile(), choice.file) << choice.chosen;
    }
    EXPECT_EQ(chooser.seen.back(), "--file-filter=Hierarchy Files (*.hi) | *.hi");

    // Copied before browsing, to prove that the refused path leaves the old collision file in the
    // type.
    const std::string collision = Type(kTough).collisionModel.Std();
    chooser.output = "/elsewhere/Wedge.txt\n";
    driver.Click(&static_cast<FileSelector*>(Find("main.collisionModel"))->GetBrowseButton(), "...");
    EXPECT_EQ(Type(kTough).collisionModel, collision);
    EXPECT_TRUE(Logged("FileSelector::Browse : '/elsewhere/Wedge.txt' lies outside the working folder '" + Here() +
                       "'"));
    // The extension in capitals is accepted as well, and the name is stored exactly as the chooser
    // gave it.
    chooser.output = Here() + "/data/models/collision/Wedge.TXT\n";
    driver.Click(&static_cast<FileSelector*>(Find("main.collisionModel"))->GetBrowseButton(), "...");
    EXPECT_EQ(Type(kTough).collisionModel, "data/models/collision/Wedge.TXT");
    EXPECT_EQ(chooser.seen.back(), "--file-filter=Milkshape ascii Files (*.txt) | *.txt");
}

TEST_F(BrickViewTest, EscapeOrF5LeavesAndEnterDumpsTheEffects)
{
    const char* const dump = "******** Effect dump ************";
    // The keys act with mask 7 but not when one of its bits is missing: 3 lacks the bit of value
    // 4, and 5 lacks the bit of value 2. Enter stands twice with mask 7 to show that a second tap
    // dumps again.
    const struct {
        SDL_Scancode key;
        unsigned char mask;
        bool leaves;
        int dumps;
    } cases[] = {{SDL_SCANCODE_ESCAPE, 7, true, 0}, {SDL_SCANCODE_F5, 7, true, 0},  {SDL_SCANCODE_ESCAPE, 3, false, 0},
                 {SDL_SCANCODE_F5, 5, false, 0},    {SDL_SCANCODE_RETURN, 7, false, 1}, {SDL_SCANCODE_RETURN, 7, false, 1},
                 {SDL_SCANCODE_RETURN, 3, false, 0}};
    for (const auto& c : cases) {
        // The log keeps its lines through the test, so each case counts only what its own tap
        // added.
        const int before = LogCount(dump);
        const unsigned char answer = driver.Tap(c.key, c.mask);
        EXPECT_EQ(answer == BrickView::kLeave, c.leaves) << c.key << " mask " << int(c.mask);
        EXPECT_EQ(LogCount(dump) - before, c.dumps) << c.key << " mask " << int(c.mask);
    }
}

// The view is titled, and its Back button leaves it as Escape does, once.
TEST_F(BrickViewTest, TheViewIsTitledAndBackLeavesIt)
{
    ASSERT_TRUE(Shown("main.title"));
    auto* title = dynamic_cast<TextWidget*>(Find("main.title"));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text.Std(), "Brick Types");
    auto* back = dynamic_cast<Button*>(Find("main.back"));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->caption.Std(), "Back");
    // Answers from entering the view are dropped first. The count then covers the click alone and
    // must be exactly one, and after a second clearing a further frame must not repeat the answer.
    driver.answers.clear();
    Click("main.back");
    EXPECT_EQ(std::count(driver.answers.begin(), driver.answers.end(), BrickView::kLeave), 1);
    driver.answers.clear();
    driver.Frame();
    EXPECT_EQ(driver.answers.back() == BrickView::kLeave, false) << "left once";
}

// The pointer follows the mouse over the whole viewport, whatever its size,
// its 32 x 32 picture hanging from the mouse point by the top-left corner.
TEST_F(BrickViewTest, ThePointerFollowsTheMouseOverTheViewport)
{
    // The mouse comes as a fraction of the viewport with y downwards, while the sprite is placed
    // by its centre in pixels with y upwards. At 800 x 600 and (0.25, 0.25), x is 200 + 16 = 216
    // and y is 600 - 150 - 16 = 434. At the bottom edge of 1280 x 1024, y becomes 0 - 16 = -16.
    const struct {
        int width, height;
        float x, yDown;
        float spriteX, spriteY;
    } cases[] = {{800, 600, 0.25f, 0.25f, 216.0f, 434.0f},
                 {1024, 768, 0.25f, 0.25f, 272.0f, 560.0f},
                 {1280, 1024, 0.5f, 1.0f, 656.0f, -16.0f}};
    for (const auto& c : cases) {
        rnd::OGL::GetInstance().SetViewport(c.width, c.height);
        driver.devices.cursor = Vector2(c.x, c.yDown);
        driver.Frame();
        EXPECT_FLOAT_EQ(cursor.GetPosition().x, c.spriteX) << c.width;
        EXPECT_FLOAT_EQ(cursor.GetPosition().y, c.spriteY) << c.width;
    }
    // The renderer is a single shared instance, so the usual viewport is put back for whatever
    // runs next.
    rnd::OGL::GetInstance().SetViewport(kScreenW, kScreenH);
}

// Each frame the preview turns by the frame time about X, Y and Z at the
// origin, the light stands at (20, 20, -5), the camera at (0, 0, 50), and
// the GUI is queued with the frame time written into its drawer.
TEST_F(BrickViewTest, DrawSpinsThePreviewUnderTheLightAndQueuesTheGui)
{
    ASSERT_NE(view->GetLight(), nullptr);
    EXPECT_EQ(view->GetPreview(), nullptr);
    ChooseType(kPlain);
    ASSERT_NE(view->GetPreview(), nullptr);
    Transform expected;
    // Starts from the preview's matrix as it is now, so the test does not depend on how many
    // frames were drawn since the type was chosen.
    expected.SetMatrix(view->GetPreview()->GetMatrix());
    // Two different times show that each frame turns by its own time. The expected transform is
    // carried from one round to the next, as the preview's is, and turns about X, Y and Z in that
    // order because rotations do not commute.
    for (float dt : {0.5f, 0.25f}) {
        driver.Frame(dt);
        expected.SetPosition(Vector3(0, 0, 0));
        expected.RotateX(dt);
        expected.RotateY(dt);
        expected.RotateZ(dt);
        for (int i = 0; i < 16; ++i)
            EXPECT_NEAR(view->GetPreview()->GetMatrix().m[i], expected.GetMatrix().m[i], 1e-5f) << i;
        EXPECT_TRUE(Queued(view->GetPreview()));
        EXPECT_TRUE(Queued(view->GetLight()));
        EXPECT_TRUE(driver.drawerQueued);
        EXPECT_EQ(view->GetDrawer()->frameTime, dt);
    }
    Vector3 light;
    view->GetLight()->GetPosition(light);
    EXPECT_EQ(light.x, 20.0f);
    EXPECT_EQ(light.z, -5.0f);
    const Vector3 camera = rnd::OGL::GetInstance().GetCamera()->GetPosition();
    EXPECT_EQ(camera.z, 50.0f);
    EXPECT_EQ(camera.x, 0.0f);

    // Held at input state 1 nothing is queued.
    view->Set(1);
    driver.Frame();
    EXPECT_TRUE(queued.empty());
    EXPECT_FALSE(driver.drawerQueued);
}

// Without a drawer the view has no GUI, but it still draws its light and
// leaves on Escape.
TEST_F(BrickViewTest, WithoutADrawerTheViewHasNoGui)
{
    OpenView(false);
    EXPECT_EQ(view->GetRoot(), nullptr);
    EXPECT_TRUE(view->GetWindows().GetWindows().empty());
    EXPECT_TRUE(Queued(view->GetLight()));
    // Escape is handled by the view itself and not through a widget, so it has to work without a
    // root.
    EXPECT_EQ(driver.Tap(SDL_SCANCODE_ESCAPE), BrickView::kLeave);
}

// A level made with the three views on one game (a new brick type, a group
// that follows a new animated node, edited texts), saved, opened again and
// played: the brick has its new type and moves with its group.
TEST_F(BrickViewTest, ALevelMadeInTheViewsIsSavedReopenedAndPlayed)
{
    // The new type gets id 8, the value of kTypes, and starts with 1 hit point, so one step makes
    // the 2 that is expected after reopening.
    Click("main.addBrickType");
    ChooseType(kTypes);
    Click("main.hp.++");
    static_cast<TextInput*>(Find("main.name"))->text = "glow";
    Click("main.apply");
    // Needed for the second half: Game::Create reads the description from disk again, and without
    // this save the level would refer to a type that does not exist there.
    Click("main.save");

    GuiDrawerMaker walking;
    walking.create = [](WindowStack* windows) -> std::unique_ptr<QalGuiDrawerBase> {
        return std::make_unique<WalkingDrawer>(windows);
    };
    std::unique_ptr<AnimationView> animation(AnimationView::Create(game.get(), game.get(), walking));
    ViewDriver animationDriver(kScreenW, kScreenH);
    animationDriver.Attach([&] { return animation.get(); }, [&] { return animation->GetDrawer(); });
    animationDriver.Enter(*animation, game->level.levelFile);
    auto inAnimation = [&](const char* name) {
        animationDriver.Click(animation->GetRoot()->FindByName(name), name);
    };
    // The tree must start empty so that the two added nodes have the indexes 0 and 1. Group 2 is
    // then assigned to node 1, the one that receives the key, which the reopened level confirms
    // with animation == 1.
    ASSERT_TRUE(game->level.animationTree.nodes.empty());
    inAnimation("animation.animation.addChild");
    inAnimation("animation.animation.addChild");
    inAnimation("animation.groups.2");
    inAnimation("animation.animation.assign");
    inAnimation("keys.keys.newKey");
    // One tap moves the new key from x = 0 to x = 2. It is the node's only key, so the node stands
    // still at that offset.
    animationDriver.Tap(SDL_SCANCODE_RIGHT);
    ASSERT_EQ(game->level.animationTree.nodes.size(), 2u);
    ASSERT_EQ(game->level.animationTree.nodes[1].animation.keys.size(), 1u);
    EXPECT_EQ(game->level.animationTree.nodes[1].animation.keys[0].x, 2.0f);

    std::unique_ptr<TextView> text(TextView::Create(game.get(), game.get(), walking, walking));
    ViewDriver textDriver(kScreenW, kScreenH);
    textDriver.Attach([&] { return text.get(); }, [&] { return text->GetPageDrawer(); });
    textDriver.Enter(*text, game->level.levelFile);
    TextInput& line = *text->GetDialog().EditLine(0);
    // The click comes first to give the line the keyboard. Its old text is then cleared directly,
    // so that the typed characters make up the whole text.
    textDriver.Click(&line, "line 0");
    line.text = "";
    textDriver.Type("made here");
    textDriver.Click(text->GetPanel()->FindByName("ok"), "ok");
    ASSERT_EQ(textDriver.answers.back(), TextView::kLeave);

    Matrix4 at;
    // Element 13 is the y part of the translation and element 12 the x part, which stays 0. The
    // brick therefore starts at (0, 10), and any x found later comes from its group.
    at.m[13] = 10.0f;
    game->AddBrick(0, kTypes, at, "", 2);
    game->SaveLevel("data/levels/made.lvl");
    // The views hold pointers to the game, so all three go before it. Dropping the game also
    // ensures that what is checked below was read from the saved files.
    animation.reset();
    text.reset();
    view.reset();
    game.reset();

    game = Game::Create("data/gamedescription.game", "data/levels/made.lvl", nullptr);
    ASSERT_NE(game, nullptr);
    ASSERT_EQ(game->description.GetBrickTypeCount(), kTypes + 1);
    EXPECT_EQ(Type(kTypes).name, "glow");
    EXPECT_EQ(Type(kTypes).hp, 2);
    ASSERT_FALSE(game->level.texts.empty());
    EXPECT_EQ(game->level.texts[0].string, "made here");
    EXPECT_EQ(game->level.groups.at(2).animation, 1);
    Brick* made = nullptr;
    // The level's own bricks use shipped types, so the id of the new type finds the brick added
    // above.
    for (Brick* brick : game->bricks)
        if (brick->typeId == kTypes)
            made = brick;
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetType()->name, "glow");
    EXPECT_EQ(made->hp, 2);
    EXPECT_EQ(made->group, 2);

    game->paused = false;
    // 120 steps of 1/60 second play two seconds. The launch flag is set before every update
    // instead of once, so the launch does not depend on which frame accepts it.
    for (int frame = 0; frame < 120; ++frame) {
        game->SetInputFlags(GAME_INPUT_LAUNCH);
        game->Update(1.0f / 60.0f);
    }
    EXPECT_FALSE(game->gameOver);
    EXPECT_FALSE(game->balls.empty()) << "the ball was launched";
    // The brick's x is its own 0 plus the node's 2, and its y stays at 10 because the key was
    // moved in x only. With a single key the offset is constant, so it does not matter how long
    // the game ran.
    EXPECT_NEAR(made->GetMatrix().m[12], 2.0f, 1e-4f) << "the brick follows its group's node";
    EXPECT_NEAR(made->GetMatrix().m[13], 10.0f, 1e-4f);
}

} // namespace
