#pragma once
#include "core/Matrix4.h"
#include "core/Random.h"
#include "game/Ball.h"
#include "game/Brick.h"
#include "game/BrickType.h"
#include "game/DropItem.h"
#include "game/Game.h"
#include "game/Pad.h"
#include "game/PowerUpFactory.h"
#include "game/Projectile.h"
#include "RecordingListener.h"

#include <gtest/gtest.h>

#include <string>

// A game with no level file, a recording listener and a fresh random
// generator, and helpers to put balls, bricks and items where a test wants
// them. The game gives every pool object back when it is destroyed.
class PowerUpGame : public ::testing::Test {
public:
    // Brick types of the description: 0 plain, 1 light.
    static constexpr int kPlain = 0;
    static constexpr int kLight = 1;

    PowerUpGame() : game(nullptr)
    {
        Random::Program().Restart();
        PowerUpFactory::TimeSinceDrop() = 0.0f;
        Projectile::SetAlternationToggle(false);
        BrickType plain;
        plain.name = "plain";
        plain.CompleteRadius();
        BrickType light = plain;
        light.name = "light";
        light.isLight = true;
        game.description.brickTypes.push_back(plain);
        game.description.brickTypes.push_back(light);
        game.AttachListener(&listener);
        listener.calls.clear();
    }
    ~PowerUpGame() override { game.DetachListener(&listener); }

    Ball* AddBall(const Vector3& position = Vector3(30.0f, 30.0f, 0.0f),
                  const Vector3& velocity = Vector3(0.0f, -35.0f, 0.0f))
    {
        Ball* ball = Ball::Create();
        ball->SetPosition(position);
        ball->SetVelocity(velocity);
        game.balls.push_back(ball);
        return ball;
    }
    Ball* AddWaitingBall()
    {
        Ball* ball = Ball::Create();
        EXPECT_TRUE(game.pad.AttachBall(ball));
        return ball;
    }
    Ball* AddHeldBall(const Vector3& offset)
    {
        Ball* ball = Ball::Create();
        ball->SetPosition(game.pad.position + offset);
        ball->SetVelocity(Vector3(0.0f, 0.0f, 0.0f));
        game.pad.magnetHeld.push_back(MagnetHold{ball, offset});
        return ball;
    }
    Brick* AddBrick(const Vector3& position, int type = kPlain)
    {
        Matrix4 transform;
        transform.SetIdentity();
        transform.m[12] = position.x;
        transform.m[13] = position.y;
        transform.m[14] = position.z;
        Brick* brick = Brick::Create(&game.description, transform, type, "", 0);
        brick->local = transform;
        game.bricks.push_back(brick);
        return brick;
    }
    // A brick far up in the corner keeps the level from ending, and a ball
    // waiting on the pad keeps the frame from taking a life.
    void KeepLevelRunning(bool withWaitingBall = true)
    {
        AddBrick(Vector3(58.0f, 72.0f, 0.0f));
        if (withWaitingBall)
            AddWaitingBall();
    }
    // Catches an item of that power as the pad would.
    void Catch(int powerId)
    {
        DropItem* item = DropItem::Create();
        item->Init(powerId, game.pad.position);
        item->Apply(&game);
        EXPECT_FALSE(item->HasPower());
        DropItem::GiveBack(item);
    }
    // How many notifications were exactly the text.
    int Exactly(const std::string& call) const
    {
        int n = 0;
        for (const std::string& c : listener.calls)
            if (c == call)
                ++n;
        return n;
    }
    // How many notifications began with the text.
    int Calls(const std::string& prefix) const
    {
        int n = 0;
        for (const std::string& call : listener.calls)
            if (call.compare(0, prefix.size(), prefix) == 0)
                ++n;
        return n;
    }

    Game game;
    RecordingListener listener;
};
