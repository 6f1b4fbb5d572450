#pragma once
#include "core/Ray.h"
#include "core/Vector3.h"
#include "game/BallContact.h"
#include "game/BallTypeRecord.h"
#include "game/ModelObject.h"

class Brick;

// One ball: a circle of radius `size` moving in the play plane z = 0 at the
// speed the game gives it, bent by forces, curving while the crazy-ball effect
// runs and bouncing off walls, bricks, the pad and the droid. Balls come from
// the ball pool (256). The presentation reads the members directly.
class Ball : public ModelObject<Ball> {
public:
    Ball();
    void Reset() override;

    Vector3* GetPosition() { return &position; }
    Vector3* GetPreviousPosition() { return &previousPosition; }
    Vector3* GetVelocity() { return &velocity; }
    const Vector3* GetPosition() const { return &position; }
    const Vector3* GetPreviousPosition() const { return &previousPosition; }
    const Vector3* GetVelocity() const { return &velocity; }
    float GetRadius() const { return size; }
    float GetRemainingTime() const { return remainingTime; }

    // Both the position and the previous position.
    void SetPosition(const Vector3& p);
    void SetVelocity(const Vector3& v);

    // Starts the ball's part of a frame: it has dt seconds to move.
    void BeginStep(float dt);
    // One movement step over the remaining time, at `speed` plus the force
    // term; crazyTime above 0 curves the path.
    void Update(float speed, Vector3 force, float crazyTime);

    void StartDying(float delay);
    bool IsDead() const;

    // Kept between 0.5 and 1.4.
    void SetSizeFactor(float f);
    void SetSizeTime(float t);

    void TakeAfterType();
    void TakeBaseType();
    // Every member but the pool id and the alive flag.
    void CopyStateFrom(const Ball& other);

    // velocity = v - 2 (v . n) n; remembers n as the last normal.
    void Reflect(const Vector3& n);

    // The responses to a contact: each puts the ball at the contact point and
    // gives it the rest of its step.
    // Walls: side walls make the path steeper after each bounce.
    void BounceOffPlane(const BallContact& contact);
    // False, changing nothing, when the ball passes through the brick.
    bool BounceOffBrick(const Brick* brick, const BallContact& contact);
    // The pad and the droid: the ball leaves along the contact normal.
    void BounceOffPad(const BallContact& contact);

    // Seconds since the ball was launched or taken from the pool.
    float flightTime = 0.0f;
    // Normal of the last reflection; the direction when the velocity is zero.
    Vector3 lastNormal;
    BallTypeRecord type;
    // The record restored at the pad or the droid.
    BallTypeRecord baseType;
    // The record taken after a brick (and, for a heavy ball, a wall).
    BallTypeRecord afterType;
    // Length of the last movement step, and what is left of the frame.
    float moveTime = 0.0f;
    float remainingTime = 0.0f;
    // The last step, from previousPosition to position.
    Ray motion;
    Vector3 position;
    Vector3 previousPosition;
    Vector3 velocity;
    // Size factor and radius in world units.
    float size = 1.0f;
    bool dying = false;
    float dyingTime = 0.0f;
    // Seconds the current size still lasts.
    float sizeTime = 0.0f;

private:
    void TakeContact(const BallContact& contact);
};
