#pragma once
#include "core/Vector3.h"
#include "scene/EndPointProvider.h"

#include <cstddef>
#include <list>

class Ball;

// The end points of the gravity beam: while active, each beam reaches the
// next ball in play in turn (relative to the reference point, the pad's
// centre); otherwise, or with no ball in play, a random point 1 to 2 units
// below the reference.
class GravityTargets : public EndPointProvider {
public:
    // The list is the game's, not owned; it must outlive the targets.
    explicit GravityTargets(const std::list<Ball*>& ballsInPlay);

    void SetActive(bool active) { m_active = active; }
    bool IsActive() const { return m_active; }
    void SetReference(const Vector3& point) { m_reference = point; }
    const Vector3& GetReference() const { return m_reference; }

    // The next end point, drawing from the program-wide generator when it
    // is a random one.
    void Next(Vector3& out);
    // The beam's request: only its end point is set.
    void Next(Vector3& end, Vector3& start) override;

private:
    const std::list<Ball*>& m_balls;
    bool m_active = false;
    Vector3 m_reference;
    std::size_t m_lastSize = 0;
    std::size_t m_current = 0;
};
