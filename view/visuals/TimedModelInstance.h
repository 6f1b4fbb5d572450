#pragma once
#include "view/visuals/EffectInstance.h"

#include <memory>

class SceneNode;

// A model or particle tree shown for a set time at the point an effect was
// started, its +y axis along the start direction.
class TimedModelInstance : public EffectInstance {
public:
    // Owns the tree; a null tree shows nothing for the same time.
    TimedModelInstance(std::unique_ptr<SceneNode> model, float lifetime);
    ~TimedModelInstance() override;
    TimedModelInstance(const TimedModelInstance&) = delete;
    TimedModelInstance& operator=(const TimedModelInstance&) = delete;

    bool Update(float frameTime, RenderList& renderList) override;
    bool Start(const Vector3& position, const Vector3& direction) override;

    SceneNode* GetModel() const { return m_model.get(); }
    float GetTimeLeft() const { return m_timeLeft; }

private:
    std::unique_ptr<SceneNode> m_model;
    float m_lifetime;
    float m_timeLeft = 0.0f;
};
