/*
 * Moves a ball through its share of a frame and answers its contacts. BeginStep sets the time to
 * spend, Update spends all of it on one straight step, and a bounce puts the ball back at the
 * contact and returns the unused part for another Update. A bounce relies on moveTime from the
 * step in which the contact was found.
 */
#include "game/Ball.h"

#include "core/Matrix3.h"
#include "game/Brick.h"
#include "game/BrickType.h"

#include <cmath>

Ball::Ball()
{
    Reset();
}

void Ball::Reset()
{
    position = Vector3(0.0f, 0.0f, 0.0f);
    previousPosition = Vector3(0.0f, -1.0f, 0.0f);
    velocity = Vector3(0.0f, 10.0f, 0.0f);
    type = BallTypeRecord();
    baseType = BallTypeRecord();
    afterType = BallTypeRecord();
    size = 1.0f;
    flightTime = 0.0f;
    dying = false;
    dyingTime = 0.0f;
    sizeTime = 0.0f;
    motion.Set(previousPosition, position);
}

void Ball::SetPosition(const Vector3& p)
{
    position = p;
    previousPosition = p;
}

void Ball::SetVelocity(const Vector3& v)
{
    velocity = v;
}

void Ball::BeginStep(float dt)
{
    remainingTime = dt;
    moveTime = 0.0f;
}

void Ball::Update(float speed, Vector3 force, float crazyTime)
{
    position.z = 0.0f;
    previousPosition = position;
    flightTime += remainingTime;
    dyingTime -= remainingTime;
    // The size returns to 1 on the first update that begins with no size time left.
    if (sizeTime > 0.0f)
        sizeTime -= remainingTime;
    else
        size = 1.0f;

    // A dying ball stands still while its timers run on.
    if (!dying) {
        velocity.z = 0.0f;
        Vector3 d;
        // Only the direction of the old velocity is kept, so forces bend the path without building
        // up speed from step to step.
        if (velocity.Length() != 0.0f) {
            d = velocity;
            d.Normalize();
        } else {
            d = lastNormal;
            d.z = 0.0f;
        }
        if (crazyTime > 0.0f) {
            // Curves at 1.5 radians per second, changing side every second.
            const long whole = long(crazyTime);
            // At crazyTime 2.7 the whole part 2 is even and gives 0.5; at 1.7 it gives -0.5. A
            // step of 0.02 seconds then turns the path by 0.03 radians either way.
            const float f = (whole % 2 == 0) ? 0.5f : -0.5f;
            Matrix3 turn;
            turn.SetRotationZ(f * remainingTime * 3.0f);
            d.Rotate(turn);
            d.Normalize();
        }
        velocity = d * speed + force * remainingTime;
        position += velocity * remainingTime;
        motion.Set(previousPosition, position);
    }

    moveTime = remainingTime;
    remainingTime = 0.0f;
}

void Ball::StartDying(float delay)
{
    // The first delay stands; later calls cannot extend or shorten it.
    if (dying)
        return;
    dying = true;
    dyingTime = delay;
}

bool Ball::IsDead() const
{
    return dying && !(dyingTime > 0.0f);
}

void Ball::SetSizeFactor(float f)
{
    size = f;
    if (f > 1.4f)
        size = 1.4f;
    else if (f < 0.5f)
        size = 0.5f;
}

void Ball::SetSizeTime(float t)
{
    sizeTime = t;
}

void Ball::TakeAfterType()
{
    type = afterType;
}

void Ball::TakeBaseType()
{
    type = baseType;
}

// A new member has to be added here, or the target keeps its old value.
void Ball::CopyStateFrom(const Ball& other)
{
    flightTime = other.flightTime;
    lastNormal = other.lastNormal;
    type = other.type;
    baseType = other.baseType;
    afterType = other.afterType;
    moveTime = other.moveTime;
    remainingTime = other.remainingTime;
    motion = other.motion;
    position = other.position;
    previousPosition = other.previousPosition;
    velocity = other.velocity;
    size = other.size;
    dying = other.dying;
    dyingTime = other.dyingTime;
    sizeTime = other.sizeTime;
}

void Ball::Reflect(const Vector3& n)
{
    // The normal must have unit length. Velocity (3, -4) on normal (0, 1) gives a dot product of
    // -4 and leaves as (3, 4).
    velocity = velocity - n * (2.0f * Vector3::Dot(velocity, n));
    lastNormal = n;
}

void Ball::TakeContact(const BallContact& contact)
{
    position = contact.point;
    // A contact at 0.25 of a 0.02 second step gives back 0.015 seconds.
    remainingTime = moveTime * (1.0f - contact.time);
}

void Ball::BounceOffPlane(const BallContact& contact)
{
    Reflect(contact.normal);
    if (contact.normal.y == 0.0f) {
        // A side wall: a tenth of the horizontal speed turns vertical, so the
        // ball cannot bounce between the side walls for ever.
        const float e = 0.1f * std::fabs(velocity.x);
        // After reflection (10, 2) becomes (9, 3). The changed length does not last, as the next
        // Update sets the speed again.
        velocity.y = (velocity.y < 0.0f) ? velocity.y - e : velocity.y + e;
        velocity.x = (velocity.x < 0.0f) ? velocity.x + e : velocity.x - e;
    }
    TakeContact(contact);
    if (type.type == 5)
        TakeAfterType();
}

bool Ball::BounceOffBrick(const Brick* brick, const BallContact& contact)
{
    if (!brick)
        return false;
    if (!type.bounces && !brick->GetType()->indestructible)
        return false;
    // Reflect in the brick's frame, so a moving brick carries the ball along.
    velocity -= brick->velocity;
    // A ball at (0, 5) meeting a brick at (0, -2) has relative velocity (0, 7); normal (0, -1)
    // turns it to (0, -7), and the ball leaves at (0, -9).
    Reflect(contact.normal);
    velocity += brick->velocity;
    TakeContact(contact);
    return true;
}

void Ball::BounceOffPad(const BallContact& contact)
{
    Reflect(contact.normal);
    // The reflected direction is replaced; what stays from Reflect is the length and lastNormal.
    velocity = contact.normal * velocity.Length();
    TakeContact(contact);
    TakeBaseType();
}
