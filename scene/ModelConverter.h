#pragma once
#include "core/String.h"

#include <memory>
#include <vector>

class Mesh;
class MeshConfigCache;
class MilkshapeModel;
struct BoneRecord;

// Turns what the Milkshape reader holds after a load into renderer meshes:
// one mesh per group, corners with equal position, normal and texture
// coordinate merged, v flipped. Static models take each group's mesh
// configuration file ("<group name>.mcfg"); animated models also take a
// bone index per vertex and one bone record and key track per bone.
class ModelConverter {
public:
    // More bones than this fail a hierarchy conversion.
    static constexpr int kMaxBones = 512;
    // The bone index of a vertex that follows no bone.
    static constexpr int kNoBone = 255;

    // Appends the meshes of the groups. False when a triangle names a vertex
    // or normal its group lacks, or a vertex buffer a configuration asks for
    // cannot be built; the meshes made so far stay in `meshes`. With a
    // cache, configurations it already looked up are not read again.
    static bool ConvertMilkshape(const MilkshapeModel& source, std::vector<std::unique_ptr<Mesh>>& meshes,
                                 MeshConfigCache* configs = nullptr);
    // Appends the meshes with their bone indices (from the bone-space
    // positions BuildSkeleton left) and the root bone records of the
    // skeleton; tracks are named after `modelName` and filled only when new.
    // False on a bad triangle index or more than kMaxBones bones.
    static bool ConvertHierarchy(const MilkshapeModel& source, const String& modelName,
                                 std::vector<std::unique_ptr<Mesh>>& meshes,
                                 std::vector<std::unique_ptr<BoneRecord>>& roots);
    // A new mesh with one empty triangle-list group, appended; its index.
    static int AddMesh(std::vector<std::unique_ptr<Mesh>>& meshes);
    // The track name of bone `bone` of a model: the model's name, "bone"
    // and the bone's decimal number, so no two bones of any models share a
    // name even when letter case is ignored.
    static String TrackName(const String& modelName, int bone);
};
