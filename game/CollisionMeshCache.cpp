/*
 * Serves collision meshes by model file name, reading and building a file once until the cache is
 * cleared. Get looks in the map first; on a miss ReadModel feeds the file's triangles to a
 * CollisionMeshBuilder, whose Build fills the entry that Get then copies out. Failures stay in the
 * map too.
 */
#include "game/CollisionMeshCache.h"

#include "core/Log.h"
#include "core/PathNames.h"

#include "core/MilkshapeModel.h"

bool CollisionMeshCache::Get(CollisionMesh& out, const String& modelFile)
{
    auto found = m_entries.find(modelFile);
    if (found != m_entries.end()) {
        if (!found->second.loaded)
            return false;
        out = found->second.mesh;
        return true;
    }

    // Made before the load with loaded still false, so the early return below leaves the failure
    // on record.
    Entry& entry = m_entries[modelFile];
    CollisionMeshBuilder builder;
    if (!CheckDataPath(modelFile, "CollisionMeshCache::Get") || !ReadModel(modelFile, builder)) {
        Log::Printf("CollisionMeshCache::Get : Could not load collision model '%s'", modelFile.c_str());
        return false;
    }
    builder.Build(entry.mesh);
    entry.loaded = true;
    out = entry.mesh;
    return true;
}

bool CollisionMeshCache::ReadModel(const String& modelFile, CollisionMeshBuilder& builder)
{
    MilkshapeModel& model = MilkshapeModel::Shared();
    if (!model.Load(modelFile))
        return false;
    for (const MilkshapeMesh& mesh : model.Meshes()) {
        const int vertexCount = int(mesh.vertices.size());
        for (const MilkshapeTriangle& triangle : mesh.triangles) {
            Vector3 corners[3];
            bool valid = true;
            for (int i = 0; i < 3; ++i) {
                const int v = triangle.vertices[i];
                // With 3 vertices the indices 0 to 2 pass; a 3 drops this triangle alone, and the
                // file still counts as loaded.
                if (v < 0 || v >= vertexCount) {
                    valid = false;
                    break;
                }
                const MilkshapeVertex& vertex = mesh.vertices[size_t(v)];
                corners[i] = Vector3(vertex.x, vertex.y, vertex.z);
            }
            if (!valid) {
                Log::Printf("CollisionMeshCache::ReadModel : Triangle with a vertex index out of range in '%s'",
                            modelFile.c_str());
                continue;
            }
            builder.AddTriangle(corners[0], corners[1], corners[2]);
        }
    }
    return true;
}
