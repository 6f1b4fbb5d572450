/*
 * Runs the play field one frame at a time and carries out the commands that change it. Update
 * fixes the order: input and timers, then bricks, then balls in passes that give a ball one
 * contact at most, then projectiles, destroyed bricks and drop items. A brick destroyed by a ball
 * moves from bricks to destroyedBricks at once, and is announced as removed and returned to its
 * pool near the end of the frame. Code that adds or takes out bricks has to keep the tally and the
 * grid in step with the list.
 */
#include "game/Game.h"

#include "core/Log.h"
#include "core/Plane.h"
#include "core/Ray.h"
#include "core/Sphere.h"
#include "game/Ball.h"
#include "game/Brick.h"
#include "game/BrickType.h"
#include "game/DropItem.h"
#include "game/Model.h"
#include "game/PowerUpFactory.h"
#include "game/Projectile.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

// Below this many ball-brick tests a frame the plain scan is cheaper than
// building the grid; both give the same contacts.
constexpr std::size_t kBroadPhaseWork = 4096;
// The largest radius a ball's size factor allows.
constexpr float kLargestBallRadius = 1.4f;

template <class T>
bool EraseFirst(std::list<T*>& list, const T* object)
{
    auto it = std::find(list.begin(), list.end(), object);
    if (it == list.end())
        return false;
    list.erase(it);
    return true;
}

const Matrix4& IdentityMatrix()
{
    static const Matrix4 identity = [] {
        Matrix4 m;
        m.SetIdentity();
        return m;
    }();
    return identity;
}

} // namespace

Game::Game(Model* ownerModel) : pad(PAD_START_HALF_WIDTH), owner(ownerModel)
{
    level.groups.resize(BRICK_GROUP_COUNT);
}

// --- The frame ---

void Game::Update(float dt)
{
    // Read before the pause test, or the pause flag could not end a pause.
    TakeInput();
    if (paused || gameOver)
        return;
    AdvanceClocks(dt);
    ChangeGameState(dt);
    RunTimersAndAnimation(dt);
    MoveBricksWithGroups(dt);
    AccelerateBalls(dt);
    RunOutSpeedPower(dt);
    BeginBallSteps(dt);
    if (droidTime > 0.0f)
        droid.Update(dt, balls);
    RunBallPasses(dt);
    UpdateProjectiles(dt);
    // The beam goes once its energy is used up.
    pad.hasGravity = pad.hasGravity && pad.energy > 0.0f;
    FinishDestroyedBricks();
    UpdateDropItems(dt);
}

void Game::TakeInput()
{
    pad.flameFiring = false;
    pad.HandleInput(inputFlags, this);
    gravityPull = (inputFlags & GAME_INPUT_GRAVITY) && !balls.empty() && pad.hasGravity;
    if (inputFlags & GAME_INPUT_PAUSE)
        paused = !paused;
    // Going on is possible only once both lists have run empty; an earlier request is dropped with
    // the flags.
    if (levelEnd && (inputFlags & GAME_INPUT_CONTINUE) && bricks.empty() && balls.empty())
        levelEnd = false;
    inputFlags = 0;
}

void Game::AdvanceClocks(float dt)
{
    levelTime += dt;
    PowerUpFactory::TimeSinceDrop() += dt;
    pad.gravityActive = false;
    pad.Update(dt);
}

void Game::RunTimersAndAnimation(float dt)
{
    // The timers run on plain dt, the animation on scaled time: at a scale of 0.5 a step of 0.02
    // advances the tree by 0.01.
    timeScaleTime -= dt;
    crazyBallTime -= dt;
    droidTime -= dt;
    level.animationTree.Advance(dt * timeScale);
    level.UpdateGroups();
    if (timeScaleTime < 0.0f)
        timeScale = 1.0f;
}

// Steps each brick with its group's transform. One whose Update returns false moves to
// destroyedBricks, and its Leave keeps the tally matched to the list.
void Game::MoveBricksWithGroups(float dt)
{
    destroyedBricks.clear();
    for (auto it = bricks.begin(); it != bricks.end();) {
        Brick* brick = *it;
        if (!useOutlineCache)
            brick->ForgetBounds();
        if (!brick->Update(GroupTransformOf(brick), dt)) {
            destroyedBricks.push_back(brick);
            destructibles.Leave(*brick);
            it = bricks.erase(it);
        } else {
            ++it;
        }
    }
}

void Game::AccelerateBalls(float dt)
{
    if (balls.empty())
        return;
    const float d = dt * level.acceleration;
    // Both speeds grow, so the speed restored after a speed power includes the acceleration gained
    // meanwhile.
    ballSpeed += d;
    normalBallSpeed += d;
    if (ballSpeed > level.maxspeed)
        ballSpeed = level.maxspeed;
}

void Game::RunOutSpeedPower(float dt)
{
    if (!(speedPowerTime > 0.0f))
        return;
    speedPowerTime -= dt;
    if (speedPowerTime < 0.0f) {
        ballSpeed = normalBallSpeed;
        speedPowerTime = 0.0f;
    }
}

void Game::BeginBallSteps(float dt)
{
    // A copy, since the passes erase balls from the list while they work through them.
    movingBalls.assign(balls.begin(), balls.end());
    for (Ball* ball : movingBalls)
        ball->BeginStep(dt);
}

// Repeats BallPass until no ball has time left or GAME_MAX_BALL_PASSES is reached; balls still
// moving then wait for the next frame. Four balls and 1024 bricks make 4096 tests, just enough for
// the grid.
void Game::RunBallPasses(float dt)
{
    // Brick bounds stay fixed during the passes, so one grid serves them
    // all; a brick added meanwhile closes it. It is kept for the next frames,
    // which bring it up to date with the bricks before they use it.
    if (useBroadPhase && movingBalls.size() * bricks.size() >= kBroadPhaseWork) {
        float largest = kLargestBallRadius;
        for (const Ball* ball : movingBalls)
            largest = std::max(largest, ball->GetRadius());
        broadPhase.Update(bricks, largest);
    }
    for (int pass = 0; pass < GAME_MAX_BALL_PASSES && !movingBalls.empty(); ++pass)
        BallPass(movingBalls, dt);
    movingBalls.clear();
    broadPhase.Close();
}

void Game::FinishDestroyedBricks()
{
    // In the order they were destroyed. An explosion only starts further
    // bricks, which finish in a later frame.
    for (std::size_t i = 0; i < destroyedBricks.size(); ++i) {
        Brick* brick = destroyedBricks[i];
        // The brick is already out of the list that Explode walks, so its own explosion does not
        // reach it.
        if (brick->explosionRadius > 0.0f)
            Explode(brick->GetPosition(), brick->explosionRadius, 0.0f);
        if (!brick->dropItem.empty()) {
            int id = PowerUpFactory::GetPowerId(brick->dropItem);
            if (id != 0) {
                // Only a random drop goes through the filter, which may turn it into 0, no drop; a
                // named power falls as it is.
                if (brick->dropItem == "Random")
                    id = FilterDrop(id);
                if (id != 0)
                    SpawnPowerUp(0, id, Vector3(brick->centre.x, brick->centre.y, 0.0f));
            }
        }
        // Whole hundreds count: 250 points add 2 to the score, 99 add nothing. Bricks finished
        // during the level end add neither score nor count.
        if (!levelEnd) {
            // Points from the file may be negative: such a brick scores
            // nothing rather than wrapping round to a huge score.
            if (brick->points > 0)
                score += int(unsigned(brick->points) / 100u);
            counters.Increment(0);
        }
        // Put back so that RemoveBrick finds it and returns it to its pool; the Join evens out the
        // Leave made there.
        bricks.push_back(brick);
        destructibles.Join(*brick);
        RemoveBrick(brick->id);
    }
    destroyedBricks.clear();
}

void Game::UpdateDropItems(float dt)
{
    // Ids are collected first, because RemovePowerUp erases from the list this loop walks.
    finishedItems.clear();
    for (DropItem* item : items)
        if (!item->Update(dt * timeScale, this) || item->position.y < -1.0f)
            finishedItems.push_back(item->id);
    for (int id : finishedItems)
        RemovePowerUp(id);
    finishedItems.clear();
}

// Gives each moving ball one update and one contact. Balls that need another pass are packed to
// the front of moving in their order; kept is at most i, so no unread entry is overwritten. A ball
// that died, fell out, is held or has used up its time is left out.
void Game::BallPass(std::vector<Ball*>& moving, float dt)
{
    std::size_t kept = 0;
    for (std::size_t i = 0; i < moving.size(); ++i) {
        Ball* ball = moving[i];
        if (ball->IsDead()) {
            // Its dying time has run out.
            BallRemoved(ball->id);
            EraseFirst(balls, ball);
            Ball::GiveBack(ball);
            continue;
        }
        ball->Update(difficulty * ballSpeed, GravityBeamForce(*ball, dt) + Vector3(0.0f, level.gravity, 0.0f),
                     crazyBallTime);
        // With radius 1 the centre has to sink below y -2, which puts the whole ball under 0.
        if (ball->position.y + 2.0f * ball->GetRadius() < 0.0f) {
            LoseBall(ball);
            continue;
        }
        BallContact contact;
        bool barrier = false;
        Brick* brick = SearchContact(ball, contact, barrier);
        const bool heldByMagnet = AnswerContact(ball, contact, barrier, brick);
        if (heldByMagnet || !(ball->GetRemainingTime() > 0.0f))
            continue;
        moving[kept++] = ball;
    }
    moving.resize(kept);
}

// The pull towards the pad for one ball in one pass. Beyond the pad's half width it has a fixed
// strength of 300 and costs energy, 12 for a dt of 0.01; within it, the pull is the plain offset
// and free. With a half width of 5, a ball 10 away is pulled with 300, one 3 away with 3.
Vector3 Game::GravityBeamForce(const Ball& ball, float dt)
{
    if (!gravityPull)
        return Vector3(0.0f, 0.0f, 0.0f);
    const Vector3 v = pad.position - ball.position;
    pad.gravityActive = true;
    const float lengthSquared = Vector3::Dot(v, v);
    if (!(lengthSquared > pad.halfWidth * pad.halfWidth))
        return v;
    pad.energy -= dt * 1200.0f;
    return v.Divide(std::sqrt(lengthSquared)) * 300.0f;
}

void Game::LoseBall(Ball* ball)
{
    BallLost(ball->id);
    BallRemoved(ball->id);
    EraseFirst(balls, ball);
    Ball::GiveBack(ball);
    noBallLost = false;
}

// Runs walls, pad or droid, and bricks over one contact record. The droid is tried only when the
// pad has no contact. barrier speaks for the walls alone, so it matters only if kind is still Wall
// at the end.
Brick* Game::SearchContact(Ball* ball, BallContact& contact, bool& barrier)
{
    barrier = CollideWalls(ball, contact);
    if (pad.CollideBall(ball, contact))
        contact.kind = BallContact::Pad;
    else if (droidTime > 0.0f && droid.CollideBall(ball, contact))
        contact.kind = BallContact::Droid;
    return FindContact(ball, contact);
}

// True only when the pad keeps the ball on its magnet, which tells BallPass to drop it from the
// remaining passes.
bool Game::AnswerContact(Ball* ball, const BallContact& contact, bool barrier, Brick* brick)
{
    switch (contact.kind) {
    case BallContact::Wall:
        // The barrier gives up a charge only for a bounce it really makes.
        if (barrier)
            --barrierCount;
        ball->BounceOffPlane(contact);
        BallHitWall(ball->id);
        return false;
    case BallContact::Brick:
        if (brick && contact.time < 1.1f) {
            // The hit's result is kept until after the bounce, so the ball can still bounce off a
            // brick it destroys.
            const bool destroyed = brick->OnHit(this, ball, contact);
            const bool bounced = ball->BounceOffBrick(brick, contact);
            if (destroyed) {
                BallHitBrick(brick->id, ball->id);
                destroyedBricks.push_back(brick);
                // Leaves the list at once, so that no later ball or pass meets it;
                // FinishDestroyedBricks does the rest.
                TakeOutBrick(brick);
            } else if (bounced) {
                BallHitBrick(brick->id, ball->id);
            }
            if (bounced)
                ball->TakeAfterType();
        }
        return false;
    case BallContact::Pad:
        counters.Increment(4);
        if (pad.BounceBall(ball, contact)) {
            EraseFirst(balls, ball);
            return true;
        }
        BallHitPad(ball->id, false);
        return false;
    case BallContact::Droid:
        droid.BounceBall(ball, contact);
        BallHitPad(ball->id, true);
        return false;
    default:
        return false;
    }
}

// The walls in their order; true when the barrier holds the contact at the end.
bool Game::CollideWalls(const Ball* ball, BallContact& contact) const
{
    const float r = ball->GetRadius();
    const Ray& segment = ball->motion;
    bool barrierWon = false;
    auto test = [&](const Vector3& normal, const Vector3& onPlane) {
        // The ball moves away from this wall, as it does just after bouncing off it.
        if (Vector3::Dot(normal, segment.delta) > 0.0f)
            return false;
        Plane plane;
        plane.FromNormalPoint(onPlane, normal);
        float t = 0.0f;
        if (!plane.IntersectRay(segment, t))
            return false;
        // Accepts a hit within the step that beats the record so far. A time of 0 or less counts
        // only when the start is not above the plane, so a ball already in the wall turns back at
        // once.
        if (t > 1.0f || (!(t > 0.0f) && plane.IsAbove(segment.origin)) || !(t < contact.time))
            return false;
        contact.time = t;
        contact.exitTime = t;
        contact.normal = normal;
        contact.exitNormal = normal;
        contact.point = segment.origin + segment.delta * t;
        contact.exitPoint = contact.point;
        contact.kind = BallContact::Wall;
        return true;
    };
    // The planes are moved in by the radius, so the centre can be tested as a point: with radius 1
    // the left wall stands at x 1.5 and the barrier at y 3.5. The barrier comes last, so its own
    // result tells whether it holds the contact.
    test(Vector3(1.0f, 0.0f, 0.0f), Vector3(r + 0.5f, 0.0f, 0.0f));
    test(Vector3(-1.0f, 0.0f, 0.0f), Vector3(level.width - r - 0.5f, 0.0f, 0.0f));
    test(Vector3(0.0f, -1.0f, 0.0f), Vector3(0.0f, level.height - r, 0.0f));
    if (barrierCount > 0)
        barrierWon = test(Vector3(0.0f, 1.0f, 0.0f), Vector3(0.0f, 2.5f + r, 0.0f));
    return barrierWon;
}

// The bricks share one contact record, and each that accepts replaces the one found before, so the
// last to accept is the answer. When Query returns false the whole list is tested instead.
Brick* Game::FindContact(Ball* ball, BallContact& contact)
{
    Brick* found = nullptr;
    auto test = [&](Brick* brick) {
        if (brick->Collide(ball, contact)) {
            contact.kind = BallContact::Brick;
            found = brick;
        }
    };
    if (broadPhase.Query(*ball, candidates)) {
        for (Brick* brick : candidates)
            test(brick);
    } else {
        for (Brick* brick : bricks)
            test(brick);
    }
    return found;
}

bool Game::TakeOutBrick(Brick* brick)
{
    broadPhase.Remove(brick);
    if (!EraseFirst(bricks, brick))
        return false;
    destructibles.Leave(*brick);
    return true;
}

// A group number outside the level's groups, negative ones included, gives the identity.
const Matrix4& Game::GroupTransformOf(const Brick* brick) const
{
    if (brick->group >= 0 && std::size_t(brick->group) < level.groups.size())
        return level.groups[std::size_t(brick->group)].GetMatrix();
    return IdentityMatrix();
}

// Used after the groups were changed outside the normal frame, where no brick Update follows to
// place the bricks.
void Game::PlaceBricksInGroups()
{
    for (Brick* brick : bricks)
        GroupTransformOf(brick).Multiply(brick->GetMatrix(), brick->local);
}

// Here true from Update means finished, the opposite of bricks and drop items. The listeners get
// the id before the object goes back to its pool.
void Game::UpdateProjectiles(float dt)
{
    for (auto it = projectiles.begin(); it != projectiles.end();) {
        Projectile* projectile = *it;
        if (projectile->Update(dt * timeScale, this)) {
            ProjectileRemoved(projectile->id);
            it = projectiles.erase(it);
            Projectile::GiveBack(projectile);
        } else {
            ++it;
        }
    }
}

// --- Commands ---

void Game::MovePad(float dx)
{
    pad.Move(dx * level.width, level.width);
}

void Game::SetInputFlags(int flags)
{
    inputFlags = uint8_t(flags & 0xff);
}

void Game::InitLevel(String levelFile)
{
    (void)levelFile;
}

// The id passed in is ignored; the listeners get the brick's own. When no brick can be created
// nothing is added, yet the result is still true.
bool Game::AddBrick(int brickId, int brickType, Matrix4 transform, String dropItem, int group)
{
    (void)brickId;
    Brick* brick = Brick::Create(&description, transform, brickType, dropItem, group);
    if (!brick)
        return true;
    // Not in the grid: the rest of this frame's passes test every brick.
    broadPhase.Close();
    bricks.push_back(brick);
    destructibles.Join(*brick);
    const int id = brick->id;
    const int addedGroup = brick->group;
    listeners.ToEvery([&](GameListener& l) { l.AddBrick(id, brickType, transform, dropItem, addedGroup); });
    return true;
}

bool Game::MoveBrick(int brickId, Matrix4 transform)
{
    for (Brick* brick : bricks)
        if (brick->id == brickId) {
            brick->SetMatrix(transform);
            return true;
        }
    return false;
}

bool Game::RemoveBrick(int brickId)
{
    // Sent whether or not the brick is found below, unlike in RemovePowerUp.
    listeners.ToEvery([&](GameListener& l) { l.RemoveBrick(brickId); });
    // A live brick is in the list once, so searching from the back finds the
    // same brick; the frame appends each destroyed brick just before removing
    // it, so this finds it at once even on a full field.
    for (auto it = bricks.rbegin(); it != bricks.rend(); ++it)
        if ((*it)->id == brickId) {
            Brick* brick = *it;
            // Grid and tally let go before the object returns to its pool, where it may be handed
            // out again.
            broadPhase.Remove(brick);
            destructibles.Leave(*brick);
            // A reverse iterator's base is the element after it, so the base of the next one is
            // this brick.
            bricks.erase(std::next(it).base());
            Brick::GiveBack(brick);
            return true;
        }
    Log::Write("fdsf");
    return true;
}

bool Game::BallHitBrick(int brickId, int ballId)
{
    return listeners.Forward([&](GameListener& l) { return l.BallHitBrick(brickId, ballId); });
}

bool Game::BallHitWall(int ballId)
{
    return listeners.Forward([&](GameListener& l) { return l.BallHitWall(ballId); });
}

bool Game::BallHitPad(int ballId, bool byDroid)
{
    return listeners.Forward([&](GameListener& l) { return l.BallHitPad(ballId, byDroid); });
}

bool Game::BallCreated(int ballId)
{
    return listeners.Forward([&](GameListener& l) { return l.BallCreated(ballId); });
}

bool Game::BallRemoved(int ballId)
{
    return listeners.Forward([&](GameListener& l) { return l.BallRemoved(ballId); });
}

// Reaches the bricks whose position lies in the sphere, light ones excepted. With a hitDelay of 0
// the first argument of StartExplosion grows with the distance: 10 away at a time scale of 1 gives
// 0.2.
bool Game::Explode(Vector3 center, float radius, float hitDelay)
{
    const Sphere sphere(center, radius);
    for (Brick* brick : bricks) {
        const Vector3 position = brick->GetPosition();
        if (!sphere.Contains(position) || brick->GetType()->isLight)
            continue;
        if (hitDelay == 0.0f)
            brick->StartExplosion((center - position).Length() * timeScale * 0.02f, 0.0f);
        else
            brick->Hit(hitDelay);
    }
    return listeners.Forward([&](GameListener& l) { return l.Explode(center, radius, hitDelay); });
}

bool Game::Fire(int projectileId, int weaponType, Vector3 position)
{
    (void)projectileId;
    Projectile* projectile = Projectile::Fire(position, weaponType);
    if (!projectile)
        return true;
    projectiles.push_back(projectile);
    const int id = projectile->id;
    return listeners.Forward([&](GameListener& l) { return l.Fire(id, weaponType, position); });
}

bool Game::ProjectileRemoved(int projectileId)
{
    return listeners.Forward([&](GameListener& l) { return l.ProjectileRemoved(projectileId); });
}

bool Game::ItemCaught(int powerId)
{
    counters.Increment(2);
    return listeners.Forward([&](GameListener& l) { return l.ItemCaught(powerId); });
}

bool Game::BallLost(int ballId)
{
    return listeners.Forward([&](GameListener& l) { return l.BallLost(ballId); });
}

// An exhausted pool drops nothing and still returns true. The listeners get powerId as requested,
// so a random pick reaches them unresolved.
bool Game::SpawnPowerUp(int itemId, int powerId, Vector3 position)
{
    (void)itemId;
    DropItem* item = DropItem::Create();
    if (!item)
        return true;
    item->Init(powerId, position);
    items.push_back(item);
    if (levelEnd)
        item->StartLevelEndFlight(1.5f);
    const int id = item->id;
    listeners.ToEvery([&](GameListener& l) { l.SpawnPowerUp(id, powerId, position); });
    return true;
}

bool Game::RemovePowerUp(int itemId)
{
    for (auto it = items.begin(); it != items.end(); ++it)
        if ((*it)->id == itemId) {
            DropItem* item = *it;
            listeners.ToEvery([&](GameListener& l) { l.RemovePowerUp(itemId); });
            items.erase(it);
            DropItem::GiveBack(item);
            break;
        }
    return true;
}

void Game::SetAnimationTime(float time)
{
    level.SetAnimationTime(time);
    PlaceBricksInGroups();
}

void Game::AdvanceAnimation(float dt)
{
    level.animationTree.Advance(dt);
    level.UpdateGroups();
    PlaceBricksInGroups();
}

void Game::ResetBrickTransforms()
{
    for (Brick* brick : bricks) {
        brick->Update(IdentityMatrix(), 0.0f);
        brick->SetMatrix(brick->initial);
        brick->local.SetIdentity();
        // The zero step left the bounds at the identity: take them from the
        // placement, so that the next frame sees no jump from the origin (a
        // ball hitting the brick then would take that jump as the brick's
        // speed).
        brick->UpdateBounds();
        brick->previousCentre = brick->centre;
        brick->displacement = Vector3();
        brick->velocity = Vector3();
    }
}

void Game::ResetGroupTransforms()
{
    // Has to come first, because it sets each local to the identity and the last loop then writes
    // initial there. With the groups at the identity, that keeps the bricks at their first
    // placement.
    ResetBrickTransforms();
    for (BrickGroup& group : level.groups)
        group.GetMatrix().SetIdentity();
    // Every brick belongs to one of the groups.
    for (Brick* brick : bricks)
        brick->local = brick->initial;
}

bool Game::SetTexts(std::vector<LevelText>& texts)
{
    level.texts = texts;
    return false;
}

void Game::SaveLevel(String fileName)
{
    levelSaved = level.Save(fileName, this);
    // The editor's save: the designer is told when the disk refused it.
    if (owner)
        owner->NoteSave(fileName, levelSaved);
}

uint8_t Game::AttachListener(GameListener* listener)
{
    return listeners.Attach(listener, level.levelFile);
}

bool Game::DetachListener(GameListener* listener)
{
    return listeners.Detach(listener);
}

// --- Queries and setters ---

void Game::SetBallSpeed(float speed, float duration)
{
    // Anything slower than 10 is raised to 10. normalBallSpeed is left alone, as RunOutSpeedPower
    // goes back to it; with a duration of 0 or less that return does not happen.
    ballSpeed = speed < 10.0f ? 10.0f : speed;
    speedPowerTime = duration;
}

float Game::GetCrazyBallTime() const
{
    return crazyBallTime < 0.0f ? 0.0f : crazyBallTime;
}

// Sets rather than adds: 8 left and 5 given makes 5, and 12 is cut to 10.
void Game::SetCrazyBallTime(float t)
{
    crazyBallTime = t > 10.0f ? 10.0f : t;
}

// A scale of 0 or less is ignored, timer included. RunTimersAndAnimation counts the 20 seconds
// down in unscaled time and then returns to 1.
void Game::SetTimeScale(float scale)
{
    if (scale > 0.0f) {
        timeScale = scale;
        timeScaleTime = 20.0f;
    }
}

float Game::GetDroidTime() const
{
    return droidTime > 0.0f ? droidTime : 0.0f;
}

void Game::SetDroidTime(float t)
{
    droidTime = t > 20.0f ? 20.0f : t;
}

// Looks through the balls in play, then those on the magnet, which AnswerContact took off the
// list, then the waiting ones. The first size other than 1 wins.
float Game::GetBallSize() const
{
    for (const Ball* ball : balls)
        if (ball->size != 1.0f)
            return ball->size;
    for (const MagnetHold& hold : pad.magnetHeld)
        if (hold.ball->size != 1.0f)
            return hold.ball->size;
    for (const Ball* ball : pad.waiting)
        if (ball->size != 1.0f)
            return ball->size;
    return 1.0f;
}

// Searched on its own, so the time may come from another ball than the size GetBallSize returns.
float Game::GetBallSizeTimeLeft() const
{
    for (const Ball* ball : balls)
        if (ball->sizeTime > 0.0f)
            return ball->sizeTime;
    for (const MagnetHold& hold : pad.magnetHeld)
        if (hold.ball->sizeTime > 0.0f)
            return hold.ball->sizeTime;
    for (const Ball* ball : pad.waiting)
        if (ball->sizeTime > 0.0f)
            return ball->sizeTime;
    return 0.0f;
}

int Game::FilterDrop(int id) const
{
    return PowerUpFactory::FilterDrop(*this, id);
}
