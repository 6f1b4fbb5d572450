#pragma once
// The headless player of the game tests: keeps the pad under the lowest
// falling ball and places it so that the ball leaves towards a brick that
// still has to go; launches, fires and continues all the time. As a person
// plays, it can instead take the ball anywhere on the pad: each contact at
// the next point of a spread over the pad's width, aiming at nothing, and
// going for a falling item (the weapons the game drops near a level's end
// among them) while the ball is far.
#include "game/Ball.h"
#include "game/Brick.h"
#include "game/BrickType.h"
#include "game/DropItem.h"
#include "game/Game.h"
#include "game/Pad.h"
#include "game/ShippedPlay.h"

#include <algorithm>
#include <cmath>
#include <vector>

inline bool MustBeDestroyed(const Brick& brick)
{
    return !brick.GetType()->isLight && !brick.GetType()->indestructible;
}

class Autopilot {
public:
    static constexpr float kHelpAfter = 20.0f;

    // With `help`, a level that drags on past kHelpAfter seconds gives the
    // pad a mini gun for the bricks tucked away behind indestructible ones.
    explicit Autopilot(bool help) : m_help(help) {}

    // The spread player; `phase` in [0, 1) shifts the sequence of hit points.
    static Autopilot Spread(float phase)
    {
        Autopilot pilot(false);
        pilot.m_spread = true;
        pilot.m_phase = phase;
        return pilot;
    }

    // Where on the pad the ball meets it at the given pad contact, from -1
    // (the left end) to +1: the points of a golden-ratio sequence, which
    // cover the pad evenly however many contacts a level takes.
    float SpreadHitPoint(int padHits) const
    {
        const float u = std::fmod(m_phase + 0.618034f * float(padHits), 1.0f);
        return 1.8f * u - 0.9f;
    }

    void Drive(Game& game, int padHits)
    {
        const float width = game.level.width;
        if (const Ball* lowest = LowestBall(game)) {
            const float r = lowest->GetRadius();
            const float contactY = game.pad.position.y + r;
            const float x = LandingX(game, *lowest);
            float rel = 0.0f;
            if (m_spread) {
                rel = SpreadHitPoint(padHits);
            } else if (const Brick* target = Target(game, padHits, x, contactY, r)) {
                const float k = (target->centre.x - x) / std::max(target->centre.y - contactY, 1.0f);
                rel = std::clamp(std::copysign(std::sqrt(std::fabs(k) / 0.65f), k), -0.9f, 0.9f);
            }
            float padX = x - rel * (r + game.pad.GetHalfWidth() + 1.0f);
            const bool ballFar = lowest->velocity.y >= 0.0f || lowest->position.y - contactY > -lowest->velocity.y;
            if (m_spread && ballFar)
                if (const DropItem* item = ItemAboutToLand(game))
                    padX = item->position.x;
            game.MovePad((padX - game.pad.position.x) / width * game.pad.controlFactor);
        }
        if (m_help && game.levelTime > kHelpAfter && game.pad.ammunition <= 0 && !game.levelEnd)
            game.pad.SetWeapon(25, PAD_WEAPON_MINIGUN, 0.1f);
        game.SetInputFlags(GAME_INPUT_LAUNCH | GAME_INPUT_CONTINUE | GAME_INPUT_FIRE);
    }

private:
    bool m_help;
    bool m_spread = false;
    float m_phase = 0.0f;

    // A brick that has to go, preferring one that no indestructible or light
    // brick hides from the point where the ball leaves the pad; another one
    // after every pad contact, so that no brick holds the ball for ever.
    static const Brick* Target(const Game& game, int padHits, float x, float y, float r)
    {
        std::vector<const Brick*> left, blockers;
        for (const Brick* brick : game.bricks) {
            if (brick->dying)
                continue;
            (MustBeDestroyed(*brick) ? left : blockers).push_back(brick);
        }
        if (left.empty())
            return nullptr;
        const std::size_t first = std::size_t(padHits) % left.size();
        for (std::size_t i = 0; i < left.size(); ++i) {
            const Brick* target = left[(first + i) % left.size()];
            bool clear = true;
            for (const Brick* blocker : blockers)
                clear = clear && Distance(blocker->centre, x, y, target->centre) > blocker->radius + r;
            if (clear)
                return target;
        }
        return left[first];
    }

    // A falling item just above the pad's height.
    static const DropItem* ItemAboutToLand(const Game& game)
    {
        for (const DropItem* item : game.items)
            if (!item->levelEndFlight && item->position.y < game.pad.position.y + 3.0f &&
                item->position.y > game.pad.position.y - 1.0f)
                return item;
        return nullptr;
    }

    // From p to the segment from (x, y) to q, in the play plane.
    static float Distance(const Vector3& p, float x, float y, const Vector3& q)
    {
        const float dx = q.x - x, dy = q.y - y;
        const float length2 = dx * dx + dy * dy;
        float t = length2 > 0.0f ? ((p.x - x) * dx + (p.y - y) * dy) / length2 : 0.0f;
        t = std::clamp(t, 0.0f, 1.0f);
        return std::hypot(p.x - (x + dx * t), p.y - (y + dy * t));
    }
};

