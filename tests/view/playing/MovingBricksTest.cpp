#include "PlayingFixture.h"
#include "game/Brick.h"
#include "game/ShippedPlay.h"
#include "render/BufferCalls.h"
#include "render/Mesh.h"

#include <string>
#include <vector>

namespace playing_test {
namespace {

class MovingBricks : public PlayingFixture {
protected:
    // Small: the frames are many and only their buffers are looked at.
    int Width() const override { return 240; }
    int Height() const override { return 180; }

    // The view on a new game of the level, past its level start.
    void Start(const std::string& level)
    {
        CloseView();
        game = model->CreateGame(level.c_str());
        ASSERT_NE(game, nullptr) << level;
        recorder->game = game;
        OpenView();
        view->SetLevelStartPhase(LevelStartPhase{0.0f, 0, 0});
    }
    std::vector<Matrix4> Placements() const
    {
        std::vector<Matrix4> placements;
        for (const Brick* brick : game->bricks)
            placements.push_back(brick->GetMatrix());
        return placements;
    }
};

// A frame of a shipped level whose bricks move, the ball resting on the
// pad, makes no mesh and no buffer and deletes none: the moving bricks'
// meshes are moved in place. Every level of the list whose groups move
// is played.
TEST_F(MovingBricks, AFrameOfAMovingShippedLevelMakesAndDeletesNoBuffer)
{
    constexpr float kDt = 1.0f / 60.0f;
    int moving = 0;
    for (const std::string& level : ShippedLevels()) {
        Start(level);
        if (HasFatalFailure())
            return;
        // The frames that first find the bricks moving join them, and the
        // runs of the level before go once they have stood idle.
        for (int frame = 0; frame < MergedRuns::kIdleLimit + 2; ++frame)
            Frame(kDt);
        const std::vector<Matrix4> before = Placements();
        BufferCalls calls;
        const uint32_t meshes = Mesh::Constructed();
        for (int frame = 0; frame < 20; ++frame)
            Frame(kDt);
        if (Placements() == before)
            continue;
        ++moving;
        EXPECT_EQ(calls.Made(), 0) << level;
        EXPECT_EQ(calls.Deleted(), 0) << level;
        EXPECT_EQ(Mesh::Constructed(), meshes) << level;
    }
    EXPECT_GE(moving, 20) << "the shipped levels that move";
}

} // namespace
} // namespace playing_test
