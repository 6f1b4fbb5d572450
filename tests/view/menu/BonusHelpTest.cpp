// The bonus help screen: rows of five tiles from the data file, selection
// and its texts, the back handler, the preview viewport, a model the data
// does not hold, and the selected model drawn whole while it rocks.
#include "MenuGlFixture.h"
#include "gui/GuiTestSupport.h"
#include "gui/ListWidget.h"
#include "gui/ScrollList.h"
#include "gui/TextWidget.h"
#include "gui/WindowStack.h"
#include "render/Camera.h"
#include "render/RenderList.h"
#include "view/MenuCamera.h"
#include "view/menu/BonusHelpScreen.h"
#include "view/menu/BonusHelpWidget.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

struct Counter {
    int calls = 0;
    void Hit() { ++calls; }
};

// Lets each test write its own tile file, find tiles and texts in the widget tree, and click by
// way of the window stack, as the mouse would. Widget drawing goes to a RecordingDrawer.
class BonusHelpTest : public MenuGlFixture {
protected:
    // Replaces the data file with `count` tiles whose texts carry their index, so a wrong tile
    // shows in a text check. The screen takes its tiles from this file when it is constructed, so
    // call this first. A count of 0 still writes the enclosing elements, with no tile in them.
    void WriteTiles(int count)
    {
        std::string xml = "<xml><bonusHelpScreen><widget>";
        for (int i = 0; i < count; ++i)
            xml += "<bonusHelpWidget text1=\"Name " + std::to_string(i) + "\" text2=\"First " + std::to_string(i) +
                   "\" text3=\"Second " + std::to_string(i) + "\"><hifile file=\"data/items/none" +
                   std::to_string(i) + ".hi\" doLoad=1.0/></bonusHelpWidget>";
        Write("data/bonushelp.xml", xml + "</widget></bonusHelpScreen></xml>");
    }
    // Flattens the rows in order, so tiles[6] is the second tile of the second row. The casts are
    // unchecked: they hold only while the list contains grids of BonusHelpWidget and nothing else.
    std::vector<BonusHelpWidget*> Tiles(BonusHelpScreen& screen)
    {
        std::vector<BonusHelpWidget*> tiles;
        for (Widget* row : screen.GetList().GetContent().GetChildren())
            for (Widget* tile : static_cast<GridWidget*>(row)->GetChildren())
                tiles.push_back(static_cast<BonusHelpWidget*>(tile));
        return tiles;
    }
    std::string Text(BonusHelpScreen& s, int nth, const char* name)
    {
        int seen = 0;
        for (Widget* w : s.GetChildren())
            if (w->GetName() == name && seen++ == nth)
                return static_cast<TextWidget*>(w)->text.c_str();
        return "<none>";
    }
    // Sends Held and then Click at the widget's centre in absolute coordinates, so whatever the
    // window stack finds at that point gets the click.
    void Click(Widget& w)
    {
        const int x = w.GetAbsoluteX() + w.width / 2, y = w.GetAbsoluteY() + w.height / 2;
        m_windows.RouteMouse(GuiEvent::Held, x, y, 0);
        m_windows.RouteMouse(GuiEvent::Click, x, y, 0);
        m_windows.DrawAll(m_drawer);
    }
    WindowStack m_windows;
    RecordingDrawer m_drawer;
};

TEST_F(BonusHelpTest, TilesComeInRowsOfFiveAndAModelTheDataLacksLeavesAQuietEmptyPreview)
{
    struct Case {
        int tiles;
        std::vector<size_t> rows;
    };
    for (const Case& c : {Case{12, {5, 5, 2}}, Case{5, {5}}, Case{0, {}}}) {
        WriteTiles(c.tiles);
        // The log is kept for the whole test, so only what is added after this length counts for
        // the case.
        const size_t logBefore = LogText().size();
        BonusHelpScreen screen;
        std::vector<size_t> rows;
        for (Widget* row : screen.GetList().GetContent().GetChildren()) {
            EXPECT_EQ(row->GetName(), "help.bonushelp.list.list.table");
            rows.push_back(static_cast<GridWidget*>(row)->GetChildren().size());
        }
        EXPECT_EQ(rows, c.rows) << c.tiles;
        for (BonusHelpWidget* tile : Tiles(screen))
            EXPECT_FALSE(tile->HasPreview());
        EXPECT_EQ(LogText().substr(logBefore), "") << "missing models are skipped without a word";
    }
    // With no file to read, the screen must still come up, without entries and with its prompt in
    // place.
    std::filesystem::remove("data/bonushelp.xml");
    BonusHelpScreen empty;
    EXPECT_TRUE(empty.GetEntries().empty());
    EXPECT_EQ(Text(empty, 0, "help.bonushelp.info"), "Select a bonus to view help");
}

TEST_F(BonusHelpTest, ASelectedTileShowsItsTextsUntilTheScreenIsShownAgain)
{
    WriteTiles(7);
    auto* screen = new BonusHelpScreen();
    m_windows.Push(screen);
    screen->Show();
    m_windows.DrawAll(m_drawer);
    // These pointers are used again after the second Show(), so showing the screen must reset its
    // tiles rather than build new ones.
    const auto tiles = Tiles(*screen);
    ASSERT_EQ(tiles.size(), 7u);
    Click(*tiles[6]);
    // A second click on the selected tile must leave it selected: a click selects and does not
    // toggle.
    Click(*tiles[6]);
    EXPECT_EQ(screen->GetCurrent(), tiles[6]);
    EXPECT_TRUE(tiles[6]->selected);
    EXPECT_EQ(Text(*screen, 0, "help.bonushelp.bonusname"), "Name 6");
    EXPECT_EQ(Text(*screen, 0, "help.bonushelp.info"), "First 6");
    EXPECT_EQ(Text(*screen, 1, "help.bonushelp.info"), "Second 6");
    Click(*tiles[1]);
    EXPECT_FALSE(tiles[6]->selected);
    EXPECT_TRUE(tiles[1]->selected);
    EXPECT_EQ(Text(*screen, 0, "help.bonushelp.bonusname"), "Name 1");
    EXPECT_EQ(Text(*screen, 1, "help.bonushelp.info"), "Second 1");
    screen->Show();
    EXPECT_EQ(screen->GetCurrent(), nullptr);
    EXPECT_FALSE(tiles[1]->selected);
    EXPECT_EQ(Text(*screen, 0, "help.bonushelp.bonusname"), "");
    EXPECT_EQ(Text(*screen, 0, "help.bonushelp.info"), "Select a bonus to view help");
    EXPECT_EQ(Text(*screen, 1, "help.bonushelp.info"), "");

    // Only Back calls the back handler, and only once one is set.
    Widget* back = screen->FindByName("help.bonushelp.back");
    ASSERT_NE(back, nullptr);
    m_windows.DrawAll(m_drawer);
    // No handler is set yet, so this click must simply do nothing.
    Click(*back);
    Counter counter;
    screen->SetBackHandler(MemberCallback(&counter, &Counter::Hit));
    Click(*tiles[0]);
    EXPECT_EQ(counter.calls, 0);
    Click(*back);
    EXPECT_EQ(counter.calls, 1);
}

TEST_F(BonusHelpTest, ThePreviewFillsTheTileLessTwoPixelsASide)
{
    WriteTiles(1);
    BonusHelpScreen screen;
    BonusHelpWidget* tile = Tiles(screen).at(0);
    // Taken out of its row, the tile has no parent to offset it, so x and y below are window
    // positions. The unique_ptr then owns it, as the screen no longer holds it.
    tile->GetParent()->RemoveChild(tile);
    const std::unique_ptr<BonusHelpWidget> removed(tile);
    tile->x = 50;
    tile->y = 60;
    tile->width = 100;
    tile->height = 100;
    int viewport[4];
    tile->PreviewViewport(viewport);
    EXPECT_EQ(viewport[0], 52);
    // GL counts y from the window's bottom: in a window 600 high, the tile's lower edge is at 600
    // - 60 - 100 = 440, and the margin of 2 makes 442.
    EXPECT_EQ(viewport[1], 442);
    EXPECT_EQ(viewport[2], 96);
    EXPECT_EQ(viewport[3], 96);
}

// The idle menu does not clear the frame's depth (its sky covers the
// window). The selected bonus rocks: drawn frame after frame on that depth,
// it stays whole, as readable as when it stands still, and the scroll
// list's clipping is left as it was.
TEST_F(BonusHelpTest, TheSelectedBonusStaysWholeWhileItRocksOverTheMenusUnclearedDepth)
{
    Camera* camera = rnd::OGL::GetInstance().GetCamera();
    ASSERT_NE(camera, nullptr);
    AimMenuCamera(*camera);
    BonusHelpScreen screen; // the shipped tiles: the first is the green Extra Life
    BonusHelpWidget* tile = Tiles(screen).at(0);
    ASSERT_TRUE(tile->HasPreview());
    tile->GetParent()->RemoveChild(tile);
    const std::unique_ptr<BonusHelpWidget> removed(tile);
    tile->x = 100;
    tile->y = 100;
    tile->width = 96;
    tile->height = 96;
    int viewport[4];
    tile->PreviewViewport(viewport);
    // The box spans x 20 to 420 and y 30 to 530. The preview, at x 102 to 194 and y 406 to 498,
    // lies well inside, so the clipping cuts nothing off the model, yet a box left at the
    // preview's size would be noticed.
    const int clip[4] = {20, 30, 400, 500};
    // Draws the tile and counts the clearly green pixels in its viewport. Green must be at least
    // 100 and lead both red and blue by more than 50, so grey and white highlights and the black
    // background do not count.
    const auto greenPixels = [&] {
        tile->Draw(m_drawer);
        std::vector<gl_pixels::Rgba> pixels(size_t(viewport[2]) * size_t(viewport[3]));
        glReadPixels(viewport[0], viewport[1], viewport[2], viewport[3], GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        return int(std::count_if(pixels.begin(), pixels.end(), [](const gl_pixels::Rgba& p) {
            return p[1] >= 100 && p[1] > p[0] + 50 && p[1] > p[2] + 50;
        }));
    };
    glScissor(clip[0], clip[1], clip[2], clip[3]);
    glEnable(GL_SCISSOR_TEST);
    Clear();
    // The unselected tile at time 0 gives the count that the rocking frames are measured against.
    RenderList::TotalTime = 0.0f;
    const int standing = greenPixels();
    ASSERT_GT(standing, 200) << "the capsule drawn at rest";

    tile->selected = true;
    for (int frame = 0; frame <= 32; ++frame) {
        SCOPED_TRACE(frame);
        glClearColor(0, 0, 0, 1);
        // Only the colour is cleared. The depth written by earlier frames stays, so parts of the
        // model that rock further back would be lost if the tile drew against it as it is.
        glClear(GL_COLOR_BUFFER_BIT);
        RenderList::TotalTime = 0.1f * float(frame); // one period of the rocking and a little more
        // Turning changes the outline a little, so a fifth may go missing: with 1000 pixels at
        // rest, each frame needs more than 800.
        EXPECT_GT(greenPixels(), standing * 4 / 5);
        // Read back after every draw, since the preview has to put back both the scissor box and
        // its enabled state for the widgets drawn next.
        GLint box[4];
        glGetIntegerv(GL_SCISSOR_BOX, box);
        EXPECT_TRUE(glIsEnabled(GL_SCISSOR_TEST));
        EXPECT_EQ(std::vector<GLint>(box, box + 4), std::vector<GLint>(clip, clip + 4));
    }
    glDisable(GL_SCISSOR_TEST);
}

} // namespace
