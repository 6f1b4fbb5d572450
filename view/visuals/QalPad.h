#pragma once
#include "core/Vector3.h"
#include "core/XMLSerializable.h"
#include "scene/Attractor.h"
#include "scene/ModelRef.h"
#include "sound/SoundBuffers.h"
#include "view/visuals/GravityTargets.h"

#include <list>
#include <memory>
#include <vector>

class Ball;
class Lightning;
class Pad;
class RenderList;
class SceneNode;

namespace sound {
class BufferSource;
}

// Draws the player's pad as a small soft body: two side parts that follow
// the ends of the game's pad, a centre part hung between them on springs and
// a chain of bounce parts along the surface that dips where a ball bounced.
// It adds the bays of the current weapon, the beams between the parts, the
// gravity beam reaching for the balls, the loop sounds of the gravity beam
// and the flame thrower, and the balls the pad holds. Its parts and sounds
// come from "data/pad/QalPad.xml".
class QalPad : public XMLSerializable {
public:
    static constexpr int kBounceNodes = 30;
    static constexpr float kStep = 0.001f;
    static constexpr float kStartHalfWidth = 4.0f;
    // How fast the shown half width follows the pad's, per second.
    static constexpr float kGrowthRate = 4.0f;
    static constexpr float kBounceSpacing = 1.75f;
    // The longest frame the soft body is stepped through: it settles well
    // within it, so a longer frame (a stall, a stop in the debugger) costs
    // no more than this.
    static constexpr float kMaxSteppedTime = 1.0f;

    // On the game's list of balls in play (not owned; it must outlive the
    // pad visual). Loads the file and the three beam descriptions.
    explicit QalPad(const std::list<Ball*>& ballsInPlay);
    ~QalPad() override;
    QalPad(const QalPad&) = delete;
    QalPad& operator=(const QalPad&) = delete;

    // Once per frame.
    void Update(float dt, RenderList& renderList, const Pad& pad);
    // A ball position at a pad bounce; the sides dip under it next frame.
    void AddBouncePoint(const Vector3& point);
    void GetRocketBays(Vector3& left, Vector3& right) const;
    Vector3 GetMinigunBay();
    Vector3 GetFlamethrowerBay();

    // One soft-body step of h seconds.
    void Step(float h, const Pad& pad);
    // Pushes the sides down under the recorded bounce points and lays the
    // bounce chain straight between them; clears the points.
    void ApplyBouncePoints(float span);
    void UpdateBeams(bool magnetHolding);

    // How a frame of dt seconds is stepped: `whole` steps of kStep, then
    // one of `rest` seconds. A frame time that is not a number, infinite or
    // negative counts as 0, as the render list's clocks take it; a longer
    // frame than kMaxSteppedTime is stepped as kMaxSteppedTime.
    struct FrameSteps {
        int whole;
        float rest;
    };
    static FrameSteps StepLengths(float dt);

    float GetShownHalfWidth() const { return m_shownHalfWidth; }
    int GetUsedBounceNodes() const { return m_usedBounceNodes; }
    SceneNode* GetBounceNode(int k) const;
    SceneNode* GetLeftSide() const { return m_leftSide; }
    SceneNode* GetRightSide() const { return m_rightSide; }
    SceneNode* GetCenter() { return m_center.GetInstance(); }
    const Attractor& GetAttractor() const { return m_attractor; }
    const std::vector<Vector3>& GetBouncePoints() const { return m_bouncePoints; }
    bool IsGravitySoundOn() const { return m_gravitySoundOn; }
    const GravityTargets& GetGravityTargets() const { return m_targets; }
    sound::BufferSource* GetGravityLoopSource() const { return m_gravitySource.get(); }
    sound::BufferSource* GetFlameLoopSource() const { return m_flameSource.get(); }
    // Null where the beam file did not load.
    Lightning* GetInternalBeam(int side) const { return m_internal[side & 1]; }
    Lightning* GetMagnetBeam(int side) const { return m_magnet[side & 1]; }
    Lightning* GetGravityBeam() const { return m_gravity; }
    // The two rocket bay copies, drawn only while a missile is ready.
    SceneNode* GetRocketBayNode(int side) const { return m_rocketBays[side & 1].get(); }
    SceneNode* GetMinigunBayNode() { return m_minigunBay.GetInstance(); }
    SceneNode* GetFlamethrowerBayNode() { return m_flamethrowerBay.GetInstance(); }
    SceneNode* GetTeslaNode() { return m_tesla.GetInstance(); }

private:
    void Bind();
    void MakeBeams();
    void DrawHeldBalls(float dt, RenderList& renderList, const Pad& pad);
    void DrawWeaponBays(float dt, RenderList& renderList, const Pad& pad);
    void UpdateLoops(const Pad& pad, float dt, RenderList& renderList);
    static void GiveBackLoop(std::unique_ptr<sound::BufferSource>& source);

    // First, so that it outlives the gravity beam that asks it for end
    // points (the beam hangs on the tesla's tree).
    GravityTargets m_targets;
    ModelRef m_rightSideRef;
    ModelRef m_leftSideRef;
    ModelRef m_center;
    ModelRef m_bounce;
    ModelRef m_rocketBay;
    ModelRef m_minigunBay;
    ModelRef m_flamethrowerBay;
    SoundBuffers m_gravityLoop;
    SoundBuffers m_flameLoop;
    ModelRef m_tesla;

    std::unique_ptr<sound::BufferSource> m_gravitySource;
    std::unique_ptr<sound::BufferSource> m_flameSource;
    std::vector<std::unique_ptr<SceneNode>> m_bounceNodes;
    SceneNode* m_leftSide = nullptr;
    SceneNode* m_rightSide = nullptr;
    std::unique_ptr<SceneNode> m_rocketBays[2];
    Attractor m_attractor;
    Lightning* m_internal[2] = {};
    Lightning* m_magnet[2] = {};
    Lightning* m_gravity = nullptr;
    Vector3 m_padPosition;
    std::vector<Vector3> m_bouncePoints;
    int m_usedBounceNodes = 0;
    bool m_gravitySoundOn = false;
    float m_shownHalfWidth = kStartHalfWidth;
};
