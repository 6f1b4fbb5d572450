#pragma once
#include "core/String.h"

#include <memory>

class Game;
class PowerUp;

// Power ids. The names are the item names of level files and the presentation.
enum PowerId {
    POWER_RANDOM_DROP = 0,          // "Random": no power, asks for a random drop
    POWER_PAD_BALL_SPAWNER = 1,     // "PadNormalBallSpawner"
    POWER_EXTRA_LIFE = 2,           // "ExtraLife"
    POWER_BONUS_ELECTRO = 3,        // "BonusElectroPower"
    POWER_BONUS_SCORE = 4,          // "BonusScore"
    POWER_SPEEDY_BALLS = 5,         // "SpeedyBalls"
    POWER_SLOWMO_BALLS = 6,         // "SlowmoBalls"
    POWER_INVERT_CONTROL = 7,       // "InvertControlPowerUp"
    POWER_MULTI_BALL = 8,           // "MultiBallPowerUp"
    POWER_ENLARGE_PAD = 9,          // "EnlargePad"
    POWER_NORMAL_PAD = 10,          // "NormalPad"
    POWER_MINI_PAD = 11,            // "MiniPad"
    POWER_GUN_PAD = 12,             // "GunPad"
    POWER_MINI_GUN = 13,            // "MiniGun"
    POWER_MAGNETO_PAD = 14,         // "MagnetoPad"
    POWER_GRAVITY_PAD = 15,         // "GravityPad"
    POWER_NORMAL_BALL = 16,         // "NormalBall"
    POWER_FIRE_BALL = 17,           // "FireBall"
    POWER_ACID_BALL = 18,           // "AcidBall"
    POWER_HEAVY_BALL = 19,          // "HeavyBall"
    POWER_NORMAL_BALL_SPAWNER = 20, // "NormalBallSpawner"
    POWER_FLAME_THROWER = 21,       // "FlameThrower"
    POWER_BARRIER = 22,             // "Barrier"
    POWER_LARGE_BALL = 23,          // "LargeBall"
    POWER_CRAZY_BALL = 24,          // "CrazyBall"
    POWER_SMALL_BALL = 25,          // "SmallBall"
    POWER_SLOW_MOTION = 26,         // "SlowMotion"
    POWER_OVER_DRIVE = 27,          // "OverDrive"
    POWER_SCORE_20000 = 28,         // "Score20000"
    POWER_SCORE_50000 = 29,         // "Score50000"
    POWER_DROID = 30,               // "Droid"
    POWER_RANDOM_POWER = 31,        // "Random power": one of 14 powers
    POWER_NONE = 32,                // an item that carries no power
};
constexpr int POWER_NAME_COUNT = 32;

// Makes power-up objects and picks the random drops. Every random number comes
// from the program-wide generator, in the order the rules give.
class PowerUpFactory {
public:
    // A new power object for ids 1 to 31 (31: a random pick); null for 0, and
    // for any other id with the log line "PowerUpFactory::GetPowerInstance : power not found!".
    static std::unique_ptr<PowerUp> GetPowerInstance(int id);
    // One of the 14 powers a "Random power" item may carry, at index rand() % 14.
    static int GetRandomPowerId();
    // The random drop of a "Random" brick, by the time since the last drop;
    // 0 for none.
    static int GetDropId();
    // "Random": a random drop (never 3 or 7; 0 for none). Otherwise the id of
    // the name compared exactly, or 32 when no name matches.
    static int GetPowerId(const String& name);
    // The item name of the id; empty for ids outside 0 to 31.
    static const char* GetPowerName(int id);

    // Adapts a random drop to the situation of the game (the rules of
    // Game::FilterDrop, which forwards here); 0 means no drop. It always
    // ends: a ball-type drop with no ball anywhere gives 0, and the ball-type
    // rules fall back to another type at most once.
    static int FilterDrop(const Game& game, int id);

    // Seconds since the last random drop: program-wide, advanced by the game
    // every frame and set to 3 by each level load.
    static float& TimeSinceDrop();
};
