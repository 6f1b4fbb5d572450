/*
 * Follows the droid while its time runs, then lets the same model fall from its last place.
 */
#include "view/visuals/DroidVisual.h"

#include "render/RenderList.h"
#include "scene/Hierarchy.h"
#include "scene/SceneNode.h"
#include "view/visuals/Orthonormalise.h"

DroidVisual::DroidVisual() : m_model(LoadHierarchy("data/pad/droid/droid.hi")) {}

DroidVisual::~DroidVisual() = default;

void DroidVisual::Update(float dt, RenderList& renderList, float droidTime, const Vector3& droidPosition)
{
    if (!m_model)
        return;
    if (droidTime > 0.0f) {
        // Clears the turns left over from an earlier fall.
        m_model->GetMatrix().SetIdentity();
        m_model->SetPosition(droidPosition);
        // Refilled on each active frame, so a fall starts with the full 2 s and, at 10 units a
        // second, drops about 20 units.
        m_fallTime = kFallTime;
    } else if (m_fallTime > 0.0f) {
        Vector3 position = m_model->GetPosition();
        position.y -= dt * 10.0f;
        m_model->SetPosition(position);
        m_model->RotateX(dt * 12.0f);
        Orthonormalise(m_model->GetMatrix());
        m_fallTime -= dt;
    } else {
        return;
    }
    m_model->Update(dt);
    renderList.AddPreRender(m_model.get());
}
