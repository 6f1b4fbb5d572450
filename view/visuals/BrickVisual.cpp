/*
 * Chooses one of the brick's models by its hit points and submits it in place, dying or flying in.
 * Shown gives null without a brick or models, and that one check guards the brick accesses after
 * it in Update and DrawAppearing. Both begin from the brick's own matrix, so a turn that must last
 * over several frames is kept in a member, not in the model.
 */
#include "view/visuals/BrickVisual.h"

#include "core/Log.h"
#include "core/Ray.h"
#include "core/Sphere.h"
#include "game/Brick.h"
#include "game/BrickType.h"
#include "render/RenderList.h"
#include "scene/ModelRef.h"
#include "scene/SceneNode.h"

#include <cstdint>

BrickVisual::BrickVisual(int brickId) : m_brickId(brickId), m_brick(Brick::Get(brickId))
{
    if (!Table::Enter(brickId, this))
        Log::Printf("BrickVisual::BrickVisual : no brick with id %d", brickId);
    if (m_brick) {
        const Vector3 p = m_brick->GetPosition();
        m_start = Vector3(p.x, p.y, kStartZ);
    }
}

BrickVisual::~BrickVisual()
{
    Table::Leave(m_brickId, this);
}

void BrickVisual::AddModel(ModelRef& model)
{
    // A null copy is left out, so later models move down one index and ShownIndex divides by the
    // number really held.
    if (std::unique_ptr<SceneNode> copy = model.GetInstanceCopy())
        m_models.push_back(std::move(copy));
}

void BrickVisual::AttachNode(std::unique_ptr<SceneNode> node)
{
    m_attached = std::move(node);
    m_dyingTurn = Vector3();
}

int BrickVisual::ShownIndex() const
{
    if (m_models.empty() || !m_brick)
        return -1;
    // Example with 3 models: 3 hit points show index 2, and 4 show index 0. With 0 hit points the
    // unsigned value is 4294967295, whose remainder still lies inside the vector, where a signed
    // one would be -1.
    const uint32_t hp = static_cast<uint32_t>(m_brick->hp) - 1u;
    return static_cast<int>(hp % static_cast<uint32_t>(m_models.size()));
}

SceneNode* BrickVisual::GetModel(int index) const
{
    return index >= 0 && index < int(m_models.size()) ? m_models[index].get() : nullptr;
}

void BrickVisual::Update(float dt, RenderList& renderList)
{
    SceneNode* model = Shown();
    if (!model)
        return;
    model->SetMatrix(m_brick->GetMatrix());
    if (m_brick->dying) {
        if (m_attached) {
            m_attached->SetMatrix(m_brick->GetMatrix());
            m_attached->SetScale(m_brick->GetType()->radius * m_brick->deathTimer * 2.0f);
            m_attached->Update(dt);
            renderList.AddPreRender(m_attached.get());
        }
        // The angles add up here because SetMatrix above replaces the model's turn each frame.
        m_dyingTurn += Vector3(dt * 10.0f, dt * 10.0f, dt * 15.0f);
        model->RotateX(m_dyingTurn.x);
        model->RotateY(m_dyingTurn.y);
        model->RotateZ(m_dyingTurn.z);
        // A positive scale: a negative one would mirror the model inside out.
        model->SetScale(m_brick->deathTimer * 2.0f);
    }
    model->Update(dt);
    renderList.AddPreRender(model);
}

void BrickVisual::DrawAppearing(float dt, RenderList& renderList, float factor)
{
    SceneNode* model = Shown();
    if (!model)
        return;
    model->SetMatrix(m_brick->GetMatrix());
    const Vector3 target = m_brick->GetPosition();
    // With a target z of 0, a factor of 0.25 gives z -450.
    model->SetPosition(m_start + (target - m_start) * factor);
    model->Update(dt);
    renderList.AddPreRender(model);
}

void BrickVisual::DrawCollision(float, RenderList& renderList)
{
    if (!m_brick)
        return;
    renderList.SetDebugLines(true);
    renderList.SetDebugPoints(true);
    if (m_brick->GetType()->isRound) {
        renderList.AddDebugPoint(Sphere(m_brick->centre, m_brick->radius));
    } else {
        for (const CollisionLine& edge : m_brick->Outline()) {
            const Vector3 p = edge.point;
            const Vector3 n = edge.Normal();
            renderList.AddDebugLine(Ray(p - n * 5.0f, p + n * 5.0f));
            // The normal turned by a quarter gives the edge's direction: (0, 1) becomes (1, 0).
            renderList.AddDebugLine(Ray(p, p + Vector3(n.y, -n.x, 0.0f)));
        }
    }
    renderList.SetDebugLines(false);
    renderList.SetDebugPoints(false);
}
