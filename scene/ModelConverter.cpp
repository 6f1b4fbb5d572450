/*
 * Converts the groups and bones of a loaded Milkshape model into meshes and a tree of bone
 * records. Both conversions add a mesh per group and fill it through AddTriangles, stopping at the
 * first bad index. The static one then applies the configurations in a second pass, once all
 * groups have converted; the animated one builds a record and key track per bone and links
 * children to parents. Results are appended, so the caller's vector may already hold meshes.
 */
#include "scene/ModelConverter.h"

#include "core/MilkshapeModel.h"
#include "core/PathNames.h"
#include "render/ExtensionHandler.h"
#include "render/Mesh.h"
#include "scene/BoneRecord.h"
#include "scene/BoneTrack.h"
#include "scene/MeshConfig.h"
#include "scene/MeshConfigCache.h"

namespace {

// The group's triangles into the mesh's one index group; with `bones`, each
// vertex also takes the bone index of the Milkshape vertex it came from.
bool AddTriangles(const MilkshapeMesh& group, Mesh& mesh, int boneCount, bool withBones)
{
    IndexGroup& triangles = mesh.groups.front();
    // Sized for the worst case, in which no corners merge; the bone indices are trimmed at the
    // end.
    triangles.indices.reserve(group.triangles.size() * 3);
    if (withBones)
        mesh.boneIndices.assign(group.triangles.size() * 3, 0);
    for (const MilkshapeTriangle& t : group.triangles) {
        for (int c = 0; c < 3; ++c) {
            const int v = t.vertices[c], n = t.normals[c];
            // Checked before use, since the indices come from the model. On failure the mesh keeps
            // the triangles added so far.
            if (v < 0 || v >= int(group.vertices.size()) || n < 0 || n >= int(group.normals.size()))
                return false;
            const MilkshapeVertex& mv = group.vertices[size_t(v)];
            // Equal corners get the index of one vertex. The v coordinate is flipped, so 0.25
            // becomes 0.75.
            const uint16_t index =
                mesh.AddVertex(Vector3(mv.x, mv.y, mv.z), group.normals[size_t(n)], Vector2(mv.u, 1.0f - mv.v));
            if (withBones && index < mesh.boneIndices.size()) {
                // A bone the byte cannot name, or none, follows the model.
                const bool named = mv.bone >= 0 && mv.bone < boneCount && mv.bone < ModelConverter::kNoBone;
                // Bone 254 is the highest that fits: in a model of 400 bones, a vertex on bone 300
                // gets 255. When corners merge, the last one sets the bone.
                mesh.boneIndices[index] = uint8_t(named ? mv.bone : ModelConverter::kNoBone);
            }
            triangles.indices.push_back(index);
        }
    }
    // Two triangles sharing an edge have 6 corners but may leave 4 vertices; the bone indices then
    // shrink from 6 to 4 to match the positions.
    if (withBones && mesh.boneIndices.size() > mesh.positions.size())
        mesh.boneIndices.resize(mesh.positions.size());
    return true;
}

// The group's configuration file, when its name may be opened at all: from
// the cache when there is one, else read into `own`.
const MeshConfig* ConfigOf(const MilkshapeMesh& group, MeshConfigCache* cache, std::unique_ptr<MeshConfig>& own)
{
    const String name = group.name + ".mcfg";
    if (!CheckDataPath(name, "ModelConverter::ConvertMilkshape"))
        return nullptr;
    if (cache)
        return cache->Find(name);
    // The caller's pointer keeps the configuration alive, since what is returned is a plain
    // pointer into it.
    own = MeshConfig::Load(name);
    return own.get();
}

} // namespace

int ModelConverter::AddMesh(std::vector<std::unique_ptr<Mesh>>& meshes)
{
    auto mesh = std::make_unique<Mesh>();
    mesh->groups.emplace_back();
    meshes.push_back(std::move(mesh));
    return int(meshes.size()) - 1;
}

// Bone 3 of "knight" gives "knightbone3".
String ModelConverter::TrackName(const String& modelName, int bone)
{
    String number;
    number.Format("%d", bone);
    return modelName + "bone" + number;
}

bool ModelConverter::ConvertMilkshape(const MilkshapeModel& source, std::vector<std::unique_ptr<Mesh>>& meshes,
                                      MeshConfigCache* cache)
{
    // Configuration i belongs to mesh first + i: with two meshes already there, the second group's
    // mesh is number 3.
    const size_t first = meshes.size();
    std::vector<std::unique_ptr<MeshConfig>> own(source.Meshes().size());
    std::vector<const MeshConfig*> configs;
    for (const MilkshapeMesh& group : source.Meshes()) {
        // The size before the push is this group's index, so each group has its own slot to hold a
        // configuration read without a cache.
        configs.push_back(ConfigOf(group, cache, own[configs.size()]));
        Mesh& mesh = *meshes[size_t(AddMesh(meshes))];
        if (!AddTriangles(group, mesh, 0, false))
            return false;
    }
    for (size_t i = 0; i < configs.size(); ++i) {
        const MeshConfig* config = configs[i];
        if (config == nullptr)
            continue;
        Mesh& mesh = *meshes[first + i];
        // Strips come before the vertex buffer and display list, so that both are made after the
        // triangles have been regrouped.
        if (config->computeTriangleStrips)
            mesh.ComputeTriangleStrips();
        // Where vertex buffers are not supported the request is passed over and the conversion
        // goes on; a failed build ends it.
        if (config->createVertexBuffer && rnd::ExtensionHandler::caps.vertexBufferObject &&
            !mesh.ConstructVertexBuffer(true, true, true, false))
            return false;
        if (config->createDisplayList)
            mesh.BuildDisplayList();
    }
    return true;
}

bool ModelConverter::ConvertHierarchy(const MilkshapeModel& source, const String& modelName,
                                      std::vector<std::unique_ptr<Mesh>>& meshes,
                                      std::vector<std::unique_ptr<BoneRecord>>& roots)
{
    const std::vector<MilkshapeBone>& bones = source.Bones();
    // Tested before anything is appended. The limit also keeps bone numbers well within the
    // records' 16-bit fields.
    if (bones.size() > size_t(kMaxBones))
        return false;
    for (const MilkshapeMesh& group : source.Meshes()) {
        Mesh& mesh = *meshes[size_t(AddMesh(meshes))];
        if (!AddTriangles(group, mesh, int(bones.size()), true))
            return false;
    }

    std::vector<std::unique_ptr<BoneRecord>> records(bones.size());
    // Plain pointers to the records, still usable once the loop below has moved their ownership
    // out of `records`.
    std::vector<BoneRecord*> table(bones.size());
    for (size_t i = 0; i < bones.size(); ++i) {
        const MilkshapeBone& bone = bones[i];
        records[i] = std::make_unique<BoneRecord>();
        BoneRecord& record = *records[i];
        table[i] = &record;
        // Keys are added to a new track only; a track already known by that name would otherwise
        // receive them twice.
        if (!BoneTrack::GetOrCreate(TrackName(modelName, int(i)), record))
            for (const MilkshapeFrame& frame : bone.frames)
                record.track->AddKey(BoneKey{frame.position, frame.rotation});
        record.rest = bone.local;
        record.parentIndex = int16_t(source.FindBone(bone.parentName));
        record.index = int16_t(i);
    }
    // With parents -1, 0, 3 and 1, bone 1 goes under bone 0 and bone 3 under bone 1, while bone 2
    // names a later bone and becomes a root.
    for (size_t i = 0; i < records.size(); ++i) {
        const int parent = table[i]->parentIndex;
        // Only an earlier bone can be a parent, so the records form a tree.
        if (parent >= 0 && size_t(parent) < i)
            table[size_t(parent)]->children.push_back(std::move(records[i]));
        else {
            // Cleared so that the index agrees with the record's place as a root.
            table[i]->parentIndex = -1;
            roots.push_back(std::move(records[i]));
        }
    }
    return true;
}
