// "New level" on the level screen: a level file under data/ with a number no
// file has yet, saved with the level list to their per-user copies, which
// the next run reads over a content package that ships the list.
#include "MenuFixture.h"
#include "core/Directories.h"
#include "core/PackageList.h"
#include "core/ZipWriter.h"
#include "gui/GridWidget.h"
#include "gui/ListWidget.h"
#include "gui/ScrollList.h"
#include "game/LevelList.h"
#include "view/menu/LevelWidget.h"

#include <cstdio>
#include <initializer_list>
#include <string>
#include <vector>

namespace {

class MenuLevelCreation : public MenuFixture {
protected:
    void TearDown() override
    {
        PackageList::Instance().Clear();
        MenuFixture::TearDown();
    }

    // How many levels the shipped list holds; New level numbers on from it.
    static void CountShippedLevels(size_t& count)
    {
        LevelList list;
        ASSERT_TRUE(list.Load(String("data/Levels.xml")));
        count = list.levels.size();
    }
    // The name New level gives level number n.
    static std::string NumberedLevel(size_t n)
    {
        char text[64];
        std::snprintf(text, sizeof text, "data/levels/level%02zu.lvl", n);
        return std::string(text);
    }
};

TEST_F(MenuLevelCreation, ANewLevelTakesTheFirstFreeNumberAndIsSavedWithTheList)
{
    // Numbers count on from the shipped list's length: level n + k.
    size_t shipped = 0;
    ASSERT_NO_FATAL_FAILURE(CountShippedLevels(shipped));
    auto number = [&](size_t k) { return NumberedLevel(shipped + k); };
    struct Case {
        std::vector<std::string> onDisk;  // level files made beforehand
        std::vector<std::string> inPackage;
        std::vector<std::string> inUserFolder;
        std::string expected;
    };
    const Case cases[] = {
        {{}, {}, {}, number(1)},
        {{number(1)}, {}, {}, number(2)},
        {{number(1)}, {number(2), "data/Levels.xml"}, {}, number(3)},
        {{}, {"data/Levels.xml"}, {number(1)}, number(2)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        const String expected = c.expected.c_str();
        PackageList::Instance().Clear();
        if (!c.inPackage.empty()) {
            {
                testing_support::ZipWriter zip("data.content");
                ASSERT_TRUE(zip.IsOpen());
                // The package's list is the shipped one, as in data.content.
                const std::string list = testing_support::ReadWholeFile("data/Levels.xml");
                for (const std::string& name : c.inPackage)
                    ASSERT_TRUE(zip.Add(name, name == "data/Levels.xml" ? list : "<xml><level/></xml>", true));
            }
            ASSERT_TRUE(PackageList::Instance().Add("data.content"));
        }
        for (const std::string& name : c.onDisk)
            Write(name, "<xml><level/></xml>");
        for (const std::string& name : c.inUserFolder)
            testing_support::WriteWholeFile(UserCopyOf(name.c_str()).Std(), "<xml><level/></xml>");
        m_model = std::make_unique<Model>();
        ASSERT_TRUE(m_model->levelList.Load(String("data/Levels.xml")));
        ASSERT_EQ(m_model->levelList.levels.size(), shipped);
        // The shipped levels fill whole rows of four: the new one opens a row.
        ASSERT_EQ(shipped % 4, 0u) << "the shipped list";
        AddProfile("Tess", 10);
        ASSERT_TRUE(Build());
        ClickNamed("main.start");
        ClickNamed("levels.new");

        EXPECT_EQ(m_menu->GetLevelFile(), expected);
        EXPECT_TRUE(std::filesystem::exists(UserCopyOf(expected).Std())) << "the level is saved";
        ASSERT_EQ(m_model->levelList.levels.size(), shipped + 1);
        EXPECT_EQ(m_model->levelList.levels.back().name, expected);
        EXPECT_EQ(m_model->levelList.levels.back().game, "data/gamedescription.game");
        // The saved list holds it, and so does the list the next run reads.
        const std::string saved = testing_support::ReadWholeFile(UserCopyOf("data/Levels.xml").Std());
        EXPECT_NE(saved.find(c.expected), std::string::npos);
        LevelList next;
        ASSERT_TRUE(next.Load("data/Levels.xml"));
        EXPECT_EQ(next.IndexOf(expected), int(shipped));
        const auto& rows = m_menu->GetLevelList()->GetContent().GetChildren();
        ASSERT_EQ(rows.size(), shipped / 4 + 1);
        const auto& last = static_cast<GridWidget*>(rows.back())->GetChildren();
        ASSERT_EQ(last.size(), 1u);
        EXPECT_EQ(static_cast<LevelWidget*>(last[0])->GetLevelIndex(), int(shipped));
        // The new level's tile is the one marked, and no other, and it is
        // in view at the end of the list.
        EXPECT_EQ(m_menu->GetSelectedLevel(), last[0]);
        const Widget& view = m_menu->GetLevelList()->GetContent();
        EXPECT_GE(last[0]->GetAbsoluteY(), view.GetAbsoluteY());
        EXPECT_LE(last[0]->GetAbsoluteY() + last[0]->height, view.GetAbsoluteY() + view.height);
        int marked = 0;
        for (Widget* row : rows)
            for (Widget* tile : static_cast<GridWidget*>(row)->GetChildren())
                marked += static_cast<LevelWidget*>(tile)->selected ? 1 : 0;
        EXPECT_EQ(marked, 1);

        // Each case starts from the shipped list again.
        m_menu.reset();
        m_model.reset();
        std::filesystem::remove_all(GetUserFilesFolder().Std());
        for (const std::string& name : c.onDisk)
            std::filesystem::remove(name);
    }
}

// A level file that cannot be written makes no level: the list, its tiles
// and the level the menu names stay as they were, and the heading says so
// until a level is made. The player is told which file and why, over the
// level screen, which Ok gives back.
TEST_F(MenuLevelCreation, ALevelThatCannotBeWrittenIsNotAddedAndTheScreenSaysSo)
{
    AddLevels(2);
    AddProfile("Tess", 10);
    // A file where the per-user level folder would be: no level file can
    // be written under it.
    testing_support::WriteWholeFile(UserCopyOf("data/levels").Std(), "not a folder");
    ASSERT_TRUE(Build());
    ClickNamed("main.start");
    const std::string before = m_menu->GetLevelFile().c_str();
    ClickNamed("levels.new");
    EXPECT_EQ(Text("levels.heading"), "The level could not be made");
    EXPECT_EQ(m_model->levelList.levels.size(), 2u);
    EXPECT_EQ(std::string(m_menu->GetLevelFile().c_str()), before);
    const auto& rows = m_menu->GetLevelList()->GetContent().GetChildren();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(static_cast<GridWidget*>(rows.back())->GetChildren().size(), 2u);
    ASSERT_NE(m_menu->GetSaveFailedNotice(), nullptr);
    EXPECT_EQ(Text("confirmDialog.heading"), "Not saved: Not a directory");
    // The first number no copy of the data holds, under the per-user folder.
    const std::string told = Text("confirmDialog.name");
    EXPECT_EQ(told.rfind(UserCopyOf("data/levels/level").Std(), 0), 0u) << told;
    EXPECT_EQ(told.substr(told.size() - 4), ".lvl") << told;
    Tap(SDL_SCANCODE_RETURN);
    Frame();
    Frame();
    EXPECT_EQ(m_menu->GetSaveFailedNotice(), nullptr);

    std::filesystem::remove(UserCopyOf("data/levels").Std());
    ClickNamed("levels.new");
    EXPECT_EQ(Text("levels.heading"), "Select Level");
    EXPECT_EQ(m_model->levelList.levels.size(), 3u);
}

// A level made by a player who has reached no other level is theirs: in
// their own pack, open, marked and started by "Start"; the second one made
// goes into the same pack.
TEST_F(MenuLevelCreation, ANewLevelIsOpenToItsMakerAndStarts)
{
    AddLevels(2);
    m_model->levelList.levels[0].pack = "Foundations";
    AddProfile("Tess", 0);
    ASSERT_TRUE(Build());
    ClickNamed("main.start");
    for (int made = 1; made <= 2; ++made) {
        SCOPED_TRACE(made);
        ClickNamed("levels.new");
        ASSERT_EQ(m_model->levelList.levels.size(), size_t(2 + made));
        const LevelEntry& entry = m_model->levelList.levels.back();
        EXPECT_EQ(entry.pack, made == 1 ? Model::kOwnLevelsPack : "") << "the pack in force goes on";
        EXPECT_EQ(m_model->levelList.GetPackOf(entry.name), Model::kOwnLevelsPack);
        LevelWidget* tile = m_menu->GetSelectedLevel();
        ASSERT_NE(tile, nullptr);
        EXPECT_EQ(tile->GetLevelIndex(), 1 + made);
        EXPECT_FALSE(tile->IsLocked());
        Point(0, 0);
        Frame();
        EXPECT_EQ(Text("levels.pack"), Model::kOwnLevelsPack) << "the pack of the level selected";
    }
    // The pack is kept with the list.
    LevelList next;
    ASSERT_TRUE(next.Load("data/Levels.xml"));
    ASSERT_EQ(next.levels.size(), 4u);
    EXPECT_EQ(next.GetPackOf(next.levels.back().name), Model::kOwnLevelsPack);

    // Empty, or with nothing but steel, it would end at once: Start says
    // so and starts nothing. With a brick to break it starts.
    const String made = m_model->levelList.levels.back().name;
    const std::string copy = UserCopyOf(made).Std();
    auto withBricks = [&](std::initializer_list<int> types) {
        std::string text = "<xml><level><bricks>";
        float x = 10.0f;
        for (int type : types)
            text += "<brick type=" + std::to_string(type) + " x=" + std::to_string(x += 5.0f) +
                    " y=50 z=0 r00=1 r11=1 r22=1 />";
        testing_support::WriteWholeFile(copy, text + "</bricks></level></xml>");
    };
    for (const bool steel : {false, true}) {
        SCOPED_TRACE(steel ? "steel only" : "as made");
        if (steel)
            withBricks({2, 2}); // steel: indestructible
        ClickNamed("levels.start");
        EXPECT_FALSE(m_menu->Requests().start);
        EXPECT_EQ(Text("levels.heading"), "This level has no bricks yet");
        EXPECT_TRUE(Shown("levels"));
    }
    withBricks({2, 0}); // and one plain brick
    ClickNamed("levels.start");
    EXPECT_TRUE(m_menu->Requests().start);
    EXPECT_EQ(m_menu->GetLevelFile(), made);
}

// A damaged per-user list (a designer's own levels in it) is kept aside
// whole: the level screen shows the shipped levels, and New level saves the
// shipped list with the new level beside the kept copy, not over it.
TEST_F(MenuLevelCreation, ADamagedPerUserListIsKeptAsideAndNewLevelSavesTheShippedOne)
{
    size_t shipped = 0;
    ASSERT_NO_FATAL_FAILURE(CountShippedLevels(shipped));
    const std::string copy = UserCopyOf("data/Levels.xml").Std();
    const std::string damaged = "<xml>\n<level_list>\n<levels>\n<level name=\"data/levels/mine.lvl\" game=\"dat";
    testing_support::WriteWholeFile(copy, damaged);
    m_model = Model::Create();
    ASSERT_EQ(m_model->levelList.levels.size(), shipped);
    AddProfile("Tess", 10);
    ASSERT_TRUE(Build());
    ClickNamed("main.start");
    EXPECT_EQ(m_menu->GetLevelList()->GetContent().GetChildren().size(), shipped / 4);
    ClickNamed("levels.new");
    ASSERT_EQ(m_model->levelList.levels.size(), shipped + 1);
    EXPECT_EQ(testing_support::ReadWholeFile(copy + ".bad"), damaged);
    LevelList saved;
    ASSERT_TRUE(saved.Load(String("data/Levels.xml")));
    EXPECT_EQ(saved.levels.size(), shipped + 1);
}

// The designer's own levels outlive a damaged list: with the list kept
// aside their files are found again, their tiles follow the shipped ones,
// and New level takes the next number free, saving a list that holds them
// all, so the next run lists them from it.
TEST_F(MenuLevelCreation, ADesignersOwnLevelsStayBesideADamagedListAndNewLevelTakesAFreeNumber)
{
    size_t shipped = 0;
    ASSERT_NO_FATAL_FAILURE(CountShippedLevels(shipped));
    auto number = [&](size_t k) { return NumberedLevel(shipped + k); };
    const std::string own = "<xml>\n   <level height=75.0000  width=62.5000 />\n</xml>\n";
    for (size_t k : {1, 2})
        testing_support::WriteWholeFile(UserCopyOf(number(k).c_str()).Std(), own);
    const std::string copy = UserCopyOf("data/Levels.xml").Std();
    testing_support::WriteWholeFile(copy, "<xml>\n<level_list>\n<levels>\n<level name=\"data/le");
    m_model = Model::Create();
    ASSERT_EQ(m_model->levelList.levels.size(), shipped + 2);
    AddProfile("Tess", 0);
    ASSERT_TRUE(Build());
    ClickNamed("main.start");
    const auto& rows = m_menu->GetLevelList()->GetContent().GetChildren();
    ASSERT_EQ(rows.size(), shipped / 4 + 1);
    const auto& last = static_cast<GridWidget*>(rows.back())->GetChildren();
    ASSERT_EQ(last.size(), 2u);
    for (size_t k : {0, 1}) {
        const auto* tile = static_cast<LevelWidget*>(last[k]);
        EXPECT_EQ(tile->GetLevelIndex(), int(shipped + k));
        EXPECT_FALSE(tile->IsLocked()) << "the player's own levels are open";
    }

    ClickNamed("levels.new");
    EXPECT_EQ(m_menu->GetLevelFile(), number(3).c_str());
    EXPECT_TRUE(std::filesystem::exists(UserCopyOf(number(3).c_str()).Std()));
    for (size_t k : {1, 2})
        EXPECT_EQ(testing_support::ReadWholeFile(UserCopyOf(number(k).c_str()).Std()), own) << "left as it was";
    LevelList next;
    ASSERT_TRUE(next.Load(String("data/Levels.xml")));
    ASSERT_TRUE(next.IsFromUserCopy());
    ASSERT_EQ(next.levels.size(), shipped + 3);
    for (size_t k : {1, 2, 3})
        EXPECT_EQ(next.IndexOf(number(k).c_str()), int(shipped + k - 1));
    EXPECT_EQ(next.GetPackOf(number(3).c_str()), Model::kOwnLevelsPack);
}

} // namespace
