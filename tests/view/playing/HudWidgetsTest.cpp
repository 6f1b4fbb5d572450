// The HUD widgets against a real game on the shipped first level: the timer
// bars, the weapon panel with its missile icons, fuel bar and force meter,
// the status panel, the bonus-info panel's fade and its word wrap.
#include "HudFixture.h"
#include "game/Pad.h"
#include "gui/TextWidget.h"
#include "view/playing/FillBar.h"
#include "view/playing/ForceMeter.h"
#include "view/playing/InfoTV.h"
#include "view/playing/InfoWidget.h"
#include "view/playing/RiskBar.h"
#include "view/playing/StatusWidget.h"
#include "view/playing/WeaponWidget.h"

#include <cmath>

namespace {

// Drives the HUD widgets directly, with no drawer and no drawing, and checks the state they hold
// afterwards. Most tests set fields of the game or its pad, call Update or a setter with a chosen
// time step, and read back visibility, texts and bar values. The weapon panel looks at the pad it
// was given on each Update, so a change to the pad shows only after the next one. The word wrap at
// the end is a plain function and is tested without a window or a game.
class HudWidgets : public HudFixture {};

TEST_F(HudWidgets, RiskBarsHideWithoutTimeAndFillByTheShareOfTheirMaximum)
{
    struct Case {
        float maximum;
        float left;
        bool shown;
        float value; // when shown
    };
    // The value is time left over maximum, held at 1: 5 of 10 gives 0.5 and 25 of 20 gives 1.
    // Zero, negative and NaN times all count as no time and hide the bar.
    const Case cases[] = {
        {20, 0.0f, false, 0}, {20, 25, true, 1.0f}, {10, 5, true, 0.5f}, {10, -1, false, 0},
        {20, 20, true, 1.0f}, {10, 0.001f, true, 0.0001f}, {20, NAN, false, 0},
        // A bar without a maximum is full while time is left.
        {0, 5, true, 1.0f},
    };
    for (const Case& c : cases) {
        // A new bar for each case, so that no visibility or value carries over from the case
        // before.
        RiskBar bar("game.main.right.droidWidget", "Droid", c.maximum, 1.25f);
        bar.SetRemaining(0.016f, c.left);
        EXPECT_EQ(bar.IsActive(), c.shown) << c.maximum << " " << c.left;
        EXPECT_EQ(bar.GetBar()->IsVisible(), c.shown) << c.maximum << " " << c.left;
        // The value is only checked while the bar is shown; for a hidden one nothing is promised
        // here.
        if (c.shown) {
            EXPECT_NEAR(bar.GetBar()->GetValue(), c.value, 1e-6f) << c.maximum << " " << c.left;
        }
    }
    // Names, heights and labels as the playing view lays them out.
    RiskBar bar("game.main.right.slomoBallsWidget", "Slow ball", 10, 1.2499992f);
    // Both heights fit 60 times the scale cut to a whole number: 60 x 1.2499992 is just under 75
    // and gives 74, 60 x 1.5 gives 90.
    EXPECT_EQ(bar.GetHeight(), 74);
    // Children are found by the bar's own name followed by the label or by "timer", so renaming a
    // bar renames its children too.
    EXPECT_NE(bar.FindByName("game.main.right.slomoBallsWidget.Slow ball"), nullptr);
    EXPECT_EQ(bar.FindByName("game.main.right.slomoBallsWidget.timer"), bar.GetBar());
    EXPECT_EQ(RiskBar("x", "y", 10, 1.5f).GetHeight(), 90);
    EXPECT_FALSE(LoggedFailure()) << LogText();
}

TEST_F(HudWidgets, FillBarsClampTheirValue)
{
    FillBar bar("b", RiskBar::kFillerShader, RiskBar::kBackgroundShader, 8);
    // NaN must end as 0. It fails every ordered comparison, so a clamp has to be written with it
    // in mind or it passes straight through.
    const float values[][2] = {{0.5f, 0.5f}, {1.7f, 1.0f}, {-0.2f, 0.0f}, {NAN, 0.0f}, {INFINITY, 1.0f}};
    for (const auto& v : values) {
        bar.SetValue(v[0]);
        EXPECT_EQ(bar.GetValue(), v[1]) << v[0];
    }
}

// What the weapon panel shows for a pad.
struct WeaponCase {
    int weapon;
    int ammunition;
    bool gravity;
    bool shown;
    // Null means the title is not checked, as when the panel is hidden; gunText follows the same
    // rule.
    const char* title;
    int grid; // 0 guns, 1 rockets, 2 flames, 3 gravity, -1 none
    const char* gunText;
    // Icons fill from the first one on, and -1 leaves them unchecked.
    int icons; // missile icons shown
    float flame;
};

TEST_F(HudWidgets, TheWeaponPanelShowsWhatThePadCarries)
{
    // The names mislead: PAD_WEAPON_MINIGUN shows the "Gun" grid and PAD_WEAPON_GUN the missiles.
    // Five missiles still show three icons, since there are no more. Fuel of 30 reads 0.5 and 90
    // reads 1, which fits a full bar at 60.
    const WeaponCase cases[] = {
        {PAD_WEAPON_MINIGUN, 25, false, true, "Gun", 0, "25", -1, 0.0f},
        {PAD_WEAPON_GUN, 5, false, true, "Missiles", 1, "0", 3, 0.0f},
        {PAD_WEAPON_GUN, 3, false, true, "Missiles", 1, "0", 3, 0.0f},
        {PAD_WEAPON_GUN, 2, false, true, "Missiles", 1, "0", 2, 0.0f},
        {PAD_WEAPON_GUN, 1, false, true, "Missiles", 1, "0", 1, 0.0f},
        {PAD_WEAPON_FLAME, 90, false, true, "Flamer", 2, "0", -1, 1.0f},
        {PAD_WEAPON_FLAME, 30, false, true, "Flamer", 2, "0", -1, 0.5f},
        {PAD_WEAPON_NONE, 0, false, false, nullptr, -1, nullptr, 0, 0.0f},
        {PAD_WEAPON_NONE, 0, true, true, "Gravity", 3, nullptr, -1, 0.0f},
    };
    for (const WeaponCase& c : cases) {
        Pad& pad = game->pad;
        pad.weapon = c.weapon;
        pad.ammunition = c.ammunition;
        pad.hasGravity = c.gravity;
        // Half of the 12000 that reads as full in the next test, so the needle trembles around
        // 0.5.
        pad.energy = 6000.0f;
        WeaponWidget panel(1.2499992f, "Flamer", &pad);
        EXPECT_EQ(panel.GetHeight(), 89);
        panel.Update(0.25f);
        const std::string what = std::to_string(c.weapon) + "/" + std::to_string(c.ammunition);
        EXPECT_EQ(panel.IsVisible(), c.shown) << what;
        EXPECT_EQ(panel.IsActive(), c.shown) << what;
        if (c.title) {
            EXPECT_EQ(panel.Title().text, c.title) << what;
        }
        GridWidget* grids[4] = {&panel.Guns(), &panel.Rockets(), &panel.Flames(), &panel.Gravity()};
        // Exactly one of the four grids may be visible; a case without a grid skips the loop.
        for (int g = 0; g < 4 && c.grid >= 0; ++g)
            EXPECT_EQ(grids[g]->IsVisible(), g == c.grid) << what << " grid " << g;
        if (c.gunText) {
            EXPECT_EQ(panel.GunAmmo().text, c.gunText) << what;
        }
        for (int i = 0; i < 3 && c.icons >= 0; ++i)
            EXPECT_EQ(panel.Icon(i).IsVisible(), i < c.icons) << what << " icon " << i;
        if (c.grid != 3) {
            EXPECT_FLOAT_EQ(panel.FlameBar().GetValue(), c.flame) << what;
        }
        if (c.gravity) {
            // The clock belongs to the class and not to one panel, so the expected value is worked
            // out from its present reading instead of from a fresh start.
            const float expected = std::cos(10.0f * WeaponWidget::GravityClock()) * 0.01f + 0.5f;
            EXPECT_FLOAT_EQ(panel.Meter().GetValue(), expected);
        }
    }
    // The panel's own show and hide leave its children alone.
    WeaponWidget panel(1.0f, "Flame Thrower", &game->pad);
    // A child hidden on its own must stay hidden when the panel is shown, and one shown while the
    // panel is hidden must come up with it. Update relies on this to pick a single grid.
    panel.Guns().Hide();
    panel.Show();
    EXPECT_FALSE(panel.Guns().IsVisible());
    panel.Hide();
    panel.Guns().Show();
    panel.Show();
    EXPECT_TRUE(panel.Guns().IsVisible());
}

TEST_F(HudWidgets, SwitchingFromTheFlameThrowerToTheGunEmptiesTheFuelBar)
{
    Pad& pad = game->pad;
    pad.SetWeapon(90, PAD_WEAPON_FLAME, 0.1f);
    WeaponWidget panel(1.5f, "Flame Thrower", &pad);
    panel.Update(0.016f);
    EXPECT_EQ(panel.Title().text, "Flame Thrower");
    EXPECT_FLOAT_EQ(panel.FlameBar().GetValue(), 1.0f);
    // The same panel lives through the change of weapon, so a fuel value left over from the flame
    // thrower would be seen here.
    pad.SetWeapon(40, PAD_WEAPON_MINIGUN, 0.1f);
    panel.Update(0.016f);
    EXPECT_EQ(panel.Title().text, "Gun");
    EXPECT_EQ(panel.GunAmmo().text, "40");
    EXPECT_FLOAT_EQ(panel.FlameBar().GetValue(), 0.0f);
    EXPECT_FALSE(panel.Flames().IsVisible());
    // The gravity beam takes the weapon away; the needle trembles round
    // the energy left.
    pad.StartGravity(12000.0f);
    // Both start outside the meter's range, so the first reading replaces them.
    float lowest = 2, highest = -2;
    // 60 steps of 0.01 s turn the cosine through 5.9 of its 6.28 radians. Wherever the clock
    // starts, some frame comes within about 0.2 radians of the lowest point, which reads about
    // 0.9902 at worst and stays inside the tolerance.
    for (int frame = 0; frame < 60; ++frame) {
        panel.Update(0.01f);
        lowest = std::min(lowest, panel.Meter().GetValue());
        highest = std::max(highest, panel.Meter().GetValue());
    }
    EXPECT_EQ(panel.Title().text, "Gravity");
    EXPECT_TRUE(panel.Gravity().IsVisible());
    EXPECT_FLOAT_EQ(highest, 1.0f) << "the value is held at 1";
    EXPECT_NEAR(lowest, 0.99f, 0.001f);
    pad.StopGravity();
    panel.Update(0.01f);
    EXPECT_FALSE(panel.IsVisible());
}

TEST_F(HudWidgets, TheForceMeterHoldsItsValueAtOneAndTurnsTheNeedleHalfATurn)
{
    // The angle is pi times (1 - value): 0.5 gives a quarter turn and -0.25 gives 1.25 pi, or
    // 3.92699. Only the upper end is held; a negative value is kept and swings the needle past
    // half a turn.
    const float cases[][3] = {
        // set, kept, needle angle
        {0.0f, 0.0f, 3.141592f}, {0.5f, 0.5f, 1.570796f}, {1.0f, 1.0f, 0.0f},
        {1.2f, 1.0f, 0.0f},      {-0.25f, -0.25f, 3.92699f},
    };
    ForceMeter meter;
    for (const auto& c : cases) {
        meter.SetValue(c[0]);
        EXPECT_FLOAT_EQ(meter.GetValue(), c[1]) << c[0];
        EXPECT_NEAR(ForceMeter::NeedleAngle(meter.GetValue()), c[2], 1e-5f) << c[0];
    }
}

TEST_F(HudWidgets, TheStatusPanelShowsScoreLivesAndTheLevelNumber)
{
    StatusWidget status(game);
    EXPECT_EQ(status.GetHeight(), 164);
    EXPECT_EQ(status.LevelText().text, "Hard");
    game->score = 12345;
    game->lives = 4;
    // Update brings in score and lives but leaves the level text, which changes only through
    // SetLevel.
    status.Update(0.016f);
    EXPECT_EQ(status.ScoreText().text, "12345");
    EXPECT_EQ(status.LivesText().text, "4");
    EXPECT_EQ(status.LevelText().text, "Hard");
    status.SetLevel(3);
    EXPECT_EQ(status.LevelText().text, "3");
    EXPECT_NE(status.FindByName("game.main.right.statusWidget.status"), nullptr);
}

TEST_F(HudWidgets, TheInfoPanelStaysFifteenSecondsThenFadesOverTwo)
{
    InfoWidget info(0.3f);
    // A scale of 0.3 reads back as 0.5, so a small size is raised and not taken as given.
    EXPECT_FLOAT_EQ(info.Screen().GetScale(), 0.5f);
    info.SetTitle("Droid");
    info.SetText("A droid catches the balls you miss");
    struct Step {
        float until; // seconds since SetText
        int alpha;
        float factor;
    };
    // Quarter-second frames add up exactly.
    const Step steps[] = {{0.25f, 255, 1.0f},  {15.0f, 255, 1.0f}, {15.25f, 223, 0.875f}, {16.0f, 127, 0.5f},
                          {16.5f, 63, 0.25f}, {17.0f, 0, 0.0f},   {17.25f, 0, 0.0f},     {30.0f, 0, 0.0f}};
    float t = 0;
    for (const Step& s : steps) {
        // Time runs on from step to step, so the steps must be listed in rising order.
        while (t < s.until) {
            info.Update(0.25f);
            t += 0.25f;
        }
        EXPECT_EQ(int(info.Screen().colour.a), s.alpha) << t;
        EXPECT_FLOAT_EQ(info.Screen().modelFactor, s.factor) << t;
        EXPECT_EQ(int(info.Screen().colour.r), 255);
    }
    // The clock keeps counting after the fade is over; it does not stop at 17.
    EXPECT_FLOAT_EQ(info.Screen().time, 30.0f);
    // A new title alone does not bring the panel back; a new text does.
    info.SetTitle("Magnet");
    info.Update(0.25f);
    EXPECT_EQ(int(info.Screen().colour.a), 0);
    info.SetText("Balls stick to the pad");
    info.Update(0.25f);
    EXPECT_EQ(int(info.Screen().colour.a), 255);
    // The title set while the panel was faded out is kept and appears with the new text.
    EXPECT_EQ(info.Screen().title, "Magnet");
}

TEST(InfoTVWrap, WordsGatherIntoLinesBelowTheWidth)
{
    // Ten pixels a character.
    const auto width = [](const String& s) { return float(s.length()) * 10.0f; };
    struct Case {
        const char* text;
        float maxWidth;
        std::vector<std::string> lines;
    };
    // A line must be strictly narrower than the limit: "one two" is 70 wide, so it fits in 71 but
    // is split at 70. A word too long for any line gets one to itself and is not cut, runs of
    // blanks count as one, and blank text gives no lines.
    const Case cases[] = {
        {"one two three", 80, {"one two", "three"}},
        {"one two three", 71, {"one two", "three"}},
        {"one two three", 70, {"one", "two", "three"}},
        {"   spaced    out  ", 200, {"spaced out"}},
        {"unbreakablewordhere tiny", 50, {"unbreakablewordhere", "tiny"}},
        {"a unbreakablewordhere b", 50, {"a", "unbreakablewordhere", "b"}},
        {"", 100, {}},
        {"     ", 100, {}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> got;
        for (const String& line : InfoTV::WrapWords(c.text, c.maxWidth, width))
            got.push_back(line.Std());
        EXPECT_EQ(got, c.lines) << c.text << " in " << c.maxWidth;
    }
}

} // namespace
