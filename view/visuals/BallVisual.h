#pragma once
#include "game/EntityPools.h"
#include "view/visuals/VisualTable.h"

#include <memory>
#include <vector>

class Ball;
class Pad;
class RenderList;
class SceneNode;

// Draws one ball: the model of its current type, spun by its speed and
// scaled with its size, and the drunk model around it while the crazy-ball
// effect runs.
class BallVisual {
public:
    using Table = VisualTable<BallVisual, BALL_POOL_SIZE>;

    // Enters the ball-visual table at the id and takes the drunk model
    // (owned; may be null). An id with no pool ball gives a visual that
    // draws nothing.
    BallVisual(int ballId, std::unique_ptr<SceneNode> drunkModel);
    virtual ~BallVisual();
    BallVisual(const BallVisual&) = delete;
    BallVisual& operator=(const BallVisual&) = delete;

    // New copies of every ball type's model, in table order.
    void BuildStateModels();
    // The shown size moves towards the ball's size at 1 per second.
    void SmoothSize(float dt);
    // Shows the model of the ball's type, restarting the one it leaves. A
    // type index outside the table keeps the current model.
    void SyncState();
    void Update(float dt, RenderList& renderList, bool crazy);
    // A ball waiting on the pad, at its launch point; not spun.
    void UpdateOnPad(float dt, RenderList& renderList, const Pad& pad);

    int GetBallId() const { return m_ballId; }
    int GetCurrentState() const { return m_currentState; }
    float GetSize() const { return m_size; }
    bool IsDrunkShown() const { return m_drunkShown; }
    SceneNode* GetStateModel(int index) const;
    SceneNode* GetDrunkModel() const { return m_drunkModel.get(); }

private:
    SceneNode* CurrentModel() const { return GetStateModel(m_currentState); }

    int m_ballId;
    Ball* m_ball;
    std::vector<std::unique_ptr<SceneNode>> m_stateModels;
    int m_currentState = 0;
    std::unique_ptr<SceneNode> m_drunkModel;
    float m_size = 1.0f;
    bool m_drunkShown = false;
};
