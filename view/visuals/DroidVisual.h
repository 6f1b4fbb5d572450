#pragma once
#include "core/Vector3.h"

#include <memory>

class RenderList;
class SceneNode;

// Draws the droid while its time runs; when the time ends it tumbles down
// for two seconds and is gone.
class DroidVisual {
public:
    static constexpr float kFallTime = 2.0f;

    // Loads "data/pad/droid/droid.hi"; without it nothing is drawn.
    DroidVisual();
    virtual ~DroidVisual();
    DroidVisual(const DroidVisual&) = delete;
    DroidVisual& operator=(const DroidVisual&) = delete;

    void Update(float dt, RenderList& renderList, float droidTime, const Vector3& droidPosition);

    SceneNode* GetModel() const { return m_model.get(); }
    float GetFallTime() const { return m_fallTime; }

private:
    std::unique_ptr<SceneNode> m_model;
    float m_fallTime = 0.0f;
};
