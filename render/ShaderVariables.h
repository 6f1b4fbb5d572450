#pragma once

class Mesh;

// The binding table of one render item. So far it holds the item's mesh;
// the variable slots the shader commands read come with them.
class ShaderVariables {
public:
    void BindMesh(Mesh* mesh) { m_mesh = mesh; }
    Mesh* GetMesh() const { return m_mesh; }

private:
    Mesh* m_mesh = nullptr;
};
