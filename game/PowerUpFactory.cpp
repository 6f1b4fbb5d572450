/*
 * Turns item names and ids into power objects and decides which random drops appear. GetPowerId
 * maps a name to an id and, for "Random", asks GetDropId, whose odds follow the time kept in
 * TimeSinceDrop. FilterDrop can refuse an id or swap it for one that suits the pad, balls, speed
 * and lives, and GetPowerInstance builds the object from a table indexed by id. The picks share
 * one generator, so adding, removing or reordering a draw changes the results after it.
 */
#include "game/PowerUpFactory.h"

#include "core/Log.h"
#include "core/Random.h"
#include "game/Ball.h"
#include "game/Game.h"
#include "game/Pad.h"
#include "game/PowerUpBalls.h"
#include "game/PowerUpGameEffects.h"
#include "game/PowerUpPad.h"

#include <cmath>
#include <cstring>
#include <memory>

namespace {

// The position of a name is its PowerId, so the order must match the enum; a name inserted in the
// middle would shift the ids of those after it.
const char* const kPowerNames[POWER_NAME_COUNT] = {
    "Random",
    "PadNormalBallSpawner",
    "ExtraLife",
    "BonusElectroPower",
    "BonusScore",
    "SpeedyBalls",
    "SlowmoBalls",
    "InvertControlPowerUp",
    "MultiBallPowerUp",
    "EnlargePad",
    "NormalPad",
    "MiniPad",
    "GunPad",
    "MiniGun",
    "MagnetoPad",
    "GravityPad",
    "NormalBall",
    "FireBall",
    "AcidBall",
    "HeavyBall",
    "NormalBallSpawner",
    "FlameThrower",
    "Barrier",
    "LargeBall",
    "CrazyBall",
    "SmallBall",
    "SlowMotion",
    "OverDrive",
    "Score20000",
    "Score50000",
    "Droid",
    "Random power",
};

// The powers a "Random power" item may carry.
const int kRandomPowers[14] = {1, 8, 9, 11, 12, 13, 14, 15, 21, 22, 24, 26, 27, 30};

int Rand()
{
    return Random::Program().Next();
}

// A new power of that type with the fields the fill sets; the rest keep their
// defaults (0, false).
template <class Power, class Fill>
std::unique_ptr<PowerUp> Made(Fill fill)
{
    auto power = std::make_unique<Power>();
    fill(*power);
    return power;
}

using MakePower = std::unique_ptr<PowerUp> (*)();

// A plain function pointer is enough because the makers capture nothing, and it lets the table be
// a compile-time constant that the assertions below can check.
struct PowerRow {
    PowerId id;
    MakePower make; // null: the id carries no power
};

// The power of every id, in id order.
constexpr PowerRow kPowerRows[] = {
    {POWER_RANDOM_DROP, nullptr},
    {POWER_PAD_BALL_SPAWNER, [] { return Made<BallSpawnerPower>([](auto& p) { p.onPad = true; }); }},
    {POWER_EXTRA_LIFE, [] { return Made<GameEffectPower>([](auto& p) { p.lives = 1; }); }},
    {POWER_BONUS_ELECTRO, [] { return Made<GameEffectPower>([](auto& p) { p.electro = 4000; }); }},
    {POWER_BONUS_SCORE, [] { return Made<GameEffectPower>([](auto& p) { p.score = 10000; }); }},
    {POWER_SPEEDY_BALLS, [] { return Made<GameEffectPower>([](auto& p) { p.speedChange = 20.0f; }); }},
    {POWER_SLOWMO_BALLS, [] { return Made<GameEffectPower>([](auto& p) { p.speedChange = -20.0f; }); }},
    {POWER_INVERT_CONTROL, [] { return Made<InvertControlPower>([](auto&) {}); }},
    {POWER_MULTI_BALL, [] { return Made<MultiBallPower>([](auto&) {}); }},
    {POWER_ENLARGE_PAD, [] { return Made<PadPower>([](auto& p) { p.widthChange = 1.75f; }); }},
    {POWER_NORMAL_PAD, [] { return Made<PadPower>([](auto& p) { p.reset = true; }); }},
    {POWER_MINI_PAD, [] { return Made<PadPower>([](auto& p) { p.widthChange = -1.75f; }); }},
    {POWER_GUN_PAD, [] {
         return Made<PadPower>([](auto& p) {
             p.weapon = PAD_WEAPON_GUN;
             p.ammunition = 3;
             p.fireInterval = 0.3f;
         });
     }},
    {POWER_MINI_GUN, [] {
         return Made<PadPower>([](auto& p) {
             p.weapon = PAD_WEAPON_MINIGUN;
             p.ammunition = 25;
             p.fireInterval = 0.1f;
         });
     }},
    {POWER_MAGNETO_PAD, [] { return Made<PadPower>([](auto& p) { p.magnet = true; }); }},
    {POWER_GRAVITY_PAD, [] { return Made<PadPower>([](auto& p) { p.gravity = true; }); }},
    {POWER_NORMAL_BALL, [] { return Made<NormalBallPower>([](auto&) {}); }},
    {POWER_FIRE_BALL, [] {
         // A fire ball starts as type 1 with damage 10 and carries a follow-up record of type 2
         // with damage 1. The drop filter counts both types as fire.
         return Made<BallTypePower>([](auto& p) {
             p.type = 1;
             p.afterType = 2;
             p.damage = 10;
             p.afterDamage = 1;
             p.bounces = true;
             p.explodes = true;
         });
     }},
    {POWER_ACID_BALL, [] {
         // Type and damage stay the same in the follow-up record, but ApplyToBall clears
         // breaksIndestructible there.
         return Made<BallTypePower>([](auto& p) {
             p.type = 3;
             p.afterType = 3;
             p.damage = 1000;
             p.afterDamage = 1000;
             p.breaksIndestructible = true;
             p.bounces = true;
         });
     }},
    {POWER_HEAVY_BALL, [] {
         // bounces is left at false, so the heavy ball does not bounce under its first record; the
         // follow-up record, type 6 with damage 1, does.
         return Made<BallTypePower>([](auto& p) {
             p.type = 5;
             p.afterType = 6;
             p.damage = 1000;
             p.afterDamage = 1;
         });
     }},
    {POWER_NORMAL_BALL_SPAWNER, [] { return Made<BallSpawnerPower>([](auto& p) { p.onPad = false; }); }},
    {POWER_FLAME_THROWER, [] {
         return Made<PadPower>([](auto& p) {
             p.weapon = PAD_WEAPON_FLAME;
             p.ammunition = 60;
             p.fireInterval = 0.02f;
         });
     }},
    {POWER_BARRIER, [] { return Made<GameEffectPower>([](auto& p) { p.barrier = 1; }); }},
    {POWER_LARGE_BALL, [] { return Made<BallSizePower>([](auto& p) { p.sizeFactor = 1.4f; }); }},
    {POWER_CRAZY_BALL, [] { return Made<GameEffectPower>([](auto& p) { p.crazyTime = 10.0f; }); }},
    {POWER_SMALL_BALL, [] { return Made<BallSizePower>([](auto& p) { p.sizeFactor = -1.4f; }); }},
    {POWER_SLOW_MOTION, [] { return Made<GameEffectPower>([](auto& p) { p.timeScale = 0.25f; }); }},
    {POWER_OVER_DRIVE, [] { return Made<GameEffectPower>([](auto& p) { p.timeScale = 2.0f; }); }},
    {POWER_SCORE_20000, [] { return Made<GameEffectPower>([](auto& p) { p.score = 20000; }); }},
    {POWER_SCORE_50000, [] { return Made<GameEffectPower>([](auto& p) { p.score = 50000; }); }},
    {POWER_DROID, [] { return Made<GameEffectPower>([](auto& p) { p.droidTime = 20.0f; }); }},
};
constexpr int kPowerRowCount = static_cast<int>(sizeof(kPowerRows) / sizeof(kPowerRows[0]));

constexpr bool RowsInIdOrder()
{
    for (int i = 0; i < kPowerRowCount; ++i)
        if (kPowerRows[i].id != i)
            return false;
    return true;
}
// GetPowerInstance indexes the table without comparing ids, so a row out of place would hand out
// the wrong power. This stops the build instead.
static_assert(RowsInIdOrder(), "the power rows are looked up by id");
static_assert(kPowerRowCount == POWER_RANDOM_POWER, "every id below the random pick has a row");

// The balls the ball-type rules look at: in play, magnet-held, waiting.
template <class Test>
bool AnyBall(const Game& game, Test test)
{
    // Stops at the first ball that passes the test. With no balls in the three lists the answer is
    // false, whatever the test.
    for (const Ball* ball : game.balls)
        if (test(ball->type.type))
            return true;
    for (const MagnetHold& hold : game.pad.magnetHeld)
        if (test(hold.ball->type.type))
            return true;
    for (const Ball* ball : game.pad.waiting)
        if (test(ball->type.type))
            return true;
    return false;
}

// One pass of the drop filter. A ball-type drop that does not fit the balls
// falls back to another ball type once; when that does not fit either (which
// happens only with no ball anywhere) there is no drop.
int Filter(const Game& game, int id, bool fellBack)
{
    // Each rule either settles or turns the id into another one; the turns
    // (9 <-> 11, 5 <-> 6, 10 -> 15, 2 -> 5 or 11) settle within a few steps,
    // and the bound only guards against a rule change that would cycle.
    for (int step = 0; step < 16; ++step) {
        // Three items already in the game block a further drop, before a random number is drawn.
        if (game.items.size() >= 3)
            return 0;
        const Pad& pad = game.pad;
        switch (id) {
        case POWER_PAD_BALL_SPAWNER:
        case POWER_MULTI_BALL:
            // These powers add balls, and about one in four of their drops is let through.
            return Rand() % 4 == 0 ? id : 0;
        case POWER_ENLARGE_PAD:
            // A pad at its largest gains nothing from growing, so the drop becomes its opposite;
            // the mini pad rule mirrors this at the smallest width.
            if (pad.halfWidth < PAD_MAX_HALF_WIDTH)
                return id;
            id = POWER_MINI_PAD;
            break;
        case POWER_MINI_PAD:
            if (pad.halfWidth > PAD_MIN_HALF_WIDTH)
                return id;
            id = POWER_ENLARGE_PAD;
            break;
        case POWER_SPEEDY_BALLS:
            if (Rand() % 2 == 0)
                return 0;
            // With a normal speed of 30, balls at 55 are above 50, so the drop turns into a
            // slowdown. That rule tosses its own coin and then keeps the id, as 55 is not below
            // 40. The gap between +20 and +10 keeps the two rules from swapping back and forth.
            if (!(game.GetBallSpeed() > game.level.normalspeed + 20.0f))
                return id;
            id = POWER_SLOWMO_BALLS;
            break;
        case POWER_SLOWMO_BALLS:
            if (Rand() % 2 == 0)
                return 0;
            if (!(game.GetBallSpeed() < game.level.normalspeed + 10.0f))
                return id;
            id = POWER_SPEEDY_BALLS;
            break;
        case POWER_EXTRA_LIFE: {
            // The more lives, the rarer another: 5 in 10 at one life, then 4, 3 and 2 in 10, and 1
            // in 10 from five lives up. With none left it is certain, though the number is still
            // drawn. A refused life becomes another id, which must then pass that id's own rule.
            const int c = Rand() % 10;
            const int lives = game.lives;
            if (lives <= 0)
                return id;
            if (lives == 1) {
                if (c < 5)
                    return id;
                id = POWER_MINI_PAD;
            } else if (lives == 2) {
                if (c < 4)
                    return id;
                id = POWER_MINI_PAD;
            } else if (lives == 3) {
                if (c < 3)
                    return id;
                id = POWER_SPEEDY_BALLS;
            } else if (lives == 4) {
                if (c < 2)
                    return id;
                id = POWER_SPEEDY_BALLS;
            } else {
                if (c < 1)
                    return id;
                id = POWER_SPEEDY_BALLS;
            }
            break;
        }
        case POWER_NORMAL_PAD:
            // A reset is worth dropping only if the pad has something to undo; the width is
            // compared with a tolerance of 0.1. Otherwise gravity is offered, which the pad is
            // then known to lack.
            if (pad.HasMagnet() || pad.hasGravity || pad.weapon != PAD_WEAPON_NONE ||
                std::fabs(pad.halfWidth - PAD_START_HALF_WIDTH) >= 0.1f)
                return id;
            id = POWER_GRAVITY_PAD;
            break;
        case POWER_NORMAL_BALL:
        case POWER_ACID_BALL:
        case POWER_FIRE_BALL:
        case POWER_HEAVY_BALL: {
            // One ball of another kind is enough for the drop to fit, since the power then changes
            // at least that ball.
            bool fits = false;
            if (id == POWER_NORMAL_BALL)
                fits = AnyBall(game, [](int t) { return t != 0; });
            else if (id == POWER_ACID_BALL)
                fits = AnyBall(game, [](int t) { return t != 3 && t != 4; });
            else if (id == POWER_FIRE_BALL)
                fits = AnyBall(game, [](int t) { return t != 1 && t != 2; });
            else
                fits = AnyBall(game, [](int t) { return t != 5 && t != 6; });
            if (fits)
                return id;
            if (fellBack)
                return 0;
            // If all balls are fire, another fire drop becomes a normal ball, which fits. If all
            // are normal, a normal drop becomes acid. The flag makes a second misfit end in no
            // drop.
            return Filter(game, id == POWER_NORMAL_BALL ? POWER_ACID_BALL : POWER_NORMAL_BALL, true);
        }
        default:
            return id;
        }
    }
    return 0;
}

} // namespace

std::unique_ptr<PowerUp> PowerUpFactory::GetPowerInstance(int id)
{
    // Goes one level deep at most, because the random list does not contain this id.
    if (id == POWER_RANDOM_POWER)
        return GetPowerInstance(GetRandomPowerId());
    if (id < 0 || id >= kPowerRowCount) {
        Log::Write("PowerUpFactory::GetPowerInstance : power not found!");
        return nullptr;
    }
    const MakePower make = kPowerRows[id].make;
    return make ? make() : nullptr;
}

int PowerUpFactory::GetRandomPowerId()
{
    // The 14 is the length of kRandomPowers; change both together, or the index leaves the array
    // or misses entries.
    return kRandomPowers[Rand() % 14];
}

int PowerUpFactory::GetDropId()
{
    // A reference to the shared counter, so setting t to zero below restarts the time for the
    // whole program.
    float& t = TimeSinceDrop();
    if (t < 1.0f)
        return 0;

    bool drop = false;
    // Early drops leave the time running, so a burst of random bricks may
    // drop twice in a row; later ones start it again.
    bool restart = true;
    // The odds fall from 1 in 6 to 1 in 9 just before three seconds, then rise step by step to 1
    // in 2 and to a certain drop from ten seconds on. At t = 3.4 the chance is 1 in 8. A miss
    // leaves the time running, so waiting raises the odds.
    if (t < 1.5f) {
        drop = Rand() % 6 == 0;
        restart = false;
    } else if (t < 2.5f) {
        drop = Rand() % 8 == 0;
        restart = false;
    } else if (t < 3.0f) {
        drop = Rand() % 9 == 0;
    } else if (t < 4.0f) {
        drop = Rand() % 8 == 0;
    } else if (t < 5.0f) {
        drop = Rand() % 7 == 0;
    } else if (t < 6.0f) {
        drop = Rand() % 6 == 0;
    } else if (t < 7.0f) {
        drop = Rand() % 5 == 0;
    } else if (t < 8.0f) {
        drop = Rand() % 4 == 0;
    } else if (t < 9.0f) {
        drop = Rand() % 3 == 0;
    } else if (t < 10.0f) {
        drop = Rand() % 2 == 0;
    } else if (t < 11.0f) {
        // This number does not affect the drop, but drawing it moves the shared generator on, so
        // the pick below depends on it.
        Rand();
        drop = true;
    } else {
        drop = true;
    }
    if (!drop)
        return 0;
    if (restart)
        t = 0.0f;
    // The remainder is 0 to 30, so the id is 1 to 31 and 0 stays free to mean no drop.
    return Rand() % 31 + 1;
}

int PowerUpFactory::GetPowerId(const String& name)
{
    // Handled before the search, which would otherwise find "Random" in the table and return 0
    // without trying for a drop.
    if (name.Std() == "Random") {
        const int id = GetDropId();
        // The draw has already been made, and the drop time may have been restarted, so a rejected
        // id uses up that drop.
        if (id == POWER_BONUS_ELECTRO || id == POWER_INVERT_CONTROL)
            return 0;
        return id;
    }
    for (int i = 0; i < POWER_NAME_COUNT; ++i)
        if (name.Std() == kPowerNames[i])
            return i;
    return POWER_NONE;
}

const char* PowerUpFactory::GetPowerName(int id)
{
    if (id < 0 || id >= POWER_NAME_COUNT)
        return "";
    return kPowerNames[id];
}

int PowerUpFactory::FilterDrop(const Game& game, int id)
{
    return Filter(game, id, false);
}

float& PowerUpFactory::TimeSinceDrop()
{
    // Starts at zero, so GetDropId gives nothing until the counter has been moved to at least one
    // second.
    static float timeSinceDrop = 0.0f;
    return timeSinceDrop;
}
