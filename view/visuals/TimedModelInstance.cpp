/*
 * Counts a lifetime down from each start and queues its tree for drawing until the time runs out.
 */
#include "view/visuals/TimedModelInstance.h"

#include "render/RenderList.h"
#include "scene/SceneNode.h"

#include <cmath>

TimedModelInstance::TimedModelInstance(std::unique_ptr<SceneNode> model, float lifetime)
    : m_model(std::move(model)), m_lifetime(lifetime)
{
}

TimedModelInstance::~TimedModelInstance() = default;

bool TimedModelInstance::Start(const Vector3& position, const Vector3& direction)
{
    m_timeLeft = m_lifetime;
    if (m_model) {
        m_model->GetMatrix().SetIdentity();
        // Direction (1, 0) gives an angle of 90 degrees, and the turn by -90 brings +y onto +x.
        m_model->RotateZ(-std::atan2(direction.x, direction.y));
        m_model->SetPosition(position);
    }
    return true;
}

bool TimedModelInstance::Update(float frameTime, RenderList& renderList)
{
    m_timeLeft -= frameTime;
    // Written as a negation so that a time that is not a number also ends the effect.
    if (!(m_timeLeft > 0.0f))
        return false;
    if (m_model) {
        m_model->Update(frameTime);
        renderList.AddPreRender(m_model.get());
    }
    return true;
}
