#include "game/CollisionMeshCache.h"

#include "core/Log.h"
#include "core/PathNames.h"

#if __has_include("core/MilkshapeModel.h")
#include "core/MilkshapeModel.h"
#define VORLIX_HAVE_MILKSHAPE 1
#endif

bool CollisionMeshCache::Get(CollisionMesh& out, const String& modelFile)
{
    auto found = m_entries.find(modelFile);
    if (found != m_entries.end()) {
        if (!found->second.loaded)
            return false;
        out = found->second.mesh;
        return true;
    }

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
#ifdef VORLIX_HAVE_MILKSHAPE
    (void)modelFile;
    (void)builder;
    return false;
#else
    (void)modelFile;
    (void)builder;
    return false;
#endif
}
