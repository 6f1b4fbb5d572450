// Level tiles: where the picture, frame, highlight, lock and number go,
// which tiles are locked for which player, and that each shipped level's
// tile shows that level as it starts.
#include "MenuGlFixture.h"
#include "game/Brick.h"
#include "game/BrickType.h"
#include "game/Game.h"
#include "game/LevelList.h"
#include "game/Model.h"
#include "gui/GuiFrame.h"
#include "render/RenderList.h"
#include "render/Sprite.h"
#include "scene/TextObject.h"
#include "view/menu/LevelPicture.h"
#include "view/menu/LevelWidget.h"
#include "view/menu/MenuDrawer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

class LevelWidgetTest : public MenuGlFixture {
protected:
    void SetUp() override
    {
        MenuGlFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        m_drawer = MenuDrawer::Create(nullptr);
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

// A level's picture painted into its cell of the atlas shows on that
// level's tile, upright, in every cell, those along the atlas's edges too,
// and leaves the cell beside it as it was.
TEST_F(LevelWidgetTest, APaintedPictureShowsOnItsTileInEveryCellOfTheAtlas)
{
    constexpr int kSize = LevelPicture::kSize;
    // The tile drawn large in the window's middle, its top and bottom
    // halves read back (window y up).
    const auto shown = [&](int index) {
        Clear();
        RenderList list;
        Sprite& picture = m_drawer->GetLevelImage(index);
        picture.SetPosition2D(400.0f, 300.0f);
        picture.SetSize(384.0f, 384.0f);
        picture.AddToRenderList(&list);
        list.Execute(0.0f);
        const std::vector<gl_pixels::Rgba> pixels = ReadAll800();
        return std::make_pair(pixels[size_t(396) * kMenuWidth + 400], pixels[size_t(204) * kMenuWidth + 400]);
    };
    const auto near = [](const gl_pixels::Rgba& a, const gl_pixels::Rgba& b) {
        return std::abs(a[0] - b[0]) <= 2 && std::abs(a[1] - b[1]) <= 2 && std::abs(a[2] - b[2]) <= 2;
    };
    // The first cell, the last of the bottom row (the atlas's right edge),
    // one inside, the first of the top row and the top right corner.
    for (const int index : {0, 9, 45, 90, 99}) {
        SCOPED_TRACE(index);
        const int neighbour = index % 10 == 0 ? index + 1 : index - 1;
        const auto beside = shown(neighbour);
        const uint8_t shade = uint8_t(60 + 2 * index);
        const gl_pixels::Rgba top{250, shade, 20, 255};
        const gl_pixels::Rgba bottom{20, shade, 250, 255};
        std::vector<unsigned char> picture(size_t(kSize) * kSize * 4);
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x)
                std::copy_n((y < kSize / 2 ? top : bottom).begin(), 4, &picture[(size_t(y) * kSize + size_t(x)) * 4]);
        m_drawer->PaintLevelImage(index, picture);
        const auto painted = shown(index);
        EXPECT_TRUE(near(painted.first, top)) << int(painted.first[0]) << " " << int(painted.first[1]) << " "
                                              << int(painted.first[2]);
        EXPECT_TRUE(near(painted.second, bottom)) << int(painted.second[0]) << " " << int(painted.second[1]) << " "
                                                  << int(painted.second[2]);
        EXPECT_EQ(shown(neighbour), beside) << "the cell beside keeps its picture";
    }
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

// The picture of each level of the shipped list, drawn as a tile draws it
// (the drawer's level image for the level's index) at 384 x 384 pixels, has
// the level's bricks where the level file puts them when it starts, and
// nothing but the backdrop where the level has no brick: tile i is level i.
// The picture shows the field, 62.5 x 75 units, at 96 / 78 texels a unit,
// centred in its 96 x 96 cell.
TEST_F(LevelWidgetTest, EachShippedLevelsTileShowsThatLevelsBricks)
{
    LevelList list;
    ASSERT_TRUE(list.Load("data/Levels.xml"));
    ASSERT_FALSE(list.levels.empty());
    constexpr float kSide = 384.0f, kCx = 400.0f, kCy = 300.0f;
    constexpr float kTexels = 96.0f, kScale = 96.0f / 78.0f;
    // Field point to window pixel (origin bottom-left).
    auto pixel = [&](float x, float y, int& px, int& py) {
        const float tx = (kTexels - 62.5f * kScale) * 0.5f + x * kScale;
        const float ty = kTexels - ((kTexels - 75.0f * kScale) * 0.5f + y * kScale);
        px = int(std::lround(kCx - kSide * 0.5f + tx * kSide / kTexels));
        py = int(std::lround(kCy + kSide * 0.5f - ty * kSide / kTexels));
    };
    auto difference = [](const gl_pixels::Rgba& a, const gl_pixels::Rgba& b) {
        return std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]);
    };
    for (size_t i = 0; i < list.levels.size(); ++i) {
        const LevelEntry& entry = list.levels[i];
        SCOPED_TRACE(entry.name.Std());
        std::unique_ptr<Game> game(Game::Create(list.GetGameOf(entry.name), entry.name, nullptr));
        ASSERT_NE(game, nullptr);
        game->SetAnimationTime(0.0f);
        for (Brick* brick : game->bricks)
            brick->Update(game->level.groups[size_t(brick->group)].GetMatrix(), 0.0f);

        Clear();
        RenderList renderList;
        Sprite& picture = m_drawer->GetLevelImage(int(i));
        picture.SetPosition2D(kCx, kCy);
        picture.SetSize(kSide, kSide);
        picture.AddToRenderList(&renderList);
        renderList.Execute(0.0f);
        const std::vector<gl_pixels::Rgba> shown = ReadAll800();
        auto at = [&](float x, float y) {
            int px = 0, py = 0;
            pixel(x, y, px, py);
            return shown[size_t(py) * kMenuWidth + size_t(px)];
        };

        // Field points that no brick comes near show the backdrop, which
        // changes with the height only.
        std::vector<std::pair<float, gl_pixels::Rgba>> backdrop;
        for (float y = 16.0f; y < 73.0f; y += 1.5f) {
            bool rowSeen = false;
            gl_pixels::Rgba rowColour{};
            for (float x = 3.0f; x < 60.0f; x += 1.5f) {
                bool clear = true;
                for (const Brick* brick : game->bricks)
                    clear = clear && std::hypot(brick->centre.x - x, brick->centre.y - y) > brick->radius + 1.5f;
                if (!clear)
                    continue;
                const gl_pixels::Rgba colour = at(x, y);
                backdrop.push_back({y, colour});
                if (!rowSeen)
                    rowColour = colour;
                else
                    EXPECT_LE(difference(colour, rowColour), 12)
                        << "something at " << x << " " << y << " where the level has no brick";
                rowSeen = true;
            }
        }
        ASSERT_FALSE(backdrop.empty());
        // Every brick a ball can hit stands out from the backdrop at its height.
        for (const Brick* brick : game->bricks) {
            if (brick->GetType()->isLight)
                continue;
            // The point deepest inside the brick's outline (a wedge's own
            // point lies on its slope).
            float bx = brick->centre.x, y = brick->centre.y, deepest = -1e9f;
            for (float dy = -2.0f; dy <= 2.0f && !brick->Outline().empty(); dy += 0.25f)
                for (float dx = -2.0f; dx <= 2.0f; dx += 0.25f) {
                    float depth = 1e9f;
                    for (const CollisionLine& line : brick->Outline()) {
                        const Vector3 n = line.Normal();
                        depth = std::min(depth, -(n.x * (brick->centre.x + dx - line.point.x) +
                                                  n.y * (brick->centre.y + dy - line.point.y)));
                    }
                    if (depth > deepest) {
                        deepest = depth;
                        bx = brick->centre.x + dx;
                        y = brick->centre.y + dy;
                    }
                }
            const auto nearest = std::min_element(backdrop.begin(), backdrop.end(), [&](const auto& a, const auto& b) {
                return std::fabs(a.first - y) < std::fabs(b.first - y);
            });
            EXPECT_GT(difference(at(bx, y), nearest->second), 60)
                << "no brick shown at " << bx << " " << y << " (type " << brick->typeId << ")";
        }
    }
}

} // namespace
