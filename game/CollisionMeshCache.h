#pragma once
#include "core/String.h"
#include "game/CollisionMesh.h"
#include "game/CollisionMeshBuilder.h"

#include <map>

// The collision meshes built from model files, by file name (exact, case
// sensitive). A file is read and built once; later users get a copy. A file
// that cannot be loaded is logged once and remembered as failed, so it is not
// read again for every brick.
class CollisionMeshCache {
public:
    // out = a copy of the mesh of that file; false, leaving out as it was,
    // when the file cannot be loaded (now or before).
    bool Get(CollisionMesh& out, const String& modelFile);

    // Fills the builder with every triangle of every mesh of a Milkshape 3D
    // ASCII file, in mesh and triangle order. A triangle with a vertex index
    // outside its mesh is skipped with a log line. False when the file cannot
    // be loaded.
    static bool ReadModel(const String& modelFile, CollisionMeshBuilder& builder);

    bool Holds(const String& modelFile) const { return m_entries.count(modelFile) != 0; }
    void Clear() { m_entries.clear(); }

private:
    struct Entry {
        bool loaded = false;
        CollisionMesh mesh;
    };
    std::map<String, Entry> m_entries;
};
