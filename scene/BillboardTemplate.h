#pragma once
#include "core/NamedResource.h"
#include "core/ResourceRegistry.h"
#include "core/Vector3.h"
#include "render/ColorRGBA.h"
#include "render/Mesh.h"
#include "render/MeshInstance.h"

#include <cstdint>

class Camera;
class RenderList;
class Tokenizer;

// The shared look of billboards, read from a billboard file
// ("BILLBOARD_BEGIN" ... "BILLBOARD_END"): shader, half size, offset and
// alignment. All billboards of one template are batched into its one mesh
// and one render item, rebuilt once per render-list execution. Counted;
// cached by upper-cased file name in a registry that holds no reference.
class BillboardTemplate : public NamedResource {
public:
    // More quads would pass the 16-bit vertex indices; they are left out.
    static constexpr uint32_t kMaxQuads = Mesh::kMaxVertices / 4;

    // The cached template of that name (any letter case), or one read from
    // the file; null when it cannot be read, is malformed or names a shader
    // that does not load (nothing is logged) or that is refused as a data
    // path (logged). The caller counts what it keeps.
    static BillboardTemplate* Load(const String& fileName);
    static ResourceRegistry<BillboardTemplate>& Manager();

    BillboardTemplate();
    ~BillboardTemplate() override;

    // Starts the frame's quads when this is the template's first billboard
    // drawn in the frame, appends one quad for a billboard at `position`
    // with its colour and effective scale, and submits the item once per
    // frame. Nothing is submitted without a shader.
    void AddQuad(Camera* camera, RenderList* list, const Vector3& position, const ColorRGBA& colour, float scale);

    float Width() const { return m_width; }
    float Height() const { return m_height; }
    float OffsetX() const { return m_offsetX; }
    float OffsetY() const { return m_offsetY; }
    bool IsAligned() const { return m_aligned; }
    Shader* GetShader() const { return m_item.GetShader(); }
    const Mesh& GetMesh() const { return m_mesh; }
    const MeshInstance& Item() const { return m_item; }

private:
    bool Read(Tokenizer& tokens);
    void BeginFrame(Camera* camera);

    int32_t m_lastSubmitted = 0;
    int32_t m_lastReset = 0;
    bool m_everSubmitted = false;
    bool m_everReset = false;
    Mesh m_mesh;
    MeshInstance m_item;
    float m_width = 1.0f;
    float m_height = 1.0f;
    float m_offsetX = 0.0f;
    float m_offsetY = 0.0f;
    Vector3 m_up;
    Vector3 m_right;
    bool m_aligned = true;
    // The vertices are in world space.
    Matrix4 m_identity;
};
