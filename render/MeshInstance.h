#pragma once
#include "core/Matrix4.h"
#include "core/RefPtr.h"
#include "core/Sphere.h"
#include "core/Vector3.h"
#include "core/Vector4.h"
#include "render/ShaderVariables.h"

#include <cstdint>
#include <vector>

class Mesh;
class OwnerDrawable;
class Shader;
struct LightRecord;

// One drawable item of a render list: a mesh drawn with a counted shader
// under a world matrix, with the lights and variable bindings of the frame.
// The owner writes the shader (through SetShader), the matrix, the sphere,
// the auxiliary values and the owner; the render list writes the key, the
// variant and the lights every frame.
class MeshInstance {
public:
    static constexpr int kAuxValues = 5;

    MeshInstance();
    // Releases the shader it holds.
    ~MeshInstance();
    MeshInstance(const MeshInstance&) = delete;
    MeshInstance& operator=(const MeshInstance&) = delete;

    // Stores the mesh and binds it to the item's variables.
    void SetMesh(Mesh* mesh);
    Mesh* GetMesh() const { return m_mesh; }
    // Takes a reference to the new shader before releasing the old one, so
    // setting the same shader again keeps it alive.
    void SetShader(Shader* shader);
    Shader* GetShader() const { return m_shader.Get(); }

    // Render pass in bits 25 to 31, shader id in 16 to 24, mesh id in 0 to 15.
    uint32_t sortKey = 0;
    // In world space, kept up to date by the owner.
    Sphere sphere;
    std::vector<LightRecord*> lights;
    ShaderVariables variables;
    // The skinned positions and normals, refilled each frame.
    std::vector<Vector3> skinnedPositions;
    std::vector<Vector3> skinnedNormals;
    // Read by the shader commands as AUXVECTOR 0 to 4; a sprite's colour is
    // the first.
    Vector4 aux[kAuxValues];
    // The light variant of the shader chosen for this frame (not counted).
    Shader* variant = nullptr;
    // Not owned.
    const Matrix4* worldMatrix = nullptr;
    // The bone matrices a skinned mesh's vertices follow, by bone index; not
    // owned, null for a mesh without bones. Skinned items hand their bone
    // table to the queue here, typed, rather than through worldMatrix, which
    // stays the owner's own world matrix.
    const std::vector<const Matrix4*>* bones = nullptr;
    OwnerDrawable* owner = nullptr;

private:
    RefPtr<Shader> m_shader;
    Mesh* m_mesh = nullptr;
};
