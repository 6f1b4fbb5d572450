/*
 * Moves a thrown piece by a small physics step of its own until its life runs out. Start sets
 * velocity and spin; each Update then ages the piece first and returns false, without drawing,
 * once no life is left. The remaining life doubles as the model's scale.
 */
#include "view/visuals/DebrisInstance.h"

#include "core/Random.h"
#include "render/RenderList.h"
#include "scene/SceneNode.h"
#include "view/visuals/Orthonormalise.h"

#include <cmath>

namespace {

float RandomHalf()
{
    // Remainders from 0 to 999 map to -0.5 up to just under 0.5.
    return static_cast<float>(Random::Program().Next() % 1000) * 0.001001f - 0.5f;
}

} // namespace

DebrisInstance::DebrisInstance(std::unique_ptr<SceneNode> model) : m_model(std::move(model)) {}

DebrisInstance::~DebrisInstance() = default;

Vector3 DebrisInstance::DirectionAway(const Vector3& from, const Vector3& to)
{
    const float dx = to.x - from.x;
    const float dy = to.y - from.y;
    const float length = std::sqrt(dx * dx + dy * dy);
    // The test is negated so that a NaN length also takes the fallback.
    if (!(length > 1e-6f) || !std::isfinite(length))
        return Vector3(0.0f, 1.0f, 0.0f);
    return Vector3(dx / length, dy / length, 0.0f);
}

bool DebrisInstance::Start(const Vector3& position, const Vector3& direction)
{
    m_velocity = direction * kSpeed;
    m_position = position;
    // Separate statements fix the order of the draws, which C++ leaves open for function
    // arguments.
    const float z = RandomHalf();
    const float y = RandomHalf();
    const float x = RandomHalf();
    m_spin = Vector3(x, y, z) * 10.0f;
    return true;
}

bool DebrisInstance::Update(float frameTime, RenderList& renderList)
{
    m_life -= frameTime;
    if (!(m_life > 0.0f))
        return false;
    m_velocity.y -= frameTime * kGravity;
    m_position += m_velocity * frameTime;
    if (m_model) {
        m_model->SetPosition(m_position);
        m_model->SetScale(m_life);
        m_model->RotateX(frameTime * m_spin.x);
        m_model->RotateY(frameTime * m_spin.y);
        m_model->RotateZ(frameTime * m_spin.z);
        Orthonormalise(m_model->GetMatrix());
        m_model->Update(frameTime);
        renderList.AddPreRender(m_model.get());
    }
    return true;
}
