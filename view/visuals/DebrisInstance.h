#pragma once
#include "core/Vector3.h"
#include "view/visuals/EffectInstance.h"

#include <memory>

class SceneNode;

// A piece of a brick thrown off by a heavy ball: it flies along its start
// direction, falls, tumbles and shrinks to nothing within a second.
class DebrisInstance : public EffectInstance {
public:
    static constexpr float kGravity = 18.82f;
    static constexpr float kSpeed = 30.0f;

    // Owns the tree; a null tree flies unseen.
    explicit DebrisInstance(std::unique_ptr<SceneNode> model);
    ~DebrisInstance() override;
    DebrisInstance(const DebrisInstance&) = delete;
    DebrisInstance& operator=(const DebrisInstance&) = delete;

    bool Update(float frameTime, RenderList& renderList) override;
    // Three random draws set the tumble: z, then y, then x.
    bool Start(const Vector3& position, const Vector3& direction) override;

    // The unit vector of the x-y offset from `from` to `to`, z 0; (0, 1, 0)
    // when the two points share x and y, where no direction exists.
    static Vector3 DirectionAway(const Vector3& from, const Vector3& to);

    const Vector3& GetPosition() const { return m_position; }
    const Vector3& GetVelocity() const { return m_velocity; }
    const Vector3& GetSpin() const { return m_spin; }
    float GetLife() const { return m_life; }
    SceneNode* GetModel() const { return m_model.get(); }

private:
    std::unique_ptr<SceneNode> m_model;
    float m_life = 1.0f;
    Vector3 m_velocity;
    Vector3 m_position;
    Vector3 m_spin;
};
