#pragma once
#include "core/RefCounted.h"
#include "core/Sphere.h"
#include "core/String.h"

#include <map>
#include <memory>
#include <vector>

class Mesh;

// A static Milkshape model converted into renderer meshes, shared and
// counted, and cached by lower-cased file name while anything holds it.
// While any model lives, the mesh configuration files looked up for their
// groups are remembered, so each is read once however many models name it.
class MeshModel : public RefCounted {
public:
    // The live model of that file (count unchanged), or one newly read;
    // null after logging when the file cannot be read or converted.
    static MeshModel* Load(const String& fileName);
    // The live models by lower-cased file name.
    static const std::map<String, MeshModel*>& Registry();

    explicit MeshModel(const String& fileName);
    ~MeshModel() override;

    bool CreateModel();
    void ComputeBoundingSphere();

    const std::vector<std::unique_ptr<Mesh>>& GetMeshes() const { return m_meshes; }
    const String& GetFileName() const { return m_fileName; }
    const Sphere& GetBoundingSphere() const { return m_sphere; }

private:
    std::vector<std::unique_ptr<Mesh>> m_meshes;
    String m_fileName;
    Sphere m_sphere;
};
