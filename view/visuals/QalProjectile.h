#pragma once
#include "core/Vector3.h"
#include "game/EntityPools.h"
#include "view/visuals/VisualTable.h"

#include <memory>

class Projectile;
class RenderList;
class SceneNode;

// Draws one projectile of the pad's weapons. A missile starts at the bay
// that fired it and blends into its real path over 0.3 seconds.
class QalProjectile {
public:
    using Table = VisualTable<QalProjectile, PROJECTILE_POOL_SIZE>;
    static constexpr float kBlendTime = 0.3f;

    // At the projectile from the start. Enters the projectile-visual table
    // at the id and owns the model; without a model it draws nothing.
    QalProjectile(int projectileId, std::unique_ptr<SceneNode> model);
    // A missile, blending from start.
    QalProjectile(int projectileId, std::unique_ptr<SceneNode> model, const Vector3& start);
    virtual ~QalProjectile();
    QalProjectile(const QalProjectile&) = delete;
    QalProjectile& operator=(const QalProjectile&) = delete;

    void Update(float dt, RenderList& renderList);

    SceneNode* GetModel() const { return m_model.get(); }
    float GetBlendTime() const { return m_blendTime; }

private:
    int m_projectileId;
    Projectile* m_projectile;
    Vector3 m_start;
    std::unique_ptr<SceneNode> m_model;
    float m_blendTime = 0.0f;
};
