// The frame round the playing field stands where the game turns the ball
// back. The first shipped level's ball is driven into both side walls and
// the roof; the playing view then draws the level in every backdrop of the
// theme, at the window sizes players use, and the pixels where the ball
// turned back are read from the window.
#include "PlayingFixture.h"
#include "render/Camera.h"
#include "render/OGL.h"
#include "view/WallTurnBacks.h"
#include "view/visuals/Theme.h"

#include <cstddef>

namespace {

using namespace playing_test;
using namespace wall_turn_backs;

struct WindowSize {
    int width;
    int height;
};

class FieldFrame : public PlayingFixture, public ::testing::WithParamInterface<WindowSize> {
protected:
    int Width() const override { return GetParam().width; }
    int Height() const override { return GetParam().height; }
};

TEST_P(FieldFrame, EveryBackdropStandsAtTheWallsAndTheRoofWhereTheBallTurnsBack)
{
    // Driven with no view attached, the bounces start no effects that would
    // still glow in the frames read.
    CloseView();
    Walls walls;
    FindWalls(*game, walls);
    ASSERT_FALSE(HasFatalFailure());
    // The ball waits below the bricks, away from the walls.
    game->balls.front()->SetPosition(Vector3(31.0f, 30.0f, 0.0f));
    std::size_t backdrops = 0;
    {
        Theme theme;
        ASSERT_TRUE(theme.LoadFromFile(game->description.theme));
        backdrops = theme.backgrounds.size();
    }
    ASSERT_GT(backdrops, 0u);
    OpenView();
    for (std::size_t backdrop = 0; backdrop < backdrops; ++backdrop) {
        SCOPED_TRACE("backdrop " + std::to_string(backdrop));
        game->level.background = int(backdrop);
        view->InitLevel(game->level.levelFile);
        ViewFrame(1.0f / 60.0f);
        ViewFrame(1.0f / 60.0f);
        ExpectFrameAtEveryWall(walls);
    }
}

INSTANTIATE_TEST_SUITE_P(WindowSizes, FieldFrame, ::testing::Values(WindowSize{1024, 768}, WindowSize{1280, 1024}));

} // namespace
