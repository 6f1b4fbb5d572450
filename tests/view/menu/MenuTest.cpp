// The main menu in a real window, driven by scripted mouse and keys.
#include "MenuEvents.h"
#include "MenuFixture.h"
#include "core/Directories.h"
#include "gui/CheckBox.h"
#include "gui/GridWidget.h"
#include "gui/ListWidget.h"
#include "gui/ScrollList.h"
#include "gui/Slider.h"
#include "view/menu/ConfirmDialog.h"
#include "view/menu/LevelWidget.h"
#include "view/menu/ProfileNameDialog.h"
#include "view/menu/ProgressSavedDialog.h"

#include <algorithm>
#include <filesystem>
#include <string>

namespace {

// Drives the main menu through the fixture: a test fills the model and settings, calls Build, then
// acts with clicks, key taps or events handed over directly, running frames in between. Results
// are read back from captions, visible screens, the menu's state and its request flags, which tell
// the view what to do and stay set until a test clears them. Model and settings have to be ready
// before Build where a test expects the new menu to show them. A menu is dropped before its model
// is replaced, and widget pointers are looked up again after a rebuild.
class MenuTest : public MenuFixture {};

TEST_F(MenuTest, TheLevelListHoldsRowsOfFourTilesAndAnEmptyListLeavesNothingToStart)
{
    // The rows hold the expected tile count of each list row: 9 levels fill two rows of four and
    // leave one tile, 4 fill one row exactly without an empty second one, and 0 give no row at
    // all.
    struct Case {
        int levels;
        std::vector<int> rows;
    };
    const Case cases[] = {{9, {4, 4, 1}}, {4, {4}}, {5, {4, 1}}, {0, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.levels);
        m_model->levelList.levels.clear();
        AddLevels(c.levels);
        AddProfile("Tess", 100);
        ASSERT_TRUE(Build());
        const auto& rows = m_menu->GetLevelList()->GetContent().GetChildren();
        ASSERT_EQ(rows.size(), c.rows.size());
        // Runs on across the rows instead of starting again in each, so the tiles must carry the
        // level indices in reading order: with 9 levels the second row starts at 4 and the last
        // tile is 8.
        int index = 0;
        for (size_t r = 0; r < rows.size(); ++r) {
            int tiles = 0;
            for (Widget* tile : static_cast<GridWidget*>(rows[r])->GetChildren()) {
                const LevelWidget* level = dynamic_cast<LevelWidget*>(tile);
                ASSERT_NE(level, nullptr);
                EXPECT_EQ(level->GetLevelIndex(), index++);
                ++tiles;
            }
            EXPECT_EQ(tiles, c.rows[r]);
        }
        if (c.levels == 0) {
            // Nothing selected: starting or editing raises no request.
            EXPECT_EQ(m_menu->GetLevelFile(), "");
            m_menu->StartSelectedLevel();
            EXPECT_FALSE(m_menu->Requests().start);
        } else {
            EXPECT_EQ(m_menu->GetLevelFile(), "data/levels/test0.lvl");
            ASSERT_NE(m_menu->GetSelectedLevel(), nullptr);
            EXPECT_EQ(m_menu->GetSelectedLevel()->GetLevelIndex(), 0);
        }
        // The menu goes before the next pass clears the level list it was built from. The row
        // references taken above end with it.
        m_menu.reset();
    }
}

TEST_F(MenuTest, TheGraphicsButtonsCycleModesAndSamplesAndShowNaWithoutThem)
{
    // A pass makes one click fewer than it has captions, since the first caption is what Build
    // alone must show.
    struct Case {
        int maxSamples;
        int aaSamples;
        std::vector<const char*> captions; // before any click, then after each click
    };
    // The samples go up in steps of two to the maximum and then to "Off". A setting above the
    // maximum starts at the maximum: 8 asked for with 4 possible shows "4x", and the next click
    // gives "Off". With a maximum of 0 the wanted 2 is ignored and a click leaves "n/a" standing.
    const Case cases[] = {
        {4, 0, {"Off", "2x", "4x", "Off"}},
        {4, 8, {"4x", "Off", "2x"}},
        {8, 2, {"2x", "4x", "6x", "8x", "Off"}},
        {0, 2, {"n/a", "n/a"}},
    };
    AddProfile("Tess", 0);
    for (const Case& c : cases) {
        // Puts both numbers of a case into one trace value: a maximum of 4 with 8 samples set
        // reads 408.
        SCOPED_TRACE(c.maxSamples * 100 + c.aaSamples);
        m_settings.aaSamples = c.aaSamples;
        ASSERT_TRUE(Build(c.maxSamples));
        ClickNamed("main.settings");
        ClickNamed("settings.gfx");
        EXPECT_EQ(Caption("settings.resolution.button"), "800 x 600");
        EXPECT_EQ(Caption("settings.multisample.button"), c.captions[0]);
        for (size_t i = 1; i < c.captions.size(); ++i) {
            ClickNamed("settings.multisample.button");
            EXPECT_EQ(Caption("settings.multisample.button"), c.captions[i]) << "click " << i;
        }
        m_menu.reset();
    }
}

TEST_F(MenuTest, TheResolutionButtonWrapsAndASizeThatIsNoModeShowsItselfWithOneLogLine)
{
    const char* const kLine = "Menu::ResetViewSettings - Could not find matching resolution";
    AddProfile("Tess", 0);
    // The size has to be set before Build, which looks for the matching mode. 1024 x 768 is the
    // last of the fixture's modes, so a single click already tests the wrap.
    m_settings.width = 1024;
    m_settings.height = 768;
    ASSERT_TRUE(Build());
    EXPECT_FALSE(Logged(kLine)) << "1024 x 768 is a mode";
    ClickNamed("main.settings");
    ClickNamed("settings.gfx");
    EXPECT_EQ(Caption("settings.resolution.button"), "1024 x 768");
    ClickNamed("settings.resolution.button");
    EXPECT_EQ(Caption("settings.resolution.button"), "640 x 480") << "the last mode wraps to the first";
    ClickNamed("settings.resolution.button");
    EXPECT_EQ(Caption("settings.resolution.button"), "800 x 600");
    // Escape drops the change: the view's size shows again, and no rebuild
    // is asked for.
    Tap(SDL_SCANCODE_ESCAPE);
    Frame();
    Frame();
    EXPECT_TRUE(Shown("settings"));
    EXPECT_EQ(Caption("settings.resolution.button"), "1024 x 768");
    // Opening the graphics screen and leaving it by Back compares the choices with the view's
    // values. This also proves that Escape threw the earlier clicks away, since a leftover 800 x
    // 600 would raise the request here.
    ClickNamed("settings.gfx");
    ClickNamed("settings.gfx.back");
    EXPECT_FALSE(m_menu->Requests().apply) << "the same values as the view";
    // Only the full-screen box changed: a rebuild is asked for.
    ClickNamed("settings.gfx");
    ClickNamed("settings.fullscreen.switch");
    ClickNamed("settings.gfx.back");
    EXPECT_TRUE(m_menu->Requests().apply);
    m_menu.reset();

    struct Case {
        int width, height;
        bool withModes;
    };
    // The order of the cases matters: the second empties the mode list and nothing fills it again.
    // 1000 x 700 fails because no mode has that size, 800 x 600 because there are no modes left to
    // match.
    for (const Case& c : {Case{1000, 700, true}, Case{800, 600, false}}) {
        SCOPED_TRACE(c.width);
        // The log keeps growing through the test, so the search starts at its length before this
        // Build. A line written in the pass before is then not counted again.
        const size_t before = LogText().size();
        if (!c.withModes)
            m_modes.modes.clear();
        m_settings.width = c.width;
        m_settings.height = c.height;
        ASSERT_TRUE(Build());
        const std::string log = LogText();
        // The second search starts one character after the first hit. It must find nothing, which
        // together with the first makes exactly one line for this Build.
        const size_t first = log.find(kLine, before);
        ASSERT_NE(first, std::string::npos) << log;
        EXPECT_EQ(log.find(kLine, first + 1), std::string::npos) << "one line";
        ClickNamed("main.settings");
        ClickNamed("settings.gfx");
        // The window's size is in force, mode or not.
        const std::string size = std::to_string(c.width) + " x " + std::to_string(c.height);
        EXPECT_EQ(Caption("settings.resolution.button"), size);
        // Without modes a click changes nothing (and divides by nothing);
        // with them the first mode comes next.
        ClickNamed("settings.resolution.button");
        EXPECT_EQ(Caption("settings.resolution.button"), c.withModes ? "640 x 480" : size);
        EXPECT_EQ(m_menu->GetResolutionWidth(), c.withModes ? 640 : c.width);
        // The refresh rate stays usable in both cases: 60 after stepping to a real mode, and 60 as
        // well when there is no mode to take it from.
        EXPECT_EQ(m_menu->GetRefreshRate(), 60);
        m_menu.reset();
    }
}

TEST_F(MenuTest, SlidersGiveVolumesInWholeRoundedPercentAndTheSensitivityRanges)
{
    // Both values are picked because their float product with 100 can fall just short of the whole
    // number, where plain truncation would lose a percent.
    m_settings.musicVolume = 0.29f;
    m_settings.effectsVolume = 0.57f;
    ASSERT_TRUE(Build());
    // Rounded, not truncated: 0.29 x 100 is 28.99... in floats.
    EXPECT_EQ(m_menu->GetMusicVolume(), 29);
    EXPECT_EQ(m_menu->GetEffectsVolume(), 57);
    EXPECT_EQ(m_menu->GetMasterVolume(), 100) << "no sound manager reads as full volume";
    EXPECT_TRUE(m_menu->Requests().volumesChanged) << "the first frame applies the volumes";
    m_menu->Requests().volumesChanged = false;

    struct Case {
        const char* slider;
        float value;
        float expected; // the stored value
    };
    // The key slider maps 0..1 to 1..21 and the mouse slider to 0.2..10.2, so neither reaches zero
    // at its lower end. A volume is the slider value times 100. The volume cases each differ from
    // the percent in force (29 to 50 to 100 for music, 100 to 30 for the master), because an
    // unchanged percent raises no request.
    const Case cases[] = {
        {"settings.gameoptions.keysensitivity", 0.0f, 1.0f},
        {"settings.gameoptions.keysensitivity", 1.0f, 21.0f},
        {"settings.gameoptions.mouseSensitivity", 0.0f, 0.2f},
        {"settings.gameoptions.mouseSensitivity", 1.0f, 10.2f},
        {"settings.musicVolume", 0.5f, 50.0f},
        {"settings.musicVolume", 1.0f, 100.0f},
        {"settings.masterVolume", 0.3f, 30.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.slider) + " " + std::to_string(c.value));
        Slider* slider = dynamic_cast<Slider*>(m_menu->Find(c.slider));
        ASSERT_NE(slider, nullptr);
        slider->SetValue(c.value);
        // Cleared after the value is set and right before the event, so a flag found afterwards
        // comes from handling this one event.
        m_menu->Requests().volumesChanged = m_menu->Requests().sensitivityChanged = false;
        // Stands in for dragging: the value is already on the slider, and the held event makes the
        // screen read it. No pointer position is involved, so the expected values don't depend on
        // the slider's width in pixels.
        GuiEvent held;
        held.code = GuiEvent::Held;
        held.target = slider;
        DeliverToScreen(held);
        const std::string name = c.slider;
        // The search is case-sensitive and the two sliders spell the word differently,
        // "keysensitivity" and "mouseSensitivity", hence both forms. Names with neither are
        // volumes.
        if (name.find("sensitivity") != std::string::npos || name.find("Sensitivity") != std::string::npos) {
            EXPECT_TRUE(m_menu->Requests().sensitivityChanged);
            const float got = name.find("key") != std::string::npos ? m_menu->GetKeySensitivity()
                                                                    : m_menu->GetMouseSensitivity();
            EXPECT_NEAR(got, c.expected, 1e-5f);
        } else {
            EXPECT_TRUE(m_menu->Requests().volumesChanged);
            const int got = name == "settings.musicVolume" ? m_menu->GetMusicVolume() : m_menu->GetMasterVolume();
            EXPECT_EQ(got, int(c.expected));
            // The same percent again raises nothing.
            m_menu->Requests().volumesChanged = false;
            DeliverToScreen(held);
            EXPECT_FALSE(m_menu->Requests().volumesChanged);
        }
    }
}

TEST_F(MenuTest, DifficultyBoxesSetTheFactorAndAnUnlistedFactorChecksNone)
{
    AddLevels(2);
    AddProfile("Tess", 1);
    // 2.0 is none of the three factors on offer (0.75, 1.0 and 1.5), so no box may claim it, and
    // the nearest one isn't checked in its place.
    m_settings.difficulty = 2.0f;
    ASSERT_TRUE(Build());
    ClickNamed("main.start");
    ASSERT_TRUE(Shown("levels"));
    auto box = [&](const char* name) { return static_cast<CheckBox*>(m_menu->Find(name)); };
    const char* const names[] = {"levels.startEasy.checkbox", "levels.startNormal.checkbox",
                                 "levels.startHard.checkbox"};
    for (const char* name : names)
        EXPECT_FALSE(box(name)->checked) << name;
    struct Case {
        int click;
        float factor;
    };
    // Normal is clicked twice at the end: a second click on a checked box must leave it checked
    // and the factor at 1.0, as with radio buttons, and not switch it off.
    for (const Case& c : {Case{0, 0.75f}, Case{2, 1.5f}, Case{1, 1.0f}, Case{1, 1.0f}}) {
        ClickNamed(names[c.click]);
        EXPECT_FLOAT_EQ(m_menu->GetDifficulty(), c.factor);
        // Looks at all three boxes after a click, so the box checked before must have been cleared
        // as well.
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(box(names[i])->checked, i == c.click) << names[i];
    }
}

TEST_F(MenuTest, HighscoresShowNineDigitScoresAndRowsWithoutAnEntryKeepTheirStars)
{
    // Three entries for a table of ten rows, so both filled and unfilled rows are seen. They are
    // added with the highest score first, which is also the order expected on screen.
    const std::pair<const char*, unsigned> entries[] = {{"Ann", 123456}, {"Bo", 4200}, {"Cy", 7}};
    for (const auto& e : entries) {
        HighscoreSession session;
        session.alias = e.first;
        session.totalScore = e.second;
        m_model->highscoreTable.entries.push_back(session);
    }
    AddProfile("Tess", 0);
    ASSERT_TRUE(Build());
    ClickNamed("main.highscore");
    ASSERT_TRUE(Shown("highscore"));
    EXPECT_FALSE(Shown("uberMain"));
    std::vector<std::string> names, scores;
    // The grid holds names and scores as one flat run of children. They are told apart by widget
    // name, and whatever isn't a name counts as a score, so the two size checks below also catch a
    // stray child.
    for (Widget* w : static_cast<GridWidget*>(m_menu->Find("highscore.inner"))->GetChildren()) {
        auto* t = static_cast<TextWidget*>(w);
        (w->GetName() == "highscore.item.name" ? names : scores).push_back(t->text.c_str());
    }
    ASSERT_EQ(names.size(), 10u);
    ASSERT_EQ(scores.size(), 10u);
    // Scores are padded with leading zeros to nine digits: 4200 becomes 000004200. A row without
    // an entry shows nine zeros beside its nine stars.
    const char* const expectedScores[] = {"000123456", "000004200", "000000007"};
    for (size_t i = 0; i < 10; ++i) {
        EXPECT_EQ(names[i], i < 3 ? entries[i].first : "*********") << i;
        EXPECT_EQ(scores[i], i < 3 ? expectedScores[i] : "000000000") << i;
    }
    ClickNamed("highscore.back");
    EXPECT_TRUE(Shown("uberMain"));
    EXPECT_FALSE(Shown("highscore"));
}

TEST_F(MenuTest, AFirstStartAsksForANameThatMustNotBeEmptyAndStopsAtNineCharacters)
{
    AddLevels(1);
    ASSERT_TRUE(Build());
    Frame();
    ProfileNameDialog* dialog = m_menu->GetNameDialog();
    ASSERT_NE(dialog, nullptr) << "no profile: the name prompt";
    EXPECT_TRUE(m_menu->GetWindows().IsModal());
    EXPECT_FALSE(Shown("uberMain"));
    EXPECT_EQ(static_cast<TextWidget*>(dialog->FindByName("profileName.heading"))->text, "Welcome");
    // With no profile to fall back on, the prompt offers no way out but a name, so the button must
    // be absent and not merely hidden.
    EXPECT_EQ(dialog->FindByName("profileName.buttons.cancel"), nullptr);

    // Escape and an empty Return neither close it nor make a profile.
    for (SDL_Scancode key : {SDL_SCANCODE_ESCAPE, SDL_SCANCODE_RETURN}) {
        Tap(key);
        Frame();
        Frame();
        // Compares with the pointer from before the key, so the same dialog must still be open.
        // One that closed and was asked for again would be a different object unless its memory
        // were reused, and the empty profile list shows that no name was taken.
        EXPECT_EQ(m_menu->GetNameDialog(), dialog);
        EXPECT_TRUE(m_model->profiles.empty());
    }
    // Eleven letters typed, nine kept.
    for (SDL_Scancode key : {SDL_SCANCODE_M, SDL_SCANCODE_A, SDL_SCANCODE_X, SDL_SCANCODE_I, SDL_SCANCODE_M,
                             SDL_SCANCODE_I, SDL_SCANCODE_L, SDL_SCANCODE_I, SDL_SCANCODE_A, SDL_SCANCODE_N,
                             SDL_SCANCODE_O}) {
        Tap(key);
        Frame();
        Frame();
    }
    EXPECT_EQ(std::string(dialog->GetName().c_str()), "maximilia");
    Tap(SDL_SCANCODE_RETURN);
    Frame();
    Frame();
    // The dialog is gone from here on, so the old pointer must not be used again. The results are
    // read from the model and the main screen.
    EXPECT_EQ(m_menu->GetNameDialog(), nullptr);
    ASSERT_EQ(m_model->profiles.size(), 1u);
    EXPECT_EQ(m_model->profiles.front().name, "maximilia");
    EXPECT_FALSE(m_menu->GetWindows().IsModal());
    EXPECT_TRUE(Shown("uberMain"));
    EXPECT_EQ(Text("ubermain.playerName"), "Welcome maximilia");
    // One more frame, since the menu looks for a missing profile while running: the profile just
    // made has to keep the prompt from coming back.
    Frame();
    EXPECT_EQ(m_menu->GetNameDialog(), nullptr) << "asked once";
}

// A damaged profile file is kept aside; the prompt says why the player is
// asked for a name again, and a first start says nothing of the kind.
TEST_F(MenuTest, TheNamePromptSaysWhenTheSavedProfilesCouldNotBeRead)
{
    AddLevels(1);
    // The clean start comes first because the damaged pass leaves files in the profile folder,
    // which would no longer make a first start.
    for (bool damaged : {false, true}) {
        SCOPED_TRACE(damaged ? "damaged profiles" : "first start");
        m_menu.reset();
        m_model.reset();
        if (damaged)
            testing_support::WriteWholeFile(Model::FilePath().Std(), "<xml><Model><profiles><profile name=\"Al");
        // Made only after the damaged file is written, because the profiles are read by the new
        // model. The file breaks off in the middle of an attribute, so it cannot be parsed as a
        // whole.
        m_model = std::make_unique<Model>();
        ASSERT_TRUE(Build());
        Frame();
        ProfileNameDialog* dialog = m_menu->GetNameDialog();
        ASSERT_NE(dialog, nullptr);
        auto* note = static_cast<TextWidget*>(dialog->FindByName("profileName.note"));
        if (!damaged) {
            EXPECT_EQ(note, nullptr);
            continue;
        }
        ASSERT_NE(note, nullptr);
        EXPECT_TRUE(note->IsVisible());
        EXPECT_EQ(note->text, "Your saved profiles could not be read.");
        // The unreadable file must survive under its own name plus ".bad", so that saving the new
        // profile can't overwrite what was left of the old ones.
        EXPECT_TRUE(testing_support::FileExists(Model::FilePath().Std() + ".bad"));
    }
}

// A per-user folder that cannot be written (here a file stands in the data
// folder's place, which refuses root too) is told before anything else,
// with the folder, once a run: the notice has only Ok, and after it come the
// main screen or, at a first start, the name prompt. A menu built again for
// the same run says nothing more.
TEST_F(MenuTest, AFolderThatCannotBeWrittenIsToldOnceBeforeAnythingElse)
{
    const std::string data = GetUserFilesFolder().Std() + "data";
    for (bool firstStart : {false, true}) {
        SCOPED_TRACE(firstStart ? "first start" : "a player's start");
        m_menu.reset();
        m_model.reset();
        // Clears either the real folder or the file left by the pass before, so that the path is
        // free for the blocking file.
        std::filesystem::remove_all(data);
        testing_support::WriteWholeFile(data, "in the way");
        // The model is made once the file is in the way, so it meets the unwritable folder from
        // its start. Levels and profile are added afterwards, as those of the old model went with
        // it.
        m_model = std::make_unique<Model>();
        AddLevels(1);
        if (!firstStart)
            AddProfile("Tess", 0);
        ASSERT_TRUE(Build());
        Frame();
        ConfirmDialog* notice = m_menu->GetUnwritableNotice();
        ASSERT_NE(notice, nullptr);
        EXPECT_TRUE(notice->IsActive());
        EXPECT_TRUE(m_menu->GetWindows().IsModal());
        const auto text = [&](const char* name) {
            const auto* widget = dynamic_cast<const TextWidget*>(notice->FindByName(name));
            return widget ? widget->text.Std() : std::string("<none>");
        };
        EXPECT_EQ(text("confirmDialog.heading"), "Your progress cannot be saved");
        EXPECT_EQ(text("confirmDialog.text"), "This folder cannot be written to:");
        EXPECT_EQ(text("confirmDialog.name"), data + "/");
        EXPECT_EQ(notice->FindByName("confirmDialog.buttons.cancel"), nullptr);
        EXPECT_NE(notice->FindByName("confirmDialog.buttons.ok"), nullptr);
        EXPECT_FALSE(Shown("uberMain"));
        EXPECT_EQ(m_menu->GetNameDialog(), nullptr) << "the prompt waits for the notice";

        Tap(SDL_SCANCODE_RETURN);
        Frame();
        Frame();
        EXPECT_EQ(m_menu->GetUnwritableNotice(), nullptr);
        if (firstStart) {
            ASSERT_NE(m_menu->GetNameDialog(), nullptr);
            EXPECT_TRUE(m_menu->GetWindows().IsModal());
        } else {
            EXPECT_TRUE(Shown("uberMain"));
            EXPECT_FALSE(m_menu->GetWindows().IsModal());
        }
        // Only the menu is rebuilt and the model stays, which makes this the same run. The next
        // pass makes a new model and must see the notice again, so the memory of having told it
        // can't simply last for the whole process.
        m_menu.reset();
        ASSERT_TRUE(Build());
        Frame();
        EXPECT_EQ(m_menu->GetUnwritableNotice(), nullptr) << "told once a run";
    }
    m_menu.reset();
    m_model.reset();
    // The blocking file is taken away once menu and model are gone, so it doesn't stand in the
    // data folder's place for what runs next.
    std::filesystem::remove(data);
}

TEST_F(MenuTest, ATileClickedOnceIsSelectedTwiceStartsItsLevelAndLockedTilesDoNothing)
{
    // Six levels make a full row and one of two. The profile has reached level 2, so indices 0 to
    // 2 are open and 3 to 5 locked.
    AddLevels(6);
    AddProfile("Tess", 2);
    ASSERT_TRUE(Build());
    ClickNamed("main.start");
    const auto& rows = m_menu->GetLevelList()->GetContent().GetChildren();
    ASSERT_EQ(rows.size(), 2u);
    // Pressing a tile makes it its row's focus, which reorders the row's
    // children: find tiles by their level.
    auto tile = [&](int i) -> LevelWidget* {
        for (Widget* row : rows)
            for (Widget* w : static_cast<GridWidget*>(row)->GetChildren())
                if (static_cast<LevelWidget*>(w)->GetLevelIndex() == i)
                    return static_cast<LevelWidget*>(w);
        return nullptr;
    };
    EXPECT_TRUE(tile(0)->selected);
    // Index 3 is beyond the reached level 2.
    EXPECT_TRUE(tile(3)->IsLocked());
    Click(*tile(3));
    // A click on a locked tile leaves the selection where it was and only changes the heading.
    EXPECT_EQ(m_menu->GetSelectedLevel(), tile(0));
    EXPECT_EQ(Text("levels.heading"), "This level is locked");
    Click(*tile(2));
    EXPECT_EQ(m_menu->GetSelectedLevel(), tile(2));
    EXPECT_TRUE(tile(2)->selected);
    EXPECT_FALSE(tile(0)->selected);
    EXPECT_FALSE(m_menu->Requests().start);
    // The tile is looked up again, because the first click may have moved it within its row. This
    // click finds it already selected and so starts the level.
    Click(*tile(2));
    EXPECT_TRUE(m_menu->Requests().start);
    EXPECT_EQ(m_menu->GetLevelFile(), "data/levels/test2.lvl");
    // The screens change once the view has the game running.
    EXPECT_TRUE(Shown("levels"));
    EXPECT_FALSE(Shown("ingame"));
}

// The pack line names the pack of the tile under the pointer, else of the
// selected one; "Start" on a selected level that is locked for the current
// player says so rather than nothing.
TEST_F(MenuTest, TheLevelScreenNamesThePackInViewAndSaysWhenALevelIsLocked)
{
    AddLevels(6);
    m_model->levelList.levels[0].pack = "Foundations";
    m_model->levelList.levels[4].pack = "Ironworks";
    AddProfile("Tess", 1);
    ASSERT_TRUE(Build());
    ClickNamed("main.start");
    // Moves the pointer off the tiles, so that the line falls back to the selected level, which is
    // index 0 after Build.
    Point(0, 0);
    Frame();
    EXPECT_EQ(Text("levels.pack"), "Foundations");
    ASSERT_EQ(m_menu->GetLevelList()->GetContent().GetChildren().size(), 2u);
    auto tile = [&](int i) -> LevelWidget* {
        // Fetches the rows from the menu on each call instead of keeping a reference, since the
        // menu is rebuilt halfway through the test and the lambda is used on both sides.
        for (Widget* row : m_menu->GetLevelList()->GetContent().GetChildren())
            for (Widget* w : static_cast<GridWidget*>(row)->GetChildren())
                if (static_cast<LevelWidget*>(w)->GetLevelIndex() == i)
                    return static_cast<LevelWidget*>(w);
        return nullptr;
    };
    struct Case {
        int hovered;
        const char* pack;
    };
    // The test sets a pack only on levels 0 and 4, yet 3 shows "Foundations" and 5 "Ironworks": a
    // level belongs to the last pack named at or before it. With level 1 reached, all three tiles
    // are locked, so hovering names the pack of locked levels too.
    for (const Case c : {Case{5, "Ironworks"}, Case{3, "Foundations"}, Case{4, "Ironworks"}}) {
        SCOPED_TRACE(c.hovered);
        Widget* w = tile(c.hovered);
        ASSERT_NE(w, nullptr);
        Point(w->GetAbsoluteX() + w->width / 2, w->GetAbsoluteY() + w->height / 2);
        Frame();
        Frame();
        EXPECT_EQ(Text("levels.pack"), c.pack);
    }
    m_menu.reset();

    // A level chosen by one player, then another player who has not reached
    // it: Start says why nothing starts.
    m_model->profiles.clear();
    AddProfile("Bob", 0);
    AddProfile("Tess", 5);
    ASSERT_TRUE(Build());
    ClickNamed("main.start");
    Click(*tile(3));
    ASSERT_EQ(m_menu->GetSelectedLevel(), tile(3));
    // The last profile in the list is Bob although he was added first, as the next check confirms.
    // Only the player changes here: the menu isn't rebuilt, so the tile must work out its lock
    // from the current player.
    m_model->SelectProfile(&m_model->profiles.back());
    ASSERT_EQ(m_model->GetCurrentProfile()->name, "Bob");
    ASSERT_TRUE(tile(3)->IsLocked());
    // Changing the player alone doesn't touch the heading. The notice comes from pressing Start on
    // the locked selection.
    EXPECT_EQ(Text("levels.heading"), "Select Level");
    ClickNamed("levels.start");
    EXPECT_FALSE(m_menu->Requests().start);
    EXPECT_EQ(Text("levels.heading"), "This level is locked");
}

// The view's answer to a start request: a game that runs hides the level
// screen behind the in-game screen; a level that could not be played keeps
// the menu open on the level screen, saying so until another level is chosen.
TEST_F(MenuTest, TheLevelScreenStaysWithANoticeWhenTheLevelCouldNotBePlayed)
{
    AddLevels(3);
    AddProfile("Tess", 3);
    ASSERT_TRUE(Build());
    ClickNamed("main.start");
    EXPECT_EQ(Text("levels.heading"), "Select Level");
    m_reopen = false;
    // Puts the menu in the hidden state by hand, so the full state read after LevelStarted(false)
    // must have been restored by that call.
    m_menu->Set(0);
    m_menu->LevelStarted(false);
    EXPECT_EQ(m_menu->Get(), StateFlags::All);
    EXPECT_TRUE(Shown("levels"));
    EXPECT_FALSE(Shown("ingame"));
    EXPECT_FALSE(Shown("uberMain"));
    EXPECT_EQ(Text("levels.heading"), "The level could not be loaded");
    // Safe to index by position here only because no tile has been pressed yet. After the click
    // the row may be in another order.
    const auto& row = static_cast<GridWidget*>(m_menu->GetLevelList()->GetContent().GetChildren()[0])->GetChildren();
    Click(*row[1]);
    EXPECT_EQ(Text("levels.heading"), "Select Level");

    m_menu->Set(0);
    m_menu->LevelStarted(true);
    EXPECT_EQ(m_menu->Get(), 0);
    EXPECT_FALSE(Shown("levels"));
    EXPECT_TRUE(Shown("ingame"));
}

// The window sizes the graphics options offer: the level screen is as tall
// as the window, and its list's scroll bar reaches from the top of the list
// to its bottom, with the down arrow at the end of the track.
TEST_F(MenuTest, TheLevelListsScrollBarFitsItsListAtEveryWindowSize)
{
    m_modes.modes = {{32, 800, 600, 60}, {32, 1024, 768, 60}, {32, 1280, 720, 60}, {32, 1280, 1024, 60}};
    // One row of tiles and five rows, so the bar is measured with a short and a long list at each
    // window size.
    for (const int levels : {4, 20}) {
        m_menu.reset();
        m_model = std::make_unique<Model>();
        AddLevels(levels);
        AddProfile("Tess", 100);
        for (const platform::DisplayModeInfo& mode : m_modes.modes) {
            SCOPED_TRACE(::testing::Message() << levels << " levels at " << mode.width << " x " << mode.height);
            m_menu.reset();
            // The order counts: menu first, then the renderer, and only then a window of the next
            // size, in which the menu is built anew.
            rnd::OGL::GetInstance().Terminate();
            ASSERT_EQ(Open(int(mode.width), int(mode.height)), "");
            ASSERT_TRUE(Build());
            ScrollList& list = *m_menu->GetLevelList();
            const GridWidget& elevator = list.GetElevator();
            const Widget* down = list.FindByName("levels.list.elevator.down");
            ASSERT_NE(down, nullptr);
            // Three pixels stay free above and below the bar. For a list 500 high the bar is 494,
            // its down arrow ends at 497, and the three track parts must add up to 430.
            EXPECT_EQ(elevator.height, list.height - 6);
            EXPECT_EQ(down->GetAbsoluteY() + down->height, list.GetAbsoluteY() + list.height - 3);
            // Sums the parts between the arrows. They change size with the list's contents, but
            // their total must not, or a gap or overlap would open before the down arrow.
            int track = 0;
            for (const char* part : {"pgup", "indicator", "pgdown"})
                track += list.FindByName(String("levels.list.elevator.") + part)->height;
            EXPECT_EQ(track, elevator.height - 64);
        }
    }
}

TEST_F(MenuTest, TheEditorIsReachedFromTheMainScreenAndFromTheSelectedLevel)
{
    AddLevels(3);
    AddProfile("Tess", 3);
    ASSERT_TRUE(Build());
    ClickNamed("main.editor");
    EXPECT_TRUE(m_menu->Requests().editor);
    // The main screen's editor button uses the selected level, which is the first one as long as
    // nothing else was chosen.
    EXPECT_EQ(m_menu->GetLevelFile(), "data/levels/test0.lvl");
    // Without clearing the flag, the second check would pass on the request raised by the main
    // screen's button.
    m_menu->Requests().editor = false;

    ClickNamed("main.start");
    const auto& row = static_cast<GridWidget*>(m_menu->GetLevelList()->GetContent().GetChildren()[0])->GetChildren();
    ASSERT_EQ(static_cast<LevelWidget*>(row[1])->GetLevelIndex(), 1);
    Click(*row[1]);
    ClickNamed("levels.edit");
    EXPECT_TRUE(m_menu->Requests().editor);
    EXPECT_FALSE(m_menu->Requests().start);
    EXPECT_EQ(m_menu->GetLevelFile(), "data/levels/test1.lvl");
}

TEST_F(MenuTest, EscapeClimbsBackOneScreenAtATimeAndHidesTheMenuFromTheMainScreen)
{
    AddProfile("Tess", 0);
    ASSERT_TRUE(Build());
    ClickNamed("main.settings");
    ClickNamed("settings.sound");
    ASSERT_TRUE(Shown("settings.sound"));
    // The screens in the order Escape must reach them, starting from the sound page: one tap for
    // one level up.
    const std::vector<const char*> expected = {"settings", "uberMain"};
    for (const char* screen : expected) {
        Tap(SDL_SCANCODE_ESCAPE);
        Frame();
        Frame();
        EXPECT_TRUE(Shown(screen)) << screen;
    }
    EXPECT_EQ(m_menu->Get(), 7);
    // Switched off just before the last Escape, because this time the menu is meant to hide and
    // its state must still read 0 after the frames.
    m_reopen = false;
    Tap(SDL_SCANCODE_ESCAPE);
    Frame();
    Frame();
    EXPECT_EQ(m_menu->Get(), 0);
}

// Escape or the right button on Help and on Bonus help go back as their
// Back buttons do.
TEST_F(MenuTest, EscapeAndTheRightButtonGoBackFromHelpAndBonusHelp)
{
    AddProfile("Tess", 0);
    struct Case {
        std::vector<const char*> clicks;
        bool rightButton;
        const char* shown;
        const char* hidden;
    };
    const Case cases[] = {
        {{"main.credits"}, false, "uberMain", "help.gamehelp"},
        {{"main.credits"}, true, "uberMain", "help.gamehelp"},
        {{"main.credits", "help.gamehelp.bonuses"}, false, "help.gamehelp", "help.bonushelp"},
        {{"main.credits", "help.gamehelp.bonuses"}, true, "help.gamehelp", "help.bonushelp"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.clicks.back() << (c.rightButton ? ", right button" : ", Escape"));
        // A menu of its own: the screens clicked come to the front of the
        // window stack, and the in-game screen has a "main.credits" too.
        ASSERT_TRUE(Build());
        for (const char* click : c.clicks)
            ClickNamed(click);
        if (c.rightButton) {
            // One zeroed event serves for press and release, with only its type changed in
            // between. The frame between the two lets the menu see the button down before it goes
            // up.
            SDL_Event e{};
            e.type = SDL_MOUSEBUTTONDOWN;
            e.button.button = SDL_BUTTON_RIGHT;
            m_devices.keys.OnEvent(e);
            Frame();
            e.type = SDL_MOUSEBUTTONUP;
            m_devices.keys.OnEvent(e);
        } else {
            Tap(SDL_SCANCODE_ESCAPE);
            Frame();
        }
        Frame();
        EXPECT_TRUE(Shown(c.shown));
        EXPECT_FALSE(Shown(c.hidden));
        EXPECT_EQ(m_menu->Get(), StateFlags::All);
    }
}

// "Continue game" is offered, and takes its place among the buttons, only
// while a game is saved; the buttons below close up without it.
TEST_F(MenuTest, ContinueGameIsOfferedOnlyWhileAGameIsSaved)
{
    AddLevels(2);
    AddProfile("Tess", 1);
    ASSERT_TRUE(Build());
    // These two pointers are kept through the whole test: the buttons are moved when the load
    // button comes and goes, but not made anew. The load button itself has to be looked up after
    // it appears.
    const Widget* options = m_menu->Find("main.settings");
    const Widget* start = m_menu->Find("main.start");
    ASSERT_NE(options, nullptr);
    EXPECT_FALSE(m_menu->HasSavedGame());
    EXPECT_EQ(m_menu->Find("main.load"), nullptr);
    EXPECT_EQ(options->y, start->y + start->height);

    // A saved game is known by its level name in the highscore table. The button follows at the
    // next frame, without a rebuild.
    m_model->highscoreTable.lastLevel = "data/levels/test1.lvl";
    Frame();
    EXPECT_TRUE(m_menu->HasSavedGame());
    ASSERT_TRUE(Shown("main.load"));
    const Widget* load = m_menu->Find("main.load");
    EXPECT_EQ(load->y, start->y + start->height);
    EXPECT_EQ(options->y, load->y + load->height);
    ClickNamed("main.load");
    EXPECT_TRUE(m_menu->Requests().load);

    // Not while the main screen is hidden either: shown with it.
    m_menu->Requests().load = false;
    m_model->highscoreTable.lastLevel = "";
    Frame();
    EXPECT_EQ(m_menu->Find("main.load"), nullptr);
    m_menu->HideMainScreens();
    m_model->highscoreTable.lastLevel = "data/levels/test1.lvl";
    Frame();
    EXPECT_FALSE(Shown("main.load"));
    // No frame runs between this call and the check, so showing the main screen must bring the
    // button along by itself.
    m_menu->ShowMainScreen();
    EXPECT_TRUE(Shown("main.load"));
}

// A saved game whose level has no brick to break (emptied in the editor
// since) would end at once and play the next level: "Continue game" says so
// on the main screen and keeps it, and continues it once it has one.
TEST_F(MenuTest, ASavedGameOnALevelWithoutBricksIsNotContinued)
{
    AddLevels(2);
    m_model->levelList.levels[0].game = "data/gamedescription.game";
    AddProfile("Tess", 1);
    // Rewrites the level file while the menu stays built. The second click can only succeed if the
    // bricks are looked up again after the change, not once in Build.
    auto level = [&](int type) {
        Write("data/levels/test1.lvl", "<xml><level><bricks><brick type=" + std::to_string(type) +
                                           " x=20 y=50 z=0 r00=1 r11=1 r22=1 /></bricks></level></xml>");
    };
    level(2); // steel: indestructible
    m_model->highscoreTable.lastLevel = "data/levels/test1.lvl";
    ASSERT_TRUE(Build());
    Frame();
    ClickNamed("main.load");
    EXPECT_FALSE(m_menu->Requests().load);
    EXPECT_EQ(Text("main.heading"), "The level has no bricks");
    // A refusal must not cost the player the saved game: the button and the save are both still
    // there for the next try.
    EXPECT_TRUE(Shown("main.load"));
    EXPECT_TRUE(m_menu->HasSavedGame());
    level(0); // plain
    ClickNamed("main.load");
    EXPECT_TRUE(m_menu->Requests().load);
}

TEST_F(MenuTest, TheQuitDialogOfARunningGameAbortsExitsOrResumes)
{
    AddProfile("Tess", 0);
    ASSERT_TRUE(Build());
    ProgressSavedDialog* dialog = m_menu->GetProgressSaved();
    ASSERT_NE(dialog, nullptr);
    // The buttons say what they do here; over the editor the way back goes
    // to the editor.
    EXPECT_EQ(Caption("progressSaved.quit"), "Quit the game");
    EXPECT_EQ(Caption("progressSaved.exitToMenu"), "Quit to main menu");
    EXPECT_EQ(Caption("progressSaved.return"), "Continue playing");
    // The words say what a quit keeps: the level, to start again.
    const auto says = [&](const char* words) {
        const auto& children = dialog->GetChildren();
        return std::any_of(children.begin(), children.end(), [&](Widget* child) {
            const auto* text = dynamic_cast<TextWidget*>(child);
            return text && text->text == words;
        });
    };
    EXPECT_TRUE(says("This level will start again."));
    dialog->SetEditing(true);
    EXPECT_EQ(Caption("progressSaved.return"), "Back to the editor");
    EXPECT_FALSE(says("This level will start again."));
    EXPECT_TRUE(says("Edits not saved are lost."));
    // Switched back as well, since the same dialog serves the game and the editor and must not
    // keep the editor's words.
    dialog->SetEditing(false);
    EXPECT_EQ(Caption("progressSaved.return"), "Continue playing");
    EXPECT_TRUE(says("This level will start again."));
    // The game goes on when the menu hides itself.
    m_reopen = false;
    struct Case {
        const char* button;
        bool abort, exit;
        unsigned char state;
        const char* shown;
    };
    // Quitting to the menu asks for an abort and keeps the menu open. Continuing asks for nothing
    // and hides it, state 0. Quitting the game only raises the exit request and leaves the dialog
    // standing, as ending the program is up to the view.
    const Case cases[] = {{"progressSaved.exitToMenu", true, false, 7, "uberMain"},
                          {"progressSaved.return", false, false, 0, "ingame"},
                          {"progressSaved.quit", false, true, 7, "progressSaved"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        // State and flags are set back for each case, because the one before may have hidden the
        // menu or left a request standing.
        m_menu->Set(7);
        m_menu->Requests().abort = m_menu->Requests().exit = false;
        m_menu->HideMainScreens();
        dialog->Show();
        Frame();
        ClickNamed(c.button);
        EXPECT_EQ(m_menu->Requests().abort, c.abort);
        EXPECT_EQ(m_menu->Requests().exit, c.exit);
        EXPECT_EQ(m_menu->Get(), c.state);
        EXPECT_TRUE(Shown(c.shown));
        // The dialog lives on through all the cases, so its own exit mark is cleared along with
        // the menu's requests.
        dialog->exitProgram = false;
    }
}

} // namespace

namespace {

TEST_F(MenuTest, HelpLeadsToTheBonusesAndTheCreditsAndBackAgain)
{
    AddProfile("Tess", 0);
    ASSERT_TRUE(Build());
    struct Step {
        const char* click;
        const char* shown;
        const char* hidden;
    };
    // The steps form one chain: the screen shown by a step holds the button clicked in the next,
    // so they can't be reordered. "main.credits" opens the help first, and the credits are reached
    // from there and lead back to it, not to the main screen.
    const Step steps[] = {
        {"main.credits", "help.gamehelp", "uberMain"},
        {"help.gamehelp.bonuses", "help.bonushelp", "help.gamehelp"},
        {"help.bonushelp.back", "help.gamehelp", "help.bonushelp"},
        {"help.gamehelp.credits", "credits", "help.gamehelp"},
        {"credits.back", "help.gamehelp", "credits"},
        {"help.gamehelp.back", "uberMain", "help.gamehelp"},
    };
    for (const Step& s : steps) {
        ClickNamed(s.click);
        EXPECT_TRUE(Shown(s.shown)) << s.click;
        EXPECT_FALSE(Shown(s.hidden)) << s.click;
    }
}

} // namespace
