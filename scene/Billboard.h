#pragma once
#include "core/RefPtr.h"
#include "render/ColorRGBA.h"
#include "scene/SceneNode.h"

#include <memory>

class BillboardTemplate;

// A scene node showing one camera-facing (or upright) quad of its template
// at its world position; its sphere is centred on the node with radius
// sqrt(width^2 + height^2).
class Billboard : public SceneNode {
public:
    // A new billboard for the caller, white, on the template of that file;
    // null when the template cannot be loaded.
    static std::unique_ptr<Billboard> Create(const String& fileName);

    // Counts the template.
    explicit Billboard(BillboardTemplate* billboardTemplate);
    // The same template (counted again), the source's colour; no children
    // or controllers.
    Billboard(const Billboard& other);
    ~Billboard() override;

    void AddController(StateAnimController* controller) override;
    void Accept(NodeVisitor* visitor) override;
    void Draw(Camera* camera, RenderList* list) override;

    const ColorRGBA& GetColor() const { return m_colour; }
    void SetColor(const ColorRGBA& colour) { m_colour = colour; }
    BillboardTemplate* GetTemplate() const { return m_template.Get(); }

private:
    RefPtr<BillboardTemplate> m_template;
    ColorRGBA m_colour{255, 255, 255, 255};
};
