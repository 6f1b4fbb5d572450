/*
 * Enters the visual in its table under the projectile id, then moves the model after the
 * projectile's current position on each update and queues it for drawing. The projectile pointer
 * is looked up once, at construction, and kept.
 */
#include "view/visuals/QalProjectile.h"

#include "core/Log.h"
#include "game/Projectile.h"
#include "render/RenderList.h"
#include "scene/SceneNode.h"
#include "view/visuals/Orthonormalise.h"

QalProjectile::QalProjectile(int projectileId, std::unique_ptr<SceneNode> model)
    : m_projectileId(projectileId), m_projectile(Projectile::Get(projectileId)), m_model(std::move(model))
{
    if (!Table::Enter(projectileId, this))
        Log::Printf("QalProjectile::QalProjectile : no projectile with id %d", projectileId);
    if (!m_model)
        Log::Write("QalProjectile::QalProjectile m_pModel was not created...");
    if (m_projectile)
        m_start = m_projectile->position;
}

QalProjectile::QalProjectile(int projectileId, std::unique_ptr<SceneNode> model, const Vector3& start)
    : QalProjectile(projectileId, std::move(model))
{
    m_start = start;
    m_blendTime = kBlendTime;
}

QalProjectile::~QalProjectile()
{
    Table::Leave(m_projectileId, this);
}

void QalProjectile::Update(float dt, RenderList& renderList)
{
    m_blendTime -= dt;
    if (!m_model || !m_projectile)
        return;
    const Vector3 target = m_projectile->position;
    // With 0.15 seconds left the factor is 1 - 0.5, so the model stands halfway between m_start
    // and the projectile's present position, not a fixed end point.
    if (m_blendTime > 0.0f)
        m_model->SetPosition(m_start + (target - m_start) * (1.0f - m_blendTime * 3.3333333f));
    else
        m_model->SetPosition(target);
    m_model->RotateX(dt * 2.0f);
    // Small turns added up frame after frame gather rounding error that would skew the model.
    Orthonormalise(m_model->GetMatrix());
    m_model->Update(dt);
    renderList.AddPreRender(m_model.get());
}
