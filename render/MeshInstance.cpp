/*
 * Stores the mesh in both the item and its variable bindings, and swaps the counted shader
 * reference.
 */
#include "render/MeshInstance.h"

#include "render/LightRecord.h"
#include "render/OwnerDrawable.h"
#include "render/Shader.h"

MeshInstance::MeshInstance() = default;
MeshInstance::~MeshInstance() = default;

void MeshInstance::SetMesh(Mesh* mesh)
{
    m_mesh = mesh;
    variables.BindMesh(mesh);
}

void MeshInstance::SetShader(Shader* shader)
{
    m_shader.Reset(shader);
}
