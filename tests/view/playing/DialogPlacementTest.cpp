// The playing view's three dialogs, the level intro, "Level Completed" and
// the game over, at the window sizes a player picks: each stands inside the
// play area, and the HUD column beside it shows the same pixels with the
// dialog as without it.
#include "PlayingFixture.h"
#include "game/Brick.h"
#include "game/BrickType.h"
#include "render/OGL.h"
#include "view/playing/GameHud.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace {

using namespace playing_test;
using gl_pixels::Rgba;

constexpr float kDt = 1.0f / 60.0f;
constexpr int kLeftButton = 1;
constexpr int kReturn = 13;

struct Size {
    int width, height;
};

void PrintTo(const Size& s, std::ostream* out) { *out << s.width << "x" << s.height; }

class DialogPlacement : public PlayingFixture, public ::testing::WithParamInterface<Size> {
protected:
    int Width() const override { return GetParam().width; }
    int Height() const override { return GetParam().height; }

    int HudLeft() const { return int(float(Width()) * (1.0f - GameHud::kColumnShare)); }

    std::vector<Rgba> HudColumn() const
    {
        const int left = HudLeft();
        std::vector<Rgba> pixels(size_t(Width() - left) * size_t(Height()));
        glFinish();
        glReadPixels(left, 0, Width() - left, Height(), GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        return pixels;
    }

    // The dialog is up and clear of the HUD column: in the play area, and
    // the column's pixels stay as they are when it is taken off the screen.
    void ExpectClearOfTheHud(const char* name, const char* shot)
    {
        Widget* dialog = Find(name);
        ASSERT_NE(dialog, nullptr) << name;
        ASSERT_TRUE(dialog->IsVisible()) << name;
        EXPECT_GE(dialog->GetAbsoluteX(), 8) << name;
        EXPECT_LE(dialog->GetAbsoluteX() + dialog->width, HudLeft()) << name;
        ViewFrame(0.0f);
        SaveShot(shot);
        const std::vector<Rgba> with = HudColumn();
        dialog->x += 4 * Width();
        ViewFrame(0.0f);
        const std::vector<Rgba> without = HudColumn();
        dialog->x -= 4 * Width();
        size_t changed = 0;
        for (size_t i = 0; i < with.size(); ++i)
            changed += (std::abs(with[i][0] - without[i][0]) + std::abs(with[i][1] - without[i][1]) +
                        std::abs(with[i][2] - without[i][2])) > 24;
        EXPECT_LT(double(changed) / double(with.size()), 0.005)
            << name << ": " << changed << " of " << with.size() << " HUD pixels change under the dialog";
    }

    // The pixels left and right of the dialog, in its rows, that change when
    // it is taken off the screen: what it draws beyond its sides. (Below it
    // the scene moves on its own from frame to frame.)
    size_t ChangedOutside(Widget& dialog)
    {
        const auto whole = [this] {
            std::vector<Rgba> pixels(size_t(Width()) * size_t(Height()));
            glFinish();
            glReadPixels(0, 0, Width(), Height(), GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
            return pixels;
        };
        ViewFrame(0.0f);
        const std::vector<Rgba> with = whole();
        const int left = dialog.GetAbsoluteX(), top = dialog.GetAbsoluteY();
        dialog.x += 4 * Width();
        ViewFrame(0.0f);
        const std::vector<Rgba> without = whole();
        dialog.x -= 4 * Width();
        size_t changed = 0;
        for (int y = 0; y < Height(); ++y)
            for (int x = 0; x < Width(); ++x) {
                // Rows of the read-back run bottom-up.
                const int guiY = Height() - 1 - y;
                if ((x >= left && x < left + dialog.width) || guiY < top || guiY >= top + dialog.height)
                    continue;
                const size_t i = size_t(y) * size_t(Width()) + size_t(x);
                changed += (std::abs(with[i][0] - without[i][0]) + std::abs(with[i][1] - without[i][1]) +
                            std::abs(with[i][2] - without[i][2])) > 24;
            }
        return changed;
    }

    // With VORLIX_PLAY_SHOTS naming a folder, what the display shows is kept
    // there as <name>-<width>.png.
    void SaveShot(const char* name) const
    {
        const char* folder = std::getenv("VORLIX_PLAY_SHOTS");
        if (!folder)
            return;
        rnd::OGL::GetInstance().Swap();
        const std::string command = std::string("/work/shared/tools/screenshot ") + folder + "/" + name + "-" +
                                    std::to_string(Width()) + ".png";
        const int ignored = std::system(command.c_str());
        (void)ignored;
    }

    void Press(int key)
    {
        script.held.insert(key);
        Frame(kDt);
        script.held.erase(key);
        Frame(kDt);
    }
    template <typename Condition>
    bool FramesUntil(Condition condition, int frames)
    {
        for (int i = 0; i < frames && !condition(); ++i)
            Frame(kDt);
        return condition();
    }
};

TEST_P(DialogPlacement, TheIntroLevelEndAndGameOverDialogsStayClearOfTheHud)
{
    Frame(kDt);
    Frame(kDt);
    ExpectClearOfTheHud("levelInfoDlg", "intro");

    // The first click closes the intro, the second launches; the level ends
    // once its bricks are gone.
    Press(kLeftButton);
    Press(kLeftButton);
    int k = 0;
    for (Brick* brick : game->bricks)
        if (!brick->GetType()->indestructible && !brick->GetType()->isLight)
            brick->StartDeath(0.02f * float(++k));
    ASSERT_TRUE(FramesUntil([&] { return game->levelEnd; }, 600));
    Frame(kDt);
    ExpectClearOfTheHud("endLevelDlg", "level-completed");

    // The game over, and the Return its dialog offers leaves for the menu.
    ASSERT_TRUE(FramesUntil([&] { return game->bricks.empty() && game->balls.empty(); }, 600));
    Press(kLeftButton);
    game->lives = 0;
    // The next level starts; a press its first frame reads was made before
    // its intro showed and closes nothing.
    Frame(kDt);
    Press(kLeftButton); // closes the next level's intro
    Press(kLeftButton); // launches
    ASSERT_TRUE(FramesUntil([&] { return !game->balls.empty(); }, 60));
    game->balls.front()->position.y = -10.0f;
    ASSERT_TRUE(FramesUntil([&] { return game->gameOver; }, 120));
    Frame(kDt);
    ExpectClearOfTheHud("gameOverDlg", "game-over");
    ASSERT_TRUE(FramesUntil([&] { return view->GetLevelStartPhase().phase == 0; }, 200));
    Press(kReturn);
    EXPECT_TRUE(view->IsLeaveRequested());
}

// Level texts longer than a line of the intro, a sentence and one long word,
// are kept inside the dialog: wrapped at the line's width, cut below it,
// never over the play area's edge or the HUD column.
TEST_P(DialogPlacement, TheIntroKeepsLongLevelTextsInsideTheDialog)
{
    Frame(kDt);
    std::string sentence;
    for (int i = 0; i < 12; ++i)
        sentence += "Break every brick to move on. ";
    game->level.texts.resize(3);
    game->level.texts[0].string = sentence.c_str();
    game->level.texts[1].string = std::string(90, 'W').c_str();
    game->level.texts[2].string = "Short";
    view->InitLevel(game->level.levelFile);
    Frame(kDt);
    Frame(kDt);
    SaveShot("intro-long-texts");
    Widget* dialog = Find("levelInfoDlg");
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(dialog->IsVisible());
    EXPECT_EQ(ChangedOutside(*dialog), 0u);
    ExpectClearOfTheHud("levelInfoDlg", "intro-long");
}

INSTANTIATE_TEST_SUITE_P(Sizes, DialogPlacement, ::testing::Values(Size{800, 600}, Size{1024, 768}, Size{640, 480}),
                         [](const auto& info) {
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

} // namespace
