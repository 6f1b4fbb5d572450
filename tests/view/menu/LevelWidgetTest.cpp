// Level tiles: where the picture, frame, highlight, lock and number go, and
// which tiles are locked for which player.
#include "MenuGlFixture.h"
#include "game/Model.h"
#include "gui/GuiFrame.h"
#include "render/RenderList.h"
#include "render/Sprite.h"
#include "scene/TextObject.h"
#include "view/menu/LevelWidget.h"
#include "view/menu/MenuDrawer.h"

#include <memory>

namespace {

class LevelWidgetTest : public MenuGlFixture {
protected:
    void SetUp() override
    {
        MenuGlFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        m_drawer.reset(MenuDrawer::Create(nullptr));
        ASSERT_NE(m_drawer, nullptr) << LogText();
        ASSERT_TRUE(m_text.SetFont("data/gui/guifont/font.bmfont"));
    }
    // The size of a frame from its outer grid points.
    static void Extent(const GuiFrame& f, float& cx, float& cy, float& w, float& h)
    {
        const Vector3& a = f.Point(0, 0);
        const Vector3& b = f.Point(3, 3);
        w = std::fabs(b.x - a.x);
        h = std::fabs(b.y - a.y);
        cx = (a.x + b.x) * 0.5f;
        cy = (a.y + b.y) * 0.5f;
    }

    Model m_model;
    std::unique_ptr<MenuDrawer> m_drawer;
    TextObject m_text;
};

TEST_F(LevelWidgetTest, ATileInsetsItsPictureAndFrameAndPutsHighlightLockAndNumberByItsCorners)
{
    m_model.AddProfile("Tess");
    m_model.profiles.front().level = 0;
    LevelWidget tile(&m_model, 1, m_drawer.get()); // locked: level 1 is beyond 0
    tile.x = 100;
    tile.y = 50;
    tile.width = 128;
    tile.height = 96;
    GuiFrame frame, highlight;
    Sprite lock;
    Clear();
    tile.DrawTile(frame, highlight, lock, m_text);

    const Sprite& picture = m_drawer->GetLevelImage(1);
    EXPECT_FLOAT_EQ(picture.GetPosition().x, 164.0f);
    EXPECT_FLOAT_EQ(picture.GetPosition().y, 502.0f);
    EXPECT_FLOAT_EQ(picture.Corner(2).x - picture.Corner(0).x, 112.0f);
    EXPECT_FLOAT_EQ(picture.Corner(0).y - picture.Corner(2).y, 80.0f);
    float cx, cy, w, h;
    Extent(frame, cx, cy, w, h);
    EXPECT_FLOAT_EQ(cx, 164.0f);
    EXPECT_FLOAT_EQ(cy, 502.0f);
    EXPECT_FLOAT_EQ(w, 120.0f);
    EXPECT_FLOAT_EQ(h, 88.0f);
    EXPECT_FLOAT_EQ(lock.GetPosition().x, 171.0f);
    EXPECT_FLOAT_EQ(lock.GetPosition().y, 502.0f);
    EXPECT_FLOAT_EQ(lock.Corner(2).x - lock.Corner(0).x, 64.0f);
    // Locked: no highlight even when selected.
    EXPECT_FLOAT_EQ(highlight.GetWidth(), 256.0f) << "untouched";

    // The number "2" sits 5 pixels right of the tile's left edge, its box
    // 32 pixels below the tile's top (window y 550 - 32 = 518).
    const Ink ink = InkOf(ReadAll800(), kMenuWidth, 105, 518, 105 + m_text.TextWidth("2") + 2,
                          518 + m_text.GetFontHeight() + 1, [](const gl_pixels::Rgba& p) { return p[0] > 100; });
    EXPECT_GT(ink.inside, 10);
    EXPECT_GE(ink.minX, 105);

    // Open and selected: the highlight, 8 wider and 1 taller, centred one
    // pixel left of and half a pixel above the tile's centre; no lock.
    m_model.profiles.front().level = 1;
    tile.selected = true;
    Sprite unused;
    tile.DrawTile(frame, highlight, unused, m_text);
    Extent(highlight, cx, cy, w, h);
    EXPECT_FLOAT_EQ(cx, 163.0f);
    EXPECT_FLOAT_EQ(cy, 502.5f);
    EXPECT_FLOAT_EQ(w, 136.0f);
    EXPECT_FLOAT_EQ(h, 97.0f);
    EXPECT_FLOAT_EQ(unused.GetPosition().x, 0.0f) << "no lock";
}

TEST_F(LevelWidgetTest, TilesAreLockedBeyondThePlayersLevelAndAllOfThemWithoutAPlayer)
{
    struct Case {
        int profileLevel; // -1: no profile
        std::vector<bool> locked; // indexes 0, 1, ...
    };
    const Case cases[] = {
        {-1, {true, true, true}},
        {0, {false, true, true}},
        {3, {false, false, false, false, true, true}},
    };
    for (const Case& c : cases) {
        m_model.profiles.clear();
        if (c.profileLevel >= 0) {
            m_model.AddProfile("Tess");
            m_model.profiles.front().level = c.profileLevel;
        }
        for (size_t i = 0; i < c.locked.size(); ++i) {
            LevelWidget tile(&m_model, int(i), m_drawer.get());
            EXPECT_EQ(tile.IsLocked(), c.locked[i]) << "level " << c.profileLevel << " tile " << i;
            EXPECT_EQ(tile.GetName(), "main.levelList.levelWidget");
        }
    }
}

} // namespace
