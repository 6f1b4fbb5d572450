/*
 * Copies the item type's model once at construction and moves it to the item's place each frame,
 * with a rocking turn driven by the visual's own time.
 */
#include "view/visuals/DropVisual.h"

#include "core/Log.h"
#include "game/DropItem.h"
#include "render/RenderList.h"
#include "scene/SceneNode.h"
#include "view/visuals/ItemType.h"
#include "view/visuals/Orthonormalise.h"

#include <cmath>

DropVisual::DropVisual(int dropItemId) : m_dropItemId(dropItemId), m_item(DropItem::Get(dropItemId))
{
    if (!Table::Enter(dropItemId, this))
        Log::Printf("DropVisual::DropVisual : no drop item with id %d", dropItemId);
    if (!m_item)
        return;
    if (ItemType* type = ItemType::Get(m_item->powerId))
        m_model = type->file.GetInstanceCopy();
    else
        Log::Printf("DropVisual::DropVisual : no item type for power id %d", m_item->powerId);
}

DropVisual::~DropVisual()
{
    Table::Leave(m_dropItemId, this);
}

void DropVisual::Update(float dt, RenderList& renderList)
{
    m_time += dt;
    if (!m_model || !m_item)
        return;
    m_model->SetPosition(m_item->position);
    // A turn rate of 3 * cos(4t) adds up to about 0.75 * sin(4t), so the model swings 0.75 either
    // way and repeats about every 1.57 s.
    m_model->RotateX(std::cos(m_time * 4.0f) * dt * 3.0f);
    Orthonormalise(m_model->GetMatrix());
    m_model->Update(dt);
    renderList.AddPreRender(m_model.get());
}
