#pragma once
#include "game/EntityPools.h"
#include "view/visuals/VisualTable.h"

#include <memory>

class DropItem;
class RenderList;
class SceneNode;

// Draws one falling drop item with its item type's model, rocking about x
// as it falls.
class DropVisual {
public:
    using Table = VisualTable<DropVisual, DROP_ITEM_POOL_SIZE>;

    // Enters the drop-visual table at the id and copies the model of the
    // item's power. An id with no pool item, or a power outside the item
    // table, gives a visual that draws nothing.
    explicit DropVisual(int dropItemId);
    virtual ~DropVisual();
    DropVisual(const DropVisual&) = delete;
    DropVisual& operator=(const DropVisual&) = delete;

    void Update(float dt, RenderList& renderList);

    SceneNode* GetModel() const { return m_model.get(); }
    float GetTime() const { return m_time; }

private:
    int m_dropItemId;
    DropItem* m_item;
    std::unique_ptr<SceneNode> m_model;
    float m_time = 0.0f;
};
