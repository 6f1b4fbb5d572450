#pragma once
#include "core/Matrix4.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

class Mesh;
class MeshInstance;
class Shader;
struct LightRecord;

// The runs of entity items whose shader merges them: each run's meshes are
// brought into world space and joined into as few meshes as 16-bit indices
// allow, each with a vertex buffer where the driver has them, so that a run
// of many items costs the driver a few draws instead of one per item. Only
// items with the same lights are joined, and a joined mesh carries them, so
// that commands reading an item's lights see its own. Items that stood
// still since the last frame stay joined until one of them moves, changes
// its mesh, its lights, goes or comes; the items that moved are joined anew
// every frame. A join writes over the meshes and vertex buffers the same
// items had from the last one wherever they are large enough, so that a
// group of bricks moving along its animation, or losing a brick, costs no
// mesh and no buffer a frame. An item whose mesh cannot be joined
// (primitives other than triangles and triangle strips, indices past its
// arrays, no vertices) is handed back to be drawn on its own. One per
// render queue.
class MergedRuns {
public:
    MergedRuns();
    ~MergedRuns();
    MergedRuns(const MergedRuns&) = delete;
    MergedRuns& operator=(const MergedRuns&) = delete;

    // The items to draw in place of the run's `count` items (all of one
    // variant): joined items, which carry no world matrix, the lights of
    // their items and the first item's key, then the items that could not
    // be joined. Valid until the next Prepare or EndFrame.
    const std::vector<MeshInstance*>& Prepare(const Shader* variant, MeshInstance* const* items, std::size_t count);
    // Ends one execution of the queue: forgets the runs that no Prepare
    // asked for in the last kIdleLimit of them (a list may execute more than
    // once a frame, some times without the run).
    void EndFrame();
    static constexpr int kIdleLimit = 8;
    // Forgets every run and frees its meshes and vertex buffers (before the
    // renderer ends).
    void Clear();

    // How often the still items of all runs were joined anew, and the
    // meshes the runs hold at the moment.
    std::size_t StillJoins() const { return m_stillJoins; }
    std::size_t JoinedMeshes() const;

    // Whether one item's mesh can be joined at all.
    static bool CanJoin(const MeshInstance& item);

private:
    struct Entry {
        const MeshInstance* item;
        uint32_t mesh;
        Matrix4 world;
        bool operator==(const Entry& o) const { return item == o.item && mesh == o.mesh && world == o.world; }
    };
    struct Joined {
        std::unique_ptr<Mesh> mesh;
        std::unique_ptr<MeshInstance> item;
    };
    // The items of a run that have one list of lights.
    struct Group {
        std::vector<LightRecord*> lights;
        // The still items, in the order they were joined into `still`.
        std::vector<Entry> stillEntries;
        std::vector<Joined> still;
        std::vector<Joined> moving;
        // This Prepare's items.
        std::vector<Entry> frameStill;
        std::vector<const MeshInstance*> frameMoving;
        bool used = false;
    };
    struct Run {
        const Shader* variant = nullptr;
        // Every joinable item of the run as the last frame had it.
        std::vector<Entry> last;
        std::vector<std::unique_ptr<Group>> groups;
        int idle = 0;
    };

    Run& RunOf(const Shader* variant);
    // Whether the entry stood in the last frame just as it stands now.
    bool StoodStill(const Run& run, std::size_t index, const Entry& entry);
    // The run's group for these lights, made when it has none.
    Group& GroupOf(Run& run, const std::vector<LightRecord*>& lights);
    // The steps of Prepare, in its order.
    // Marks the run asked for and empties the lists this Prepare fills.
    void BeginPrepare(Run& run);
    // Puts each joinable item into the group of its lights, among the
    // still or the moving ones, and its entry into m_entries; the others
    // into `alone`.
    void SortIntoGroups(Run& run, MeshInstance* const* items, std::size_t count, std::vector<MeshInstance*>& alone);
    // A group without items this time has nothing to draw.
    static void DropUnusedGroups(Run& run);
    // Joins the group's still items again where they changed, and its
    // moving items.
    void JoinGroup(Group& group);
    // Replaces the contents of `out` by the joined meshes of the items,
    // its meshes and buffers taken again where they are large enough;
    // `keepArrays` keeps the joined arrays beside the buffers for the next
    // join (the moving items'), else they go.
    static void Join(const std::vector<const MeshInstance*>& items, std::vector<Joined>& out, bool keepArrays);
    void HandOut(std::vector<Joined>& joined, const std::vector<LightRecord*>& lights, const MeshInstance& first);

    std::vector<std::unique_ptr<Run>> m_runs;
    std::vector<MeshInstance*> m_drawn;
    // Reused from frame to frame.
    std::vector<Entry> m_entries;
    std::vector<const MeshInstance*> m_still;
    std::unordered_map<const MeshInstance*, std::size_t> m_lastIndex;
    std::size_t m_stillJoins = 0;
};
