#pragma once

class Camera;
class RenderList;

// Everything that puts items, lights and pre-render objects into a render
// list for a camera: scene nodes, the GUI drawers.
class Renderable {
public:
    virtual ~Renderable() = default;
    virtual void Render(Camera* camera, RenderList* list) = 0;
};
