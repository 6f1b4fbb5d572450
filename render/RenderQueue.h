#pragma once
#include "core/Matrix4.h"
#include "core/Ray.h"
#include "core/Sphere.h"
#include "render/ColorRGBA.h"
#include "render/MergedRuns.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class MeshInstance;

// Draws the sorted items of a render list: walks them in key order,
// switches the OpenGL state between render passes and draws each run of
// items that share one light variant as a batch. For every command block of
// the variant the set-up list runs once with the run's first item, the
// per-mesh list at each change of mesh, the per-item list for every item and
// the clean-up list once with the first item. The item's own shader type
// picks the drawer: plain, entity (each item under its world matrix) or
// skin (each item's vertices skinned on the processor first). The entity
// drawer draws the runs of a shader that merges its items ("MERGE true")
// from the joined meshes the queue keeps for them.
class RenderQueue {
public:
    // Render passes (key bits 25 to 31).
    enum Pass : uint32_t {
        NoPass = 0,
        Sky = 10,
        Background2D = 20,
        Default = 30,
        TransparentMesh = 40,
        Particle = 50,
        Overlay2D = 60
    };

    RenderQueue() = default;

    // Draws `count` items sorted by key, each carrying its variant. A queue
    // that runs while another one is drawing starts from the outer pass and
    // restores it before returning.
    void Execute(MeshInstance* const* items, std::size_t count);

    // The OpenGL state change from one pass to another (0: no pass);
    // between two 2D passes nothing changes.
    static void SwitchPass(uint32_t from, uint32_t to);

    // Draw the run of items from `start` sharing its variant; each returns
    // the index just after the run.
    std::size_t DrawBatch(MeshInstance* const* items, std::size_t count, std::size_t start);
    std::size_t DrawEntityBatch(MeshInstance* const* items, std::size_t count, std::size_t start);
    std::size_t DrawSkinBatch(MeshInstance* const* items, std::size_t count, std::size_t start);
    // The index after the longest run from `start` whose variant is that of
    // items[start].
    static std::size_t RunEnd(MeshInstance* const* items, std::size_t count, std::size_t start);

    // The bone matrices of a skinned item, indexed by bone index; entries of
    // bones that do not exist are null.
    using BoneTable = std::vector<const Matrix4*>;
    // Refills the item's skinned positions and normals, one per vertex of
    // its mesh, through its bone table. A vertex whose bone index lies
    // outside the table or names a null entry (bone index 255 marks a vertex
    // without a bone), and every vertex of an item without a table, keeps
    // its own position and normal.
    static void SkinVertices(MeshInstance* item, const BoneTable* bones);
    // The bone table the skin drawer uses for an item: the one its owner
    // put in MeshInstance::bones (an animated model's instance gives every
    // byte value an entry), or none for an item without one.
    static const BoneTable* BonesOf(const MeshInstance* item);

    static void DrawDebugSphere(const Sphere& sphere, const ColorRGBA& colour);
    static void DrawDebugLine(const Ray& ray, const ColorRGBA& colour);

    // The process-wide stack of entered passes, shared by all queues.
    static const std::vector<int32_t>& PassStack();

    const MergedRuns& Merged() const { return m_merged; }
    // Frees the joined meshes kept from frame to frame.
    void ReleaseKept() { m_merged.Clear(); }

private:
    MergedRuns m_merged;
};
