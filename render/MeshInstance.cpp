#include "render/MeshInstance.h"

#include "core/RefCounted.h"
#include "render/LightRecord.h"
#include "render/OwnerDrawable.h"
#include "render/Shader.h"

MeshInstance::~MeshInstance()
{
    if (m_shader)
        m_shader->Release();
}

void MeshInstance::SetMesh(Mesh* mesh)
{
    m_mesh = mesh;
    variables.BindMesh(mesh);
}

void MeshInstance::SetShader(Shader* shader)
{
    ReplaceResource(m_shader, shader);
}
