// The HUD column and a dialog drawn through the in-game drawer with the
// shipped skin under the virtual display, read back pixel by pixel; and the
// HUD's own sprite pictures, each drawn alone.
#include "HudFixture.h"
#include "gui/GuiGlFixture.h"
#include "gui/TextWidget.h"
#include "view/playing/InfoTV.h"
#include "game/Pad.h"
#include "gui/GridWidget.h"
#include "gui/GuiDrawing.h"
#include "render/Camera.h"
#include "render/Sprite.h"
#include "scene/Hierarchy.h"
#include "scene/SceneNode.h"
#include "view/playing/EndLevelDialog.h"
#include "view/playing/FillBar.h"
#include "view/playing/ForceMeter.h"
#include "view/playing/InfoWidget.h"
#include "view/playing/PowerGui.h"
#include "view/playing/RiskBar.h"
#include "view/playing/StatusWidget.h"
#include "view/playing/WeaponWidget.h"

#include <array>
#include <cstdlib>

namespace {

using gl_pixels::Rgba;

// Draws the HUD widgets into a real 800 x 600 GL window and judges the colours read back. The
// column tests build a widget tree, push it on the fixture's window stack, let the drawer apply
// its graphics, lay the tree out, feed it some frames of game state and then draw once. Two other
// tests draw bare sprites with no widgets, and the last one draws the end-of-level dialog. Widgets
// measure y downwards and GL upwards, so widget boxes go through WindowBox before any pixel is
// sampled. Colours are held against loose thresholds, not exact values.
class HudDraw : public HudFixture {};

// To look at a frame: shows it and saves what the display shows to the file
// the variable names.
void SaveShot(const char* variable)
{
    // With the variable unset nothing is swapped or saved, so an ordinary run does no extra work
    // here.
    const char* file = std::getenv(variable);
    if (!file)
        return;
    // The tool captures the display, so the frame has to be swapped to the front before it runs.
    rnd::OGL::GetInstance().Swap();
    // The exit code is taken and dropped, so a missing or failing screenshot tool does not fail
    // the test.
    const int ignored = std::system((std::string("/work/shared/tools/screenshot ") + file).c_str());
    (void)ignored;
}

// The mean colour of a box of window pixels.
std::array<int, 3> Mean(int x0, int y0, int x1, int y1)
{
    // The box is half open: x1 and y1 are not sampled. Mean(9, 9, 12, 12) averages the nine pixels
    // around (10, 10). The box must hold at least one pixel, because the count is the divisor
    // below.
    std::array<long, 3> sum{};
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const Rgba p = gl_pixels::At(x, y);
            for (int c = 0; c < 3; ++c)
                sum[c] += p[c];
            ++n;
        }
    return {int(sum[0] / n), int(sum[1] / n), int(sum[2] / n)};
}

// Runs from 0 for black to 765 for white, which is the scale the brightness thresholds in the
// tests are written on.
int Brightness(const std::array<int, 3>& c)
{
    return c[0] + c[1] + c[2];
}

// A widget's box in window coordinates, shrunk by a margin.
struct Box {
    // (x0, y0) is the bottom-left corner; x1 and y1 lie one past the last pixel, as Mean expects.
    int x0, y0, x1, y1;
};
// Flips y, because widgets count down from the window's top and GL counts up from its bottom. A
// widget at y 100, 50 high, in a window of 600 has its top at 500 and its bottom at 450; a margin
// of 2 makes that 452 to 498.
Box WindowBox(const Widget& w, int margin, int height)
{
    const int left = w.GetAbsoluteX();
    const int top = height - w.GetAbsoluteY();
    return {left + margin, top - w.height + margin, left + w.width - margin, top - margin};
}

// Draws one picture at a time on black and compares small patches of it with a rough description
// of their colour, so a picture that fails to load or has its ends swapped is caught without
// fixing exact pixels.
TEST_F(HudDraw, EveryHudPictureLoadsAndShowsItsColours)
{
    // kEmpty and kDark differ on purpose: empty means the black background shows through (below
    // 30), dark allows a painted but dim surface (below 120).
    enum Look { kWarm, kHot, kCool, kBright, kDark, kRed, kGreen, kEmpty, kWhite, kLit };
    struct Probe {
        float u, v; // place in the picture, 0..1 from the bottom-left
        Look look;
    };
    struct Case {
        const char* shader;
        std::vector<Probe> probes;
    };
    // The fillers are probed near both ends because their colour changes along the bar. The dial's
    // red and green probes lie at u 0.275 and 0.725, level with the pivot at v 0.3.
    const Case cases[] = {
        {WeaponWidget::kFlameFiller, {{0.1f, 0.5f, kWarm}, {0.9f, 0.5f, kHot}}},
        {WeaponWidget::kFlameBackground, {{0.5f, 0.5f, kDark}}},
        {RiskBar::kFillerShader, {{0.1f, 0.5f, kCool}, {0.9f, 0.5f, kBright}}},
        {RiskBar::kBackgroundShader, {{0.5f, 0.5f, kDark}}},
        // The dial's scale: red where the needle points when empty, green
        // where it points when full; dark below the pivot.
        {"data/gui/ingame/force/background.shader", {{0.5f - 0.225f, 0.3f, kRed}, {0.5f + 0.225f, 0.3f, kGreen},
                                                     {0.5f, 0.1f, kDark}}},
        {"data/gui/ingame/force/frame.shader", {{0.5f, 0.3f, kLit}, {0.3f, 0.5f, kEmpty}}},
        {"data/gui/ingame/force/needle.shader", {{0.75f, 0.5f, kWhite}, {0.25f, 0.5f, kEmpty}}},
    };
    // The picture covers x 40 to 360 and y 40 to 168 of the window.
    const int w = 320, h = 128, x0 = 40, y0 = 40;
    for (const Case& c : cases) {
        // Without a clear for each case, a kEmpty probe would see the picture drawn before it.
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        Sprite sprite;
        ASSERT_TRUE(sprite.SetShader(c.shader)) << c.shader << LogText();
        sprite.SetSize(float(w), float(h));
        // A sprite is placed by its centre, here (200, 104), while the probes are counted from the
        // bottom-left corner.
        sprite.SetPosition2D(float(x0 + w / 2), float(y0 + h / 2));
        RenderList list;
        sprite.AddToRenderList(&list);
        list.Execute(0.0f);
        glFinish();
        for (const Probe& p : c.probes) {
            // A probe at u 0.1, v 0.5 lands on pixel (72, 104); the patch of 3 x 3 around it evens
            // out single-pixel noise.
            const int px = x0 + int(p.u * w), py = y0 + int(p.v * h);
            const std::array<int, 3> m = Mean(px - 1, py - 1, px + 2, py + 2);
            // Carries the measured colour into the failure message, since the thresholds alone
            // would not show how far off a picture is.
            const std::string what = std::string(c.shader) + " at " + std::to_string(p.u) + "," +
                                     std::to_string(p.v) + ": " + std::to_string(m[0]) + " " +
                                     std::to_string(m[1]) + " " + std::to_string(m[2]);
            switch (p.look) {
            case kWarm: EXPECT_TRUE(m[0] > 120 && m[0] > 2 * m[2] && m[0] > m[1]) << what; break;
            case kHot: EXPECT_TRUE(m[0] > 200 && m[1] > 150) << what; break;
            case kCool: EXPECT_TRUE(m[2] > 120 && m[2] > m[0] + 60) << what; break;
            case kBright: EXPECT_GT(Brightness(m), 450) << what; break;
            case kDark: EXPECT_LT(Brightness(m), 120) << what; break;
            case kRed: EXPECT_TRUE(m[0] > 150 && m[1] < 100) << what; break;
            case kGreen: EXPECT_TRUE(m[1] > 150 && m[0] < 120) << what; break;
            case kEmpty: EXPECT_LT(Brightness(m), 30) << what; break;
            case kWhite: EXPECT_GT(Brightness(m), 500) << what; break;
            case kLit: EXPECT_GT(Brightness(m), 300) << what; break;
            }
        }
    }
    // GL keeps an error until it is asked for, so one check after the loop covers the cases drawn
    // in it.
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    EXPECT_FALSE(LoggedFailure()) << LogText();
}

// The HUD column as the playing view lays it out at 800 x 600: the power-up
// panel with status, weapon and the nine bars over the info panel.
struct Column {
    // Builds the tree from the inside out: panels into the power-up panel, that and the info panel
    // into the right column, the column into the main grid. Sizes are not settled here; the test
    // calls Layout once the drawer has applied its graphics.
    explicit Column(Game* game)
    {
        const float right = float(800) * 0.20125f;
        // At 800 wide the column is 161 pixels, which gives a scale of about 1.25. The cap of 1.5
        // takes hold once the column is wider than about 193 pixels.
        const float s = std::min(right * 0.00776397f, 1.5f);
        main = new GridWidget("game.main", 0, 0, 800, 600, 1, 2);
        main->SetRow(0, 1.0f, 0, 0, 0);
        main->SetColumn(0, 0.79875f, 0, 0, 0);
        // The two shares add up to 1, so the column begins at 0.79875 x 800 = 639, the left edge
        // the pixel test expects.
        main->SetColumn(1, 0.20125f, 0, 0, 0);
        status = new StatusWidget(game);
        weapon = new WeaponWidget(s, "Flamer", &game->pad);
        // 20 is the time at which the bar is full, so 10 seconds left fill half of it.
        droid = new RiskBar("game.main.right.droidWidget", "Droid", 20, s);
        magneto = new RiskBar("game.main.right.magnetoWidget", "Sticky", 20, s);
        overdrive = new RiskBar("game.main.right.overdriveWidget", "Overdrive", 20, s);
        info = new InfoWidget(right * 0.00388199f * 0.75f);
        panel = new PowerGui;
        // The order of adding is the order down the column: the first test finds status at 0,
        // weapon at 164 and the droid's bar below that.
        for (Widget* w : std::initializer_list<Widget*>{status, weapon, droid, magneto, overdrive})
            panel->AddChild(w);
        GridWidget* column = new GridWidget("game.main.right", 0, 0, 0, 0, 2, 1);
        column->SetColumn(0, 1.0f, 0, 0, 0);
        // The power-up panel takes 70 percent of the height and the info panel the rest, about 420
        // and 180 pixels of 600.
        column->SetRow(0, 0.7f, 0, 0, 0);
        column->SetRow(1, 0.3f, 0, 0, 0);
        column->SetCell(1, 0, info, 0);
        column->SetCell(0, 0, panel, 0);
        main->SetCell(0, 1, column, 0);
    }
    // One frame of the HUD feed.
    void Feed(Game& game, float dt)
    {
        // The panel is updated last, after the status, weapon and bars have taken in this frame's
        // state.
        status->Update(dt);
        weapon->Update(dt);
        droid->SetRemaining(dt, game.GetDroidTime());
        magneto->SetRemaining(dt, game.pad.magnetTime);
        // No time is ever fed to this bar, so it stays idle and serves as a panel that must remain
        // hidden.
        overdrive->SetRemaining(dt, 0.0f);
        info->Update(dt);
        panel->Update(dt);
    }

    // These pointers only give the tests access. Column deletes nothing: the widgets are handed to
    // their parents, and the tests push the main grid on the window stack.
    GridWidget* main;
    StatusWidget* status;
    WeaponWidget* weapon;
    RiskBar* droid;
    RiskBar* magneto;
    RiskBar* overdrive;
    InfoWidget* info;
    PowerGui* panel;
};

// Sets known values in the game, feeds the HUD until it has come to rest, then checks first the
// layout and texts and after that the drawn pixels.
TEST_F(HudDraw, TheHudColumnShowsWhatTheGameHolds)
{
    std::unique_ptr<GameGuiDrawer> drawer = MakeDrawer();
    ASSERT_TRUE(drawer);
    Column hud(game);
    windows.Push(hud.main);
    // The column tests keep this order: push, apply the graphics, lay out, and only then feed
    // frames.
    drawer->ApplyGfx(*hud.main);
    hud.main->Layout();

    game->score = 4321;
    game->pad.SetWeapon(30, PAD_WEAPON_FLAME, 0.1f); // half the fuel
    game->SetDroidTime(10.0f);                       // half the droid's bar
    game->pad.magnetTime = 0.0f;
    hud.info->SetTitle("Droid");
    hud.info->SetText("A droid saves the balls you miss");
    // 40 frames are two thirds of a second, enough for the panels to finish sliding. Only the HUD
    // is fed and the game itself is not stepped, so the droid's time stays at 10 and its bar at
    // half.
    for (int frame = 0; frame < 40; ++frame)
        hud.Feed(*game, 1.0f / 60.0f);
    // The active panels have slid in and stacked in order; the idle ones
    // are hidden.
    EXPECT_EQ(hud.status->x, 0);
    EXPECT_EQ(hud.status->y, 0);
    EXPECT_EQ(hud.weapon->y, 164);
    EXPECT_EQ(hud.weapon->GetHeight(), 89);
    // The status panel's 164 and the weapon panel's 89 put the droid's bar at 253, with no gap
    // between them.
    EXPECT_EQ(hud.droid->y, 164 + 89);
    EXPECT_EQ(hud.droid->GetHeight(), 74);
    EXPECT_FALSE(hud.magneto->IsVisible());
    EXPECT_FALSE(hud.overdrive->IsVisible());
    EXPECT_EQ(hud.weapon->Title().text, "Flamer");
    EXPECT_EQ(hud.status->ScoreText().text, "4321");

    DrawFrame(*drawer);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    // The frame is copied once, so the ink counts below all look at the same pixels.
    const std::vector<Rgba> pixels = ReadAll();
    SaveShot("VORLIX_HUD_SHOT");

    // The play area stays clear; the whole column is covered.
    const int columnLeft = hud.panel->GetAbsoluteX();
    EXPECT_EQ(columnLeft, 639);
    // The counted box ends two pixels before the column, so the column's own edge is not part of
    // the check.
    const Ink play = InkOf(pixels, kWidth, 0, 0, columnLeft - 2, kHeight, [](const Rgba& p) {
        return p[0] + p[1] + p[2] > 0;
    });
    EXPECT_EQ(play.inside, 0);
    const Ink column = InkOf(pixels, kWidth, columnLeft, 0, kWidth, kHeight, [](const Rgba& p) {
        return p[0] + p[1] + p[2] > 0;
    });
    // The column is 161 x 600 = 96600 pixels, and nine tenths of that, 86940, must be covered.
    EXPECT_GT(column.inside, (kWidth - columnLeft) * kHeight * 9 / 10);

    // The fuel bar is filled to its middle with the flame picture, the
    // droid's bar to its middle with the timer picture.
    struct Bar {
        const FillBar* bar;
        // Chooses the colour test: warm wants red well above blue, otherwise blue must be well
        // above red.
        bool warm;
    };
    for (const Bar& b : {Bar{&hud.weapon->FlameBar(), true}, Bar{hud.droid->GetBar(), false}}) {
        const Box box = WindowBox(*b.bar, 0, kHeight);
        const int mid = (box.y0 + box.y1) / 2;
        const int inset = b.bar->GetInset();
        // Samples a quarter and three quarters of the way along the inside of the bar, with the
        // inset leaving its border out. With an inside 100 pixels wide starting at 10, that is x
        // 35 and 85; a half-full bar is filled at the first and empty at the second.
        const int fillX = box.x0 + inset + (box.x1 - box.x0 - 2 * inset) / 4;
        const int emptyX = box.x0 + inset + (box.x1 - box.x0 - 2 * inset) * 3 / 4;
        const std::array<int, 3> filled = Mean(fillX - 2, mid - 2, fillX + 3, mid + 3);
        const std::array<int, 3> empty = Mean(emptyX - 2, mid - 2, emptyX + 3, mid + 3);
        const std::string what = b.bar->GetName().Std() + " filled " + std::to_string(filled[0]) + " " +
                                 std::to_string(filled[1]) + " " + std::to_string(filled[2]) + ", empty " +
                                 std::to_string(Brightness(empty));
        if (b.warm)
            EXPECT_TRUE(filled[0] > 150 && filled[0] > filled[2] + 80) << what;
        else
            EXPECT_TRUE(filled[2] > 150 && filled[2] > filled[0] + 50) << what;
        EXPECT_LT(Brightness(empty), 150) << what;
        // A bar painted alike from end to end would have nearly equal brightness at both samples,
        // so the contrast shows that the filling stops in between.
        EXPECT_GT(Brightness(filled), Brightness(empty) + 150) << what;
    }

    // The score is written in the status panel's value field: bright text.
    const Box score = WindowBox(hud.status->ScoreText(), 0, kHeight);
    const Ink text = InkOf(pixels, kWidth, score.x0, score.y0, score.x1, score.y1, [](const Rgba& p) {
        return p[0] > 200 && p[1] > 200 && p[2] > 200;
    });
    EXPECT_GT(text.inside, 40);

    // The info panel writes its title and text on its screen.
    const Box screen = WindowBox(hud.info->Screen(), 2, kHeight);
    const Ink words = InkOf(pixels, kWidth, screen.x0, screen.y0, screen.x1, screen.y1, [](const Rgba& p) {
        return p[0] > 200 && p[1] > 200 && p[2] > 200;
    });
    EXPECT_GT(words.inside, 60);
    EXPECT_FALSE(LoggedFailure()) << LogText();
}

// Compares the lit pixels with and without a model, then again after the panel has faded, and
// checks after each of the model's frames that the viewport and camera are as they were.
TEST_F(HudDraw, TheInfoScreenShowsTheModelInItsOwnViewportAndGivesTheScreenBack)
{
    std::unique_ptr<GameGuiDrawer> drawer = MakeDrawer();
    ASSERT_TRUE(drawer);
    Column hud(game);
    windows.Push(hud.main);
    drawer->ApplyGfx(*hud.main);
    hud.main->Layout();
    Camera* camera = rnd::OGL::GetInstance().GetCamera();
    ASSERT_NE(camera, nullptr);
    // The z of 70 is the mark checked after drawing: a camera left where the model needed it would
    // show another value.
    camera->SetPosition(Vector3(39, 37, 70));
    const Box screen = WindowBox(hud.info->Screen(), 3, kHeight);
    // Lit pixels in the lower part of the screen, below title and text.
    const auto modelInk = [&] {
        const std::vector<Rgba> pixels = ReadAll();
        return InkOf(pixels, kWidth, screen.x0, screen.y0, screen.x1, (screen.y0 + screen.y1) / 2,
                     [](const Rgba& p) { return p[0] + p[1] + p[2] > 200; })
            .inside;
    };
    hud.Feed(*game, 0.25f);
    DrawFrame(*drawer);
    const int without = modelInk();

    // The panel owns the model once it is given.
    std::unique_ptr<SceneNode> model = LoadHierarchy("data/models/arm/arm.hi");
    ASSERT_NE(model, nullptr) << LogText();
    hud.info->SetModel(std::move(model));
    // Setting a text restarts the panel's clock, so the seconds in the cases count from here.
    hud.info->SetText("An arm");
    struct Case {
        float after; // seconds fed before the frame
        bool drawn;
    };
    // The cases add up: the first frame is drawn at 0.25 s and the second at 20.25 s, past the 17
    // s after which the panel has faded out. Quarter seconds are exact in a float, so the inner
    // loop runs once and then 80 times.
    for (const Case& c : {Case{0.25f, true}, Case{20.0f, false}}) {
        for (float t = 0; t < c.after; t += 0.25f)
            hud.Feed(*game, 0.25f);
        DrawFrame(*drawer);
        SaveShot("VORLIX_INFO_SHOT");
        const int with = modelInk();
        if (c.drawn)
            EXPECT_GT(with, without + 200) << "the model shows on the screen";
        else
            EXPECT_LE(with, without + 20) << "the faded model has shrunk away";
        // The screen's viewport and camera are given back.
        GLint viewport[4];
        glGetIntegerv(GL_VIEWPORT, viewport);
        EXPECT_EQ(viewport[0], 0);
        EXPECT_EQ(viewport[1], 0);
        EXPECT_EQ(viewport[2], kWidth);
        EXPECT_EQ(viewport[3], kHeight);
        EXPECT_FLOAT_EQ(camera->GetPosition().z, 70.0f);
    }
    // A new model replaces the old one, which the panel deletes.
    hud.info->SetModel(nullptr);
    EXPECT_EQ(hud.info->Screen().model, nullptr);
}

// Full energy puts the meter near 1, where the needle's angle is near 0 and it points right; no
// energy puts it near 0, half a turn away, pointing left. The tremble of 0.01 is too small to
// change sides.
TEST_F(HudDraw, TheGravityNeedlePointsAtTheEnergyLeft)
{
    std::unique_ptr<GameGuiDrawer> drawer = MakeDrawer();
    ASSERT_TRUE(drawer);
    Column hud(game);
    windows.Push(hud.main);
    drawer->ApplyGfx(*hud.main);
    hud.main->Layout();
    struct Case {
        float energy;
        bool tipRight; // the needle's tip lies right of the hub
    };
    for (const Case& c : {Case{12000.0f, true}, Case{0.0f, false}}) {
        game->pad.StartGravity(c.energy);
        // Set by hand so that the gravity grid is chosen in the case with no energy too.
        game->pad.hasGravity = true;
        for (int frame = 0; frame < 40; ++frame)
            hud.Feed(*game, 1.0f / 60.0f);
        ASSERT_TRUE(hud.weapon->Gravity().IsVisible());
        DrawFrame(*drawer);
        const Box box = WindowBox(hud.weapon->Meter(), 0, kHeight);
        // The hub sits at 0.3 of the meter's height. For a box 100 high with its bottom at 200,
        // the hub is at 230 and the samples lie 30 pixels to either side of the centre.
        const int hubY = int(box.y0 + 0.3f * float(box.y1 - box.y0));
        const int reach = int(0.3f * float(box.y1 - box.y0));
        const int cx = (box.x0 + box.x1) / 2;
        const int left = Brightness(Mean(cx - reach - 1, hubY - 1, cx - reach + 2, hubY + 2));
        const int right = Brightness(Mean(cx + reach - 1, hubY - 1, cx + reach + 2, hubY + 2));
        // The two sides are compared with each other, because the dial behind the needle has
        // brightness of its own.
        if (c.tipRight)
            EXPECT_GT(right, left + 150) << c.energy << ": " << left << " " << right;
        else
            EXPECT_GT(left, right + 150) << c.energy << ": " << left << " " << right;
    }
}

// Reduces each drawn icon to a small table of block colours and compares the tables pair by pair.
TEST_F(HudDraw, TheThirtyTwoPowerUpIconsAreAllDifferent)
{
    // Drawn at 48 pixels in a grid of 8 x 4; each icon's picture, taken as
    // 8 x 8 blocks of mean colour, differs clearly from every other's (an
    // icon painted twice, or painted blank, would not).
    constexpr int kSize = 48;
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    std::vector<std::unique_ptr<Sprite>> icons;
    for (int id = 0; id < 32; ++id) {
        icons.push_back(std::make_unique<Sprite>());
        const std::string shader = "data/gui/ingame/powerups/item_" + std::to_string(id) + ".shader";
        ASSERT_TRUE(icons.back()->SetShader(shader.c_str())) << shader << LogText();
        icons.back()->SetSize(kSize, kSize);
        // Centres run from (40, 100) for icon 0 to (670, 400) for icon 31. The steps of 90 and 100
        // are wider than the 48-pixel icons, so no icon touches another and all lie inside the
        // window.
        icons.back()->SetPosition2D(float(40 + (id % 8) * 90), float(100 + (id / 8) * 100));
        RenderList list;
        icons.back()->AddToRenderList(&list);
        list.Execute(0.0f);
    }
    glFinish();
    const std::vector<Rgba> pixels = ReadAll();
    SaveShot("VORLIX_ICONS_SHOT");
    std::vector<std::vector<int>> looks;
    for (int id = 0; id < 32; ++id) {
        // Goes back from the centre to the bottom-left corner: icon 9, in the second column and
        // second row, starts at (106, 176).
        const int x0 = 40 + (id % 8) * 90 - kSize / 2, y0 = 100 + (id / 8) * 100 - kSize / 2;
        std::vector<int> look;
        for (int by = 0; by < 8; ++by)
            for (int bx = 0; bx < 8; ++bx) {
                int sum[3] = {};
                // A block is 48 / 8 = 6 pixels wide and high. The 6 in the index and the 36 in the
                // mean are written out, so they must change together with kSize.
                for (int y = 0; y < kSize / 8; ++y)
                    for (int x = 0; x < kSize / 8; ++x) {
                        // The copied frame holds its rows bottom first, so the row number times
                        // the window's width finds the start of a row.
                        const Rgba& p = pixels[size_t(y0 + by * 6 + y) * kWidth + size_t(x0 + bx * 6 + x)];
                        for (int c = 0; c < 3; ++c)
                            sum[c] += p[c];
                    }
                for (int c = 0; c < 3; ++c)
                    look.push_back(sum[c] / 36);
            }
        // A look has 8 x 8 x 3 = 192 numbers, with colour c of block (bx, by) at (by * 8 + bx) * 3
        // + c.
        looks.push_back(look);
        // A badge: lit in the middle, dark in the corners.
        EXPECT_GT(look[(4 * 8 + 4) * 3] + look[(4 * 8 + 4) * 3 + 1] + look[(4 * 8 + 4) * 3 + 2], 150) << id;
        // The first three numbers are the bottom-left block. The middle block (4, 4) used above
        // starts at number 108.
        EXPECT_LT(look[0] + look[1] + look[2], 30) << id;
    }
    // Starting b after a takes each pair once and never compares an icon with itself: 496 pairs.
    for (int a = 0; a < 32; ++a)
        for (int b = a + 1; b < 32; ++b) {
            long difference = 0;
            for (size_t i = 0; i < looks[size_t(a)].size(); ++i)
                difference += std::abs(looks[size_t(a)][i] - looks[size_t(b)][i]);
            // Over 192 numbers a total of 1000 is a mean difference of a little more than 5 per
            // colour value.
            EXPECT_GT(difference, 1000) << "icons " << a << " and " << b << " look alike";
        }
    EXPECT_FALSE(LoggedFailure()) << LogText();
}

// Prepares the dialog hidden, sets the game's results, shows it, and then checks its place, its
// rim and the text in its rows.
TEST_F(HudDraw, TheEndLevelDialogDrawsCentredWithItsRows)
{
    std::unique_ptr<GameGuiDrawer> drawer = MakeDrawer();
    ASSERT_TRUE(drawer);
    EndLevelDialog* dialog = new EndLevelDialog(game);
    drawer->ApplyGfx(*dialog);
    dialog->Hide();
    windows.Push(dialog);
    CentreWidget(*dialog);
    // The dialog is 550 x 330, so centring leaves (800 - 550) / 2 = 125 and (600 - 330) / 2 = 135.
    EXPECT_EQ(dialog->x, 125);
    EXPECT_EQ(dialog->y, 135);
    // 40 counts must appear as 4000 in the second row, which makes 100 points for each.
    for (int i = 0; i < 40; ++i)
        game->counters.Increment(0);
    // The results are in place before Show, so the dialog appears with them.
    game->levelTime = 61.2f;
    dialog->Show();
    DrawFrame(*drawer);
    const std::vector<Rgba> pixels = ReadAll();
    SaveShot("VORLIX_DIALOG_SHOT");
    const auto lit = [](const Rgba& p) { return p[0] + p[1] + p[2] > 0; };
    // In GL coordinates the dialog reaches from y 135 to 465. No lit pixel may lie outside it,
    // since nothing else is on the window stack.
    const Ink ink = InkOf(pixels, kWidth, 125, 600 - 135 - 330, 125 + 550, 600 - 135, lit);
    EXPECT_EQ(ink.outside, 0);
    EXPECT_GT(ink.inside, 550 * 330 * 9 / 10);
    // The gold rim on the dialog's left edge, halfway down.
    const std::array<int, 3> rim = Mean(126, 300 - 1, 129, 300 + 2);
    EXPECT_TRUE(rim[0] > 150 && rim[0] > rim[2] + 60) << rim[0] << " " << rim[1] << " " << rim[2];
    // Each row's value is written at the right, its label at the left.
    for (int row = 0; row < EndLevelDialog::kRows; ++row) {
        const Widget* cells[2] = {&dialog->Label(row), &dialog->Value(row)};
        for (const Widget* cell : cells) {
            const Box box = WindowBox(*cell, 0, kHeight);
            const Ink words = InkOf(pixels, kWidth, box.x0, box.y0, box.x1, box.y1, [](const Rgba& p) {
                return p[0] > 200 && p[1] > 200 && p[2] > 200;
            });
            EXPECT_GT(words.inside, 20) << row << " " << cell->GetName().c_str();
        }
    }
    EXPECT_EQ(dialog->Value(1).text, "4000");
    EXPECT_FALSE(LoggedFailure()) << LogText();
}

} // namespace
