#pragma once
#include "core/Vector3.h"
#include "game/EntityPools.h"
#include "view/visuals/VisualTable.h"

#include <memory>
#include <vector>

class Brick;
class ModelRef;
class RenderList;
class SceneNode;

// Draws one brick with the theme's model for its remaining hit points:
// flying in at a level start, spinning and shrinking while it dies, with an
// extra node (the acid model) on a dying brick, and its collision outline
// for the editor.
class BrickVisual {
public:
    using Table = VisualTable<BrickVisual, BRICK_POOL_SIZE>;
    static constexpr float kStartZ = -600.0f;

    // Enters the brick-visual table at the id. An id with no pool brick
    // gives a visual that draws nothing.
    explicit BrickVisual(int brickId);
    virtual ~BrickVisual();
    BrickVisual(const BrickVisual&) = delete;
    BrickVisual& operator=(const BrickVisual&) = delete;

    // Debug outline: a point at the centre of a round brick, else for every
    // edge its normal and direction. The frame time is not used.
    virtual void DrawCollision(float frameTime, RenderList& renderList);
    virtual void Update(float dt, RenderList& renderList);
    // The level-start fly-in: factor 0 at z -600, 1 at the brick.
    virtual void DrawAppearing(float dt, RenderList& renderList, float factor);

    // Appends a copy of the model.
    void AddModel(ModelRef& model);
    // Holds the node from now on in place of the one attached before.
    void AttachNode(std::unique_ptr<SceneNode> node);

    // (hit points - 1) modulo the number of models, on the unsigned value,
    // so that more hit points than models cycle and the first model shows
    // the last hit point; -1 without models.
    int ShownIndex() const;
    SceneNode* GetModel(int index) const;
    std::size_t ModelCount() const { return m_models.size(); }
    SceneNode* GetAttachedNode() const { return m_attached.get(); }
    const Vector3& GetDyingTurn() const { return m_dyingTurn; }

private:
    SceneNode* Shown() const { return GetModel(ShownIndex()); }

    int m_brickId;
    Brick* m_brick;
    std::vector<std::unique_ptr<SceneNode>> m_models;
    std::unique_ptr<SceneNode> m_attached;
    Vector3 m_start;
    Vector3 m_dyingTurn;
};
