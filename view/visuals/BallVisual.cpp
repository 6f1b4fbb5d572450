/*
 * Keeps one model copy per ball type and submits the one that fits the ball. Update smooths the
 * size, then syncs the type, then places and spins the model, so a type change shows in the same
 * frame. UpdateOnPad serves a waiting ball and leaves type and spin alone.
 */
#include "view/visuals/BallVisual.h"

#include "core/Log.h"
#include "game/Ball.h"
#include "game/Pad.h"
#include "render/RenderList.h"
#include "scene/RestartVisitor.h"
#include "scene/SceneNode.h"
#include "view/visuals/BallType.h"
#include "view/visuals/Orthonormalise.h"

namespace {

void Restart(SceneNode* model)
{
    if (!model)
        return;
    RestartVisitor restart;
    model->Accept(&restart);
}

} // namespace

BallVisual::BallVisual(int ballId, std::unique_ptr<SceneNode> drunkModel)
    : m_ballId(ballId), m_ball(Ball::Get(ballId)), m_drunkModel(std::move(drunkModel))
{
    if (!Table::Enter(ballId, this))
        Log::Printf("BallVisual::BallVisual : no ball with id %d", ballId);
    if (m_ball) {
        if (BallType::Get(m_ball->type.type))
            m_currentState = m_ball->type.type;
        m_size = m_ball->size;
    }
    BuildStateModels();
}

BallVisual::~BallVisual()
{
    Table::Leave(m_ballId, this);
}

void BallVisual::BuildStateModels()
{
    m_stateModels.clear();
    // Null copies are stored too, so that a position in the vector stays equal to the type index.
    for (int i = 0; i < BallType::kCount; ++i)
        m_stateModels.push_back(BallType::Get(i)->file.GetInstanceCopy());
}

SceneNode* BallVisual::GetStateModel(int index) const
{
    return index >= 0 && index < int(m_stateModels.size()) ? m_stateModels[index].get() : nullptr;
}

void BallVisual::SmoothSize(float dt)
{
    if (!m_ball)
        return;
    const float target = m_ball->size;
    // The step is clamped at the target: from 1.0 towards 1.05 with dt 0.1 the size becomes 1.05,
    // not 1.1, and so does not swing around it.
    if (m_size < target)
        m_size = m_size + dt < target ? m_size + dt : target;
    else if (m_size > target)
        m_size = m_size - dt > target ? m_size - dt : target;
}

void BallVisual::SyncState()
{
    if (!m_ball)
        return;
    const int type = m_ball->type.type;
    if (type == m_currentState || !BallType::Get(type))
        return;
    // Must run before the index changes, since CurrentModel reads it; afterwards it would restart
    // the new model instead of the one being left.
    Restart(CurrentModel());
    m_currentState = type;
}

void BallVisual::Update(float dt, RenderList& renderList, bool crazy)
{
    if (!m_ball)
        return;
    SmoothSize(dt);
    SyncState();
    const float s = m_ball->velocity.LengthSquared();
    const Vector3 p = m_ball->position;
    if (SceneNode* model = CurrentModel()) {
        model->SetPosition(p);
        model->SetScale(m_size);
        // The spin grows with the square of the speed: at speed 30 and dt 0.01, a is 9 and the x
        // turn 0.027.
        const float a = s * dt;
        model->RotateX(a * 0.003f);
        model->RotateY(a * 0.0025f);
        model->RotateZ(a * 0.0012f);
        Orthonormalise(model->GetMatrix());
        model->Update(dt);
        renderList.AddPreRender(model);
    }
    if (!crazy) {
        m_drunkShown = false;
        return;
    }
    if (!m_drunkShown) {
        Restart(m_drunkModel.get());
        m_drunkShown = true;
    }
    if (m_drunkModel) {
        m_drunkModel->SetPosition(p);
        m_drunkModel->Update(dt);
        renderList.AddPreRender(m_drunkModel.get());
    }
}

void BallVisual::UpdateOnPad(float dt, RenderList& renderList, const Pad& pad)
{
    if (!m_ball)
        return;
    SmoothSize(dt);
    SceneNode* model = CurrentModel();
    if (!model)
        return;
    Vector3 point;
    // The place follows from the ball's real size, while the scale below uses the smoothed one.
    pad.GetLaunchPoint(Pad::OffsetToDirection(pad.position.x, 75.0f), point, m_ball->size);
    model->SetPosition(point);
    model->SetScale(m_size);
    model->Update(dt);
    renderList.AddPreRender(model);
}
