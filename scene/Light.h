#pragma once
#include "render/LightRecord.h"
#include "scene/SceneNode.h"

#include <memory>

// A scene node carrying one light: whenever it is rendered (and on) it
// submits its record, placed at the node's world position, to the render
// list, which hands each item its nearest lights.
class Light : public SceneNode {
public:
    // The steps of the range search are capped: a zero or tiny attenuation
    // gets this many steps of 0.001 (a range of 100) instead of an endless
    // or needlessly long search.
    static constexpr int kMaxRangeSteps = 100000;

    // Reads a light file ("LIGHT_BEGIN" ... "LIGHT_END") into a new light
    // for the caller; null when the file cannot be read or is malformed
    // (nothing is logged).
    static std::unique_ptr<Light> Load(const String& fileName);

    // Directional, black, on, attenuation 0.1 (range 14.143), spot exponent
    // 0 and cutoff 180.
    Light();
    // The record copied, its owner matrix pointing at the copy's own world
    // matrix; no children or controllers.
    Light(const Light& other);

    // Stores the attenuation and derives the range: the first multiple of
    // 0.001 at which 1 / (range^2 a) is 0.05 or less. The node's local
    // sphere becomes the record's sphere.
    void SetAttenuation(float attenuation);

    void Accept(NodeVisitor* visitor) override;
    // Submits the record at the node's world position while the light is on.
    void Draw(Camera* camera, RenderList* list) override;

    LightRecord& Record() { return m_record; }
    const LightRecord& Record() const { return m_record; }
    bool IsOn() const { return m_on; }
    void SetOn(bool on) { m_on = on; }

private:
    LightRecord m_record;
    bool m_on = true;
};
