#pragma once
#include "core/RefCounted.h"
#include "core/RefPtr.h"
#include "core/Sphere.h"
#include "core/String.h"

#include <map>
#include <memory>
#include <vector>

class AnimatedModelInstance;
class AnimationSet;
class Mesh;
struct BoneRecord;

// A skinned mesh with its skeleton and named animation states, read from an
// animation file:
//   ANIMATION_BEGIN MESH <Milkshape file>
//     STATE_BEGIN NAME <name> START_TIME <first, from 1> END_TIME <end> STATE_END ...
//   ANIMATION_END
// Shared and counted by its instances, registered by lower-cased file name
// while it lives. The model holds its animation set and its bone tracks, so
// neither outlives it unless a controller still plays it.
class AnimatedModel : public RefCounted {
public:
    // The live model of that file (letter case ignored; count unchanged),
    // or one newly read; null when the file does not load. Logs nothing.
    static AnimatedModel* Load(const String& fileName);
    // A new instance for the caller, posed in the first state; null when
    // the model does not load.
    static std::unique_ptr<AnimatedModelInstance> CreateInstance(const String& fileName);
    // The live models by lower-cased file name.
    static const std::map<String, AnimatedModel*>& Registry();

    explicit AnimatedModel(const String& fileName);
    ~AnimatedModel() override;

    // Reads the file; false on any fault, and then a set this load created
    // is dropped again, so a failed file leaves nothing registered.
    bool LoadFile();

    // The file name upper-cased; tracks and set are named after it.
    const String& GetName() const { return m_name; }
    const String& GetFileName() const { return m_fileName; }
    const String& GetMeshFile() const { return m_meshFile; }
    const std::vector<std::unique_ptr<BoneRecord>>& GetRootBones() const { return m_roots; }
    AnimationSet* GetAnimationSet() const { return m_set.Get(); }
    const std::vector<std::unique_ptr<Mesh>>& GetMeshes() const { return m_meshes; }
    // Each mesh's sphere in its bind pose, in model space.
    const std::vector<Sphere>& GetMeshSpheres() const { return m_meshSpheres; }
    const Sphere& GetBoundingSphere() const { return m_sphere; }

private:
    bool ReadFile(bool fillSet);
    bool ReadMesh();

    String m_fileName;
    String m_name;
    String m_meshFile;
    std::vector<std::unique_ptr<BoneRecord>> m_roots;
    RefPtr<AnimationSet> m_set;
    std::vector<std::unique_ptr<Mesh>> m_meshes;
    std::vector<Sphere> m_meshSpheres;
    Sphere m_sphere;
};
