#pragma once
#include "core/Matrix4.h"
#include "core/Quaternion.h"
#include "core/String.h"
#include "core/Vector3.h"

#include <vector>

// The records of a Milkshape 3D ASCII file, as read.

struct MilkshapeVertex {
    int flags = 0;
    float x = 0.0f, y = 0.0f, z = 0.0f;
    float u = 0.0f, v = 0.0f;
    int bone = -1; // -1: no bone
};

struct MilkshapeTriangle {
    int flags = 0;
    int vertices[3] = {0, 0, 0}; // into the group's own vertex list
    int normals[3] = {0, 0, 0};  // into the group's own normal list
    int smoothingGroup = 0;
};

// One Milkshape group.
struct MilkshapeMesh {
    std::vector<MilkshapeVertex> vertices;
    std::vector<Vector3> normals;
    std::vector<MilkshapeTriangle> triangles;
    String name;
    int material = -1; // -1: no material
    int flags = 0;
};

struct MilkshapeMaterial {
    String name;
    float ambient[4] = {0, 0, 0, 0}; // red, green, blue, alpha
    float diffuse[4] = {0, 0, 0, 0};
    float specular[4] = {0, 0, 0, 0};
    float emissive[4] = {0, 0, 0, 0};
    float shininess = 0.0f;
    float transparency = 0.0f;
    String diffuseTexture; // empty when none
    String alphaTexture;   // empty when none
};

// A position or rotation key: time in frames (from 1), and x, y, z (a
// position, or rotation angles in radians).
struct MilkshapeKey {
    float time = 0.0f;
    float x = 0.0f, y = 0.0f, z = 0.0f;
};

struct MilkshapeFrame {
    Vector3 position;
    Quaternion rotation;
};

struct MilkshapeBone {
    std::vector<MilkshapeKey> positionKeys;
    std::vector<MilkshapeKey> rotationKeys;
    std::vector<MilkshapeFrame> frames; // one per frame, frame j at time j + 1
    int flags = 0;
    Vector3 position;      // bind position relative to the parent
    float rotation[3] = {0, 0, 0}; // bind rotation angles in radians
    Matrix4 local;  // bind transform relative to the parent
    Matrix4 global; // bind transform in model space
    String name;
    String parentName; // empty for a root
};

// Reads Milkshape 3D ASCII files (groups, materials, bones with keys) and,
// for animated models, builds the skeleton. The process shares one instance:
// each user loads its file and reads the result at once.
class MilkshapeModel {
public:
    // Files asking for more records or frames than this are refused.
    static constexpr int kMaxCount = 1 << 20;
    static constexpr float kMaxKeyTime = 100000.0f;
    // The most frames the bones of one model bake together (about 30 MB).
    static constexpr int kMaxBakedFrames = 1 << 20;

    static MilkshapeModel& Shared();

    MilkshapeModel() = default;
    MilkshapeModel(const MilkshapeModel&) = delete;
    MilkshapeModel& operator=(const MilkshapeModel&) = delete;

    // Reads the file. All lists are emptied first, so nothing of an earlier
    // file stays. True when the file was read without error and holds at
    // least one group. A file that cannot be opened gives false without a
    // log line (callers log); a malformed or truncated file, a bad count
    // or an index out of range gives false with a log line (the records read
    // up to the fault stay for inspection). A vertex whose bone index names
    // no bone is read as a vertex without a bone (-1).
    bool Load(const String& fileName);

    // The first bone with exactly this name; -1 for an empty name or none.
    int FindBone(const String& name) const;

    // Bone matrices, baked keys, and every vertex with a bone moved into its
    // bone's space. Nothing when there are no bones. Changes the vertices in
    // place: run it once per load. False, after a log line and with nothing
    // changed, when the bones would bake more than kMaxBakedFrames frames.
    bool BuildSkeleton();
    // Fills the bone's baked frames (1 to the largest key time, truncated).
    void BakeKeys(MilkshapeBone& bone) const;
    // How many frames BakeKeys gives the bone.
    static long long FramesOf(const MilkshapeBone& bone);

    // The keys enclosing time t and t's position between them: the key
    // before t, the key after it and the fraction in [0, 1]. Before the
    // first key it gives the first key, from the last key's time on the last
    // key. False for an empty list.
    static bool FindKeys(const std::vector<MilkshapeKey>& keys, float t, int& i0, int& i1, float& fraction);

    const std::vector<MilkshapeMesh>& Meshes() const { return m_meshes; }
    const std::vector<MilkshapeMaterial>& Materials() const { return m_materials; }
    const std::vector<MilkshapeBone>& Bones() const { return m_bones; }
    std::vector<MilkshapeMesh>& Meshes() { return m_meshes; }
    std::vector<MilkshapeMaterial>& Materials() { return m_materials; }
    std::vector<MilkshapeBone>& Bones() { return m_bones; }

    // Empties all three lists.
    void Clear();

private:
    std::vector<MilkshapeMesh> m_meshes;
    std::vector<MilkshapeMaterial> m_materials;
    std::vector<MilkshapeBone> m_bones;
};
