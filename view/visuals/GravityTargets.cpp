/*
 * Hands out one beam end point per call, either the next ball in turn or a random point. The
 * position in the turn is kept between calls.
 */
#include "view/visuals/GravityTargets.h"

#include "core/Random.h"
#include "game/Ball.h"

#include <iterator>

GravityTargets::GravityTargets(const std::list<Ball*>& ballsInPlay) : m_balls(ballsInPlay) {}

void GravityTargets::Next(Vector3& end, Vector3&) { Next(end); }

void GravityTargets::Next(Vector3& out)
{
    // Only a changed number of balls restarts the turn.
    if (m_balls.size() != m_lastSize) {
        m_lastSize = m_balls.size();
        m_current = 0;
    }
    if (!m_balls.empty() && m_active) {
        if (m_current >= m_balls.size())
            m_current = 0;
        const Ball* ball = *std::next(m_balls.begin(), std::ptrdiff_t(m_current));
        out = *ball->GetPosition() - m_reference;
        m_current = (m_current + 1) % m_balls.size();
        return;
    }
    m_current = 0;
    Random& random = Random::Program();
    // The factor maps 0 to 999 onto 0 to 1. x never comes out as 0 (499 gives about -0.0005), so
    // the vector has a length to normalise.
    const float y = -float(random.Next() % 1000) * 0.001001f;
    const float x = float(random.Next() % 1000) * 0.001001f - 0.5f;
    Vector3 direction(x, y, 0.0f);
    direction.Normalize();
    out = direction * (float(random.Next() % 1000) * 0.001001f + 1.0f);
}
