/*
 * Moves the paddle, decides what a ball touching it does, and holds, launches and fires for the
 * player. Update stores the frame time that Move later divides by to get the velocity. Whatever
 * changes position or halfWidth rebuilds the outline, since CollideBall tests balls against those
 * stored lines and BounceBall then acts on the contact found. A ball on the pad sits in waiting or
 * magnetHeld until Launch passes it to the game's balls or GiveBackBalls returns it to the pool.
 */
#include "game/Pad.h"

#include "game/Ball.h"
#include "game/FallingBallContact.h"
#include "game/DropItem.h"
#include "game/Game.h"

#include <cmath>

namespace {

float ClampHalfWidth(float halfWidth)
{
    if (halfWidth > PAD_MAX_HALF_WIDTH)
        return PAD_MAX_HALF_WIDTH;
    if (halfWidth < PAD_MIN_HALF_WIDTH)
        return PAD_MIN_HALF_WIDTH;
    return halfWidth;
}

// The deflection normal of a pad-like paddle: straight up at the centre, up to
// about 33 degrees from the vertical at rel = +-1.
Vector3 DeflectionNormal(float rel)
{
    if (rel > 1.0f)
        rel = 1.0f;
    if (rel < -1.0f)
        rel = -1.0f;
    // Squaring keeps the middle of the pad nearly flat, and the sign is put back by hand: rel 0.5
    // gives k 0.1625, about 9 degrees, while rel 1 gives 0.65.
    const float k = rel < 0.0f ? -0.65f * rel * rel : 0.65f * rel * rel;
    Vector3 n(k, 1.0f, 0.0f);
    n.Normalize();
    return n;
}

} // namespace

Pad::Pad(float startHalfWidth)
{
    position = Vector3(15.0f, 7.0f, 0.0f);
    previousPosition = position;
    halfWidth = ClampHalfWidth(startHalfWidth);
    // The outline follows the position; build it now so that a pad that has
    // not moved yet still stops balls.
    BuildLines();
}

Pad::~Pad()
{
    GiveBackBalls();
}

void Pad::GiveBackBalls()
{
    for (Ball* ball : waiting)
        Ball::GiveBack(ball);
    // The lists must not keep these pointers, because the pool can hand the same objects out again
    // as other balls.
    waiting.clear();
    for (const MagnetHold& hold : magnetHeld)
        Ball::GiveBack(hold.ball);
    magnetHeld.clear();
}

void Pad::ResetArms()
{
    invertTime = 0.0f;
    controlFactor = 1.0f;
    halfWidth = PAD_START_HALF_WIDTH;
    hasGravity = false;
    energy = 0.0f;
    weapon = PAD_WEAPON_NONE;
    ammunition = 0;
    magnetTime = 0.0f;
    // The outline follows the width at once, not only at the next move: a
    // pad that is not moved would otherwise stop balls at its old ends.
    BuildLines();
}

void Pad::Reset()
{
    ResetArms();
    GiveBackBalls();
}

void Pad::ResetKeepingBalls()
{
    ResetArms();
}

void Pad::Update(float dt)
{
    lastDt = dt;
    velocityHistory[historyIndex] = velocity.x;
    // A ring of seven slots: after slot 6 comes slot 0, so the index names the oldest entry, the
    // next to be overwritten.
    historyIndex = (historyIndex + 1) % 7;
    invertTime -= dt;
    if (invertTime < 0.0f)
        controlFactor = 1.0f;
    magnetTime -= dt;
    timeSinceShot += dt;
}

void Pad::Move(float dx, float fieldWidth)
{
    previousPosition = position;
    float x = position.x + dx * controlFactor;
    halfWidth = ClampHalfWidth(halfWidth);
    // The centre stays 3.5 plus the half width from either edge: at half width 4 it ranges from
    // 7.5 to fieldWidth - 7.5. The velocity below comes from this limited x, so a pad pushed
    // against the edge has none.
    if (x < halfWidth + 3.5f)
        x = halfWidth + 3.5f;
    else if (x > fieldWidth - halfWidth - 3.5f)
        x = fieldWidth - halfWidth - 3.5f;
    position.x = x;
    // Before the first update there is no frame time to divide by.
    velocity = lastDt > 0.0f ? (position - previousPosition) * (1.0f / lastDt) : Vector3();
    // Runs after the position is final, so held balls follow without lag. Waiting balls are not
    // moved here; Launch places them.
    for (MagnetHold& hold : magnetHeld)
        hold.ball->SetPosition(position + hold.offset);
    BuildLines();
}

// Each line is a point and a direction with the outside of the pad on its right: the top runs
// towards -x, so its outer side is up. A new or changed line must keep that sense.
void Pad::BuildLines()
{
    const float x = position.x;
    const float y = position.y;
    const float z = position.z;
    const float w = halfWidth;
    lines.resize(8);
    auto set = [&](int i, float px, float py, float dx, float dy) {
        lines[i].point = Vector3(px, py, z);
        lines[i].direction = Vector3(dx, dy, 0.0f);
    };
    set(0, x, y, -1.0f, 0.0f);                                 // top
    set(1, x, y - 4.0f, 1.0f, 0.0f);                           // bottom
    set(2, x - w - 1.85f, y - 0.35f, -0.9826f, -0.1859f);      // left upper bevel
    set(3, x - w - 2.97f, y - 1.78f, -0.617f, -0.7873f);       // left lower bevel
    set(4, x - w - 3.0f, y - 0.01f, 0.0f, -1.0f);              // left side
    set(5, x + w + 1.85f, y - 0.35f, -0.9826f, 0.1859f);       // right upper bevel
    set(6, x + w + 2.97f, y - 1.78f, -0.617f, 0.7873f);        // right lower bevel
    set(7, x + w + 3.0f, y - 0.01f, 0.0f, 1.0f);               // right side
}

void Pad::HandleInput(int flags, Game* game)
{
    // Launching comes before firing, so when both bits are set and the last ball leaves here, the
    // weapon can fire in the same call.
    if ((flags & PAD_INPUT_LAUNCH) && !game->levelEnd && HoldsBalls())
        Launch(game);
    if (flags & PAD_INPUT_FIRE) {
        fireHeld = true;
        if (ammunition > 0 && !HoldsBalls() && !game->levelEnd)
            FireWeapon(game);
    } else {
        fireHeld = false;
    }
}

bool Pad::AttachBall(Ball* ball)
{
    // The ball is moved before the limit is tested, so a refused one has moved too and remains the
    // caller's to deal with.
    ball->SetPosition(position);
    if (int(waiting.size()) >= PAD_MAX_WAITING_BALLS)
        return false;
    waiting.push_back(ball);
    return true;
}

void Pad::Launch(Game* game)
{
    if (!waiting.empty() && !game->levelEnd) {
        Ball* ball = waiting.front();
        Vector3 point;
        Vector3 launchVelocity;
        // The pad's place in the field sets the direction: at x 25 in a field 100 wide it is -0.5,
        // so the ball starts half a half width left of centre and flies up and to the left.
        LaunchFrom(position.x, game->level.width, point, launchVelocity, ball->GetRadius());
        ball->SetPosition(point);
        ball->SetVelocity(launchVelocity);
        ball->flightTime = 0.0f;
        game->balls.push_back(ball);
        waiting.pop_front();
    }
    for (const MagnetHold& hold : magnetHeld) {
        // Not limited to 1: a ball held at offset 6.97 on a pad of half width 4 gets 1.74 and
        // leaves about 60 degrees from the vertical.
        const Vector3 dir(hold.offset.x / halfWidth, 0.0f, 0.0f);
        hold.ball->SetVelocity(LaunchVelocity(dir));
        game->balls.push_back(hold.ball);
    }
    magnetHeld.clear();
}

void Pad::FireWeapon(Game* game)
{
    if (timeSinceShot > fireInterval && ammunition > 0 && !game->levelEnd) {
        timeSinceShot = 0.0f;
        if (weapon == PAD_WEAPON_GUN) {
            game->Fire(0, PAD_WEAPON_GUN, position + Vector3(halfWidth, 0.0f, 1.0f));
            game->Fire(0, PAD_WEAPON_GUN, position + Vector3(-halfWidth, 0.0f, 1.0f));
        } else {
            game->Fire(0, weapon, position);
        }
        // One unit per shot, even for the gun, which fires from both ends at once.
        --ammunition;
    }
    // Outside the reload test, so the flag is also set by calls that fall between two shots.
    if (weapon == PAD_WEAPON_FLAME)
        flameFiring = true;
}

bool Pad::CollideBall(Ball* ball, BallContact& contact) const
{
    return CollideFallingBall(lines, *ball, contact);
}

bool Pad::BounceBall(Ball* ball, const BallContact& contact)
{
    ball->position = contact.point;
    if (IsMagnetHolding()) {
        // A ball caught beyond this band, 6.97 at half width 4, is pulled in to its nearer end and
        // lifted to at least the pad's height.
        const float band = halfWidth + 2.97f;
        if (ball->position.x < position.x - band || ball->position.x > position.x + band) {
            ball->position.x = ball->position.x < position.x ? position.x - band : position.x + band;
            if (ball->position.y < position.y)
                ball->position.y = position.y;
        }
        MagnetHold hold;
        hold.ball = ball;
        hold.offset = ball->position - position;
        ball->SetVelocity(Vector3(0.0f, 0.0f, 0.0f));
        magnetHeld.push_back(hold);
        ball->TakeBaseType();
        return true;
    }
    const float r = ball->GetRadius();
    BallContact exit;
    // The contact's own normal is not used; the distance from the centre decides. With radius 1
    // and half width 4 the divisor is 6, so a hit 3 to the right gives 0.5.
    exit.normal = DeflectionNormal((ball->position.x - position.x) / (r + halfWidth + 1.0f));
    exit.point = ball->position;
    exit.time = contact.time;
    ball->BounceOffPad(exit);
    return false;
}

bool Pad::CatchTest(const DropItem& item) const
{
    return item.position.y < position.y && std::fabs(item.position.x - position.x) < halfWidth + 5.0f;
}

void Pad::SetWidth(float newHalfWidth)
{
    halfWidth = ClampHalfWidth(newHalfWidth);
    BuildLines();
}

void Pad::SetWeapon(int newAmmunition, int newWeapon, float interval)
{
    if (newWeapon == weapon) {
        ammunition += newAmmunition;
    } else {
        weapon = newWeapon;
        ammunition = newAmmunition;
    }
    fireInterval = interval;
    timeSinceShot = interval;
}

void Pad::StartGravity(float beamEnergy)
{
    SetWeapon(0, PAD_WEAPON_NONE, 0.0f);
    energy = beamEnergy;
    hasGravity = true;
}

void Pad::StopGravity()
{
    hasGravity = false;
    energy = 0.0f;
}

void Pad::StartMagnet()
{
    // Sets the time instead of adding to it: a second magnet with 12 left gives 20, not 32.
    magnetTime = 20.0f;
}

bool Pad::HasMagnet() const
{
    return magnetTime > 0.0f;
}

bool Pad::IsMagnetHolding() const
{
    return magnetTime > 0.0f && !fireHeld;
}

void Pad::InvertControl()
{
    invertTime = 5.0f;
    controlFactor = -1.0f;
}

float Pad::GetReloadTimeLeft() const
{
    // Falls below zero once the weapon is loaded, because timeSinceShot keeps growing.
    return fireInterval - timeSinceShot;
}

Vector3 Pad::OffsetToDirection(float offset, float length)
{
    if (length == 0.0f)
        return Vector3(0.0f, 0.0f, 0.0f);
    return Vector3(2.0f * offset / length - 1.0f, 0.0f, 0.0f);
}

void Pad::GetLaunchPoint(const Vector3& dir, Vector3& out, float height) const
{
    out = position + dir * halfWidth;
    out.y = position.y + height;
}

Vector3 Pad::LaunchVelocity(const Vector3& dir)
{
    // With y fixed at 1 the vector is never zero and the ball always goes upwards; dir.x 1 gives
    // 45 degrees.
    Vector3 v(dir.x, 1.0f, dir.z);
    v.Normalize();
    return v * 20.0f;
}

void Pad::LaunchFrom(float offset, float length, Vector3& point, Vector3& launchVelocity, float height) const
{
    const Vector3 dir = OffsetToDirection(offset, length);
    GetLaunchPoint(dir, point, height);
    launchVelocity = LaunchVelocity(dir);
}
