#pragma once
#include "core/Vector3.h"
#include "game/Ball.h"
#include "game/Game.h"
#include "render/Camera.h"
#include "render/OGL.h"
#include "view/ModelViewBase.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

// Where the game turns a ball back, found by driving a ball of the game into
// each wall, and the check that the frame is drawn there.
namespace wall_turn_backs {

// The point of the ball's surface that touched each wall: the game reports a
// bounce with the ball put at the contact.
class BounceWatch final : public ModelViewBase {
public:
    bool BallHitWall(int ballId) override
    {
        if (const Ball* ball = Ball::Get(ballId))
            touches.push_back({ball->position - ball->lastNormal * ball->GetRadius(), ball->lastNormal});
        return true;
    }
    struct Touch {
        Vector3 point;
        Vector3 normal;
    };
    std::vector<Touch> touches;
};

struct Walls {
    Vector3 left;
    Vector3 right;
    Vector3 roof;
};

// Sends the game's ball from `from` along `direction` until it bounces off
// the wall whose normal (into the field) is `normal`; that touch, or a
// failure after ten seconds of play.
inline void Drive(Game& game, BounceWatch& watch, const Vector3& from, const Vector3& direction,
                  const Vector3& normal, Vector3& touched)
{
    if (game.balls.empty()) {
        game.SetInputFlags(GAME_INPUT_LAUNCH);
        game.Update(1.0f / 60.0f);
        game.SetInputFlags(0);
    }
    ASSERT_FALSE(game.balls.empty());
    Ball* ball = game.balls.front();
    ball->SetPosition(from);
    Vector3 heading = direction;
    ball->SetVelocity(heading.Normalize());
    watch.touches.clear();
    for (int frame = 0; frame < 600; ++frame) {
        game.Update(1.0f / 60.0f);
        ASSERT_FALSE(game.balls.empty()) << "the ball was lost before it reached the wall";
        for (const BounceWatch::Touch& touch : watch.touches)
            if (Vector3::Dot(touch.normal, normal) > 0.99f) {
                touched = touch.point;
                return;
            }
    }
    FAIL() << "the ball reached no wall of normal " << normal.x << " " << normal.y;
}

// Low across the field to each side wall, under the bricks of the first
// levels, and up beside them to the roof.
inline void FindWalls(Game& game, Walls& walls)
{
    BounceWatch watch;
    ASSERT_LT(game.AttachListener(&watch), GAME_MAX_PLAYERS);
    Drive(game, watch, Vector3(45.0f, 14.0f, 0.0f), Vector3(1.0f, 0.05f, 0.0f), Vector3(-1.0f, 0.0f, 0.0f),
          walls.right);
    if (!::testing::Test::HasFatalFailure())
        Drive(game, watch, Vector3(18.0f, 14.0f, 0.0f), Vector3(-1.0f, 0.05f, 0.0f), Vector3(1.0f, 0.0f, 0.0f),
              walls.left);
    if (!::testing::Test::HasFatalFailure())
        Drive(game, watch, Vector3(59.5f, 40.0f, 0.0f), Vector3(0.0f, 1.0f, 0.0f), Vector3(0.0f, -1.0f, 0.0f),
              walls.roof);
    game.DetachListener(&watch);
}

// The window's depth at a pixel of the frame just drawn: 1 where only the
// sky is, which writes no depth.
inline float DepthAt(int x, int y)
{
    float depth = 0.0f;
    glReadPixels(x, y, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &depth);
    return depth;
}

inline int ColourDistance(const unsigned char* a, const unsigned char* b)
{
    return std::abs(int(a[0]) - int(b[0])) + std::abs(int(a[1]) - int(b[1])) + std::abs(int(a[2]) - int(b[2]));
}

// How far, in window pixels, the surface drawn at the pixel of `point`
// stands from the point across the wall: the world point under that pixel,
// found from its depth, measured along the wall's normal `normal` and seen
// from the camera as an offset at the point. A wall drawn where the ball
// turns back has its face there: the ball's own point is under the pixel.
inline float FaceOffsetInPixels(const Camera& camera, const Vector3& point, const Vector3& normal)
{
    const Vector2 p = camera.Project(point);
    const int x = int(p.x), y = int(p.y);
    const int32_t* viewport = camera.GetViewport();
    const Vector2 centre((float(x) + 0.5f) / float(viewport[2]), (float(y) + 0.5f) / float(viewport[3]));
    const Vector3 surface = camera.Unproject(centre, DepthAt(x, y));
    const float across = Vector3::Dot(surface - point, normal);
    const Vector2 shifted = camera.Project(point + normal * across);
    return std::hypot(shifted.x - p.x, shifted.y - p.y);
}

// In the frame just drawn: the wall whose normal into the field is `normal`
// has its face at `touched` and at the points two units along the wall
// (`along`) on either side, within three pixels, in a colour plainly not
// that of `open`, a point in the field off the wall where only the sky
// shows. A frame drawn half a unit aside of where the ball turns is some
// seven pixels off at these window sizes.
inline void ExpectFrameAt(const Camera& camera, const Vector3& touched, const Vector3& along, const Vector3& normal,
                          const Vector3& open, const char* wall)
{
    glFinish();
    const Vector2 o = camera.Project(open);
    unsigned char sky[4] = {};
    glReadPixels(int(o.x), int(o.y), 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, sky);
    ASSERT_EQ(DepthAt(int(o.x), int(o.y)), 1.0f) << wall << ": something stands in the open field at " << o.x
                                                  << ", " << o.y;
    for (int k = -2; k <= 2; ++k) {
        const Vector3 point = touched + along * float(k);
        const Vector2 p = camera.Project(point);
        const int x = int(p.x), y = int(p.y);
        unsigned char colour[4] = {};
        glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, colour);
        if (DepthAt(x, y) >= 1.0f) {
            ADD_FAILURE() << wall << ": only the sky where the ball turns back, at " << x << ", " << y;
            continue;
        }
        EXPECT_LE(FaceOffsetInPixels(camera, point, normal), 3.0f)
            << wall << ": the face is not where the ball turns back, at " << x << ", " << y;
        // The faces turned from the light take only its ambient part: in
        // the dusk backdrop the left wall's stands about 40 off the sky.
        EXPECT_GT(ColourDistance(colour, sky), 30)
            << wall << ": the colour where the ball turns back, at " << x << ", " << y << ", is that of the sky: "
            << int(colour[0]) << " " << int(colour[1]) << " " << int(colour[2]);
    }
}

// ExpectFrameAt for both walls and the roof, the open field 8 units inside
// each, in the frame the current camera has just drawn.
inline void ExpectFrameAtEveryWall(const Walls& walls)
{
    const Camera* camera = rnd::OGL::GetInstance().GetCamera();
    ASSERT_NE(camera, nullptr);
    const Vector3 up(0.0f, 1.0f, 0.0f), across(1.0f, 0.0f, 0.0f);
    ExpectFrameAt(*camera, walls.right, up, -across, walls.right - across * 8.0f, "right wall");
    ExpectFrameAt(*camera, walls.left, up, across, walls.left + across * 8.0f, "left wall");
    ExpectFrameAt(*camera, walls.roof, across, -up, walls.roof - up * 8.0f, "roof");
}

} // namespace wall_turn_backs
