#pragma once
#include "core/Vector3.h"
#include "game/BallContact.h"
#include "game/CollisionLine.h"

#include <list>
#include <vector>

class Ball;
class DropItem;
class Game;

// The pad's half width is always kept in this band; a new game starts at 4.
constexpr float PAD_MIN_HALF_WIDTH = 2.25f;
constexpr float PAD_MAX_HALF_WIDTH = 5.75f;
constexpr float PAD_START_HALF_WIDTH = 4.0f;
// At most this many new balls wait on the pad to be launched.
constexpr int PAD_MAX_WAITING_BALLS = 5;

// Weapons the pad carries, one at a time; they are also the projectile kinds.
enum PadWeapon { PAD_WEAPON_NONE = 0, PAD_WEAPON_GUN = 1, PAD_WEAPON_MINIGUN = 2, PAD_WEAPON_FLAME = 3 };

// Input bits the pad reacts to (the game's input flags).
constexpr int PAD_INPUT_LAUNCH = 0x01;
constexpr int PAD_INPUT_FIRE = 0x10;

// A ball held by the magnet and where it sits relative to the pad.
struct MagnetHold {
    Ball* ball = nullptr;
    Vector3 offset;
};

// The player's paddle at the bottom of the field. It moves under the player's
// input, deflects balls by where they hit it, holds new balls until they are
// launched, catches balls with its magnet, carries one weapon (fired through
// the game's Fire), pulls balls with its gravity beam and catches drop items.
// Its collision shape is a fixed convex outline around its position. The
// presentation reads the members directly.
class Pad {
public:
    explicit Pad(float halfWidth = PAD_START_HALF_WIDTH);
    // Gives the balls on the pad back to the ball pool.
    ~Pad();
    Pad(const Pad&) = delete;
    Pad& operator=(const Pad&) = delete;

    // Back to a new pad's shape and arms; the waiting and magnet-held balls go
    // back to the ball pool without any event (the caller empties the field).
    void Reset();
    // As Reset, but the balls on the pad stay where they are: used by the
    // normal-pad power, which must not take a waiting ball off the field.
    void ResetKeepingBalls();

    // Once per frame: velocity history, inverted control, magnet and reload.
    void Update(float dt);
    // Moves by dx (times the control factor), kept inside the field.
    void Move(float dx, float fieldWidth);
    // Launch (bit 1) and fire (bit 0x10, held).
    void HandleInput(int flags, Game* game);

    // Places the ball on the pad; false, adding nothing, when 5 already wait.
    bool AttachBall(Ball* ball);
    // The first waiting ball (not in the level-end phase) and every
    // magnet-held ball go into play.
    void Launch(Game* game);
    // One shot when the weapon is reloaded and has ammunition.
    void FireWeapon(Game* game);

    // The contact test of a falling ball against the outline. A contact
    // replaces whatever the record held.
    bool CollideBall(Ball* ball, BallContact& contact) const;
    // Deflects the ball by where it hit, or lets the magnet catch it; true
    // when the magnet now holds the ball (it then leaves the balls in play).
    bool BounceBall(Ball* ball, const BallContact& contact);

    // The item is strictly below the pad and within half width + 5 of it.
    bool CatchTest(const DropItem& item) const;

    // Clamped to 2.25..5.75; the outline takes the new width at once.
    void SetWidth(float halfWidth);
    float GetHalfWidth() const { return halfWidth; }
    // The same weapon adds ammunition; another one replaces weapon and
    // ammunition. Ready to fire at once.
    void SetWeapon(int ammunition, int weapon, float interval);
    // The gravity beam with its energy; taking it removes any weapon.
    void StartGravity(float beamEnergy);
    // Removes the gravity beam and its energy.
    void StopGravity();

    void StartMagnet();
    bool HasMagnet() const;
    // The magnet catches balls while it runs and fire is not held.
    bool IsMagnetHolding() const;
    void InvertControl();
    float GetReloadTimeLeft() const;

    // Balls are waiting or held by the magnet.
    bool HoldsBalls() const { return !waiting.empty() || !magnetHeld.empty(); }

    // (2 offset / length - 1, 0, 0): -1 at the left end of the length, +1 at the right.
    static Vector3 OffsetToDirection(float offset, float length);
    // out = position + dir * halfWidth, at height above the pad's y.
    void GetLaunchPoint(const Vector3& dir, Vector3& out, float height) const;
    // (dir.x, 1, dir.z) at length 20.
    static Vector3 LaunchVelocity(const Vector3& dir);
    void LaunchFrom(float offset, float length, Vector3& point, Vector3& velocity, float height) const;

    // Rebuilds the 8-line outline around the position.
    void BuildLines();

    std::list<MagnetHold> magnetHeld;
    bool hasGravity = false;
    std::list<Ball*> waiting;
    // The beam pulled a ball in this frame; the flame thrower fired in this
    // frame. Both for the presentation, cleared by the game every frame.
    bool gravityActive = false;
    bool flameFiring = false;
    // What is left of the gravity beam.
    float energy = 0.0f;
    std::vector<CollisionLine> lines;
    float magnetTime = 0.0f;
    // The horizontal velocity of the last 7 frames, and the next slot.
    float velocityHistory[7] = {};
    int historyIndex = 0;
    float invertTime = 0.0f;
    // 1, or -1 while the control is inverted.
    float controlFactor = 1.0f;
    Vector3 position;
    Vector3 previousPosition;
    // Per second.
    Vector3 velocity;
    float halfWidth = PAD_START_HALF_WIDTH;
    float lastDt = 0.0f;
    int weapon = PAD_WEAPON_NONE;
    float timeSinceShot = 0.0f;
    float fireInterval = 0.0f;
    bool fireHeld = false;
    int ammunition = 0;

private:
    void GiveBackBalls();
    void ResetArms();
};
