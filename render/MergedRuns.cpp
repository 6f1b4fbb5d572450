/*
 * Replaces a run of items by joined meshes, working out what changed since the run was last
 * prepared. Prepare drives it: the run is found by its variant, its items are sorted into groups
 * by lights and split into still and moving, the groups are joined, and the results go out through
 * m_drawn. StoodStill reads run.last, so the new entries replace that list after the sorting. A
 * run owns its joined meshes and items; m_drawn, m_entries, m_still and m_lastIndex are scratch
 * shared by all runs. EndFrame ages the runs and drops idle ones.
 */
#include "render/MergedRuns.h"

#include "core/Sphere.h"
#include "render/ExtensionHandler.h"
#include "render/Mesh.h"
#include "render/MeshInstance.h"

#include <algorithm>
#include <functional>

namespace {

// Which per-vertex arrays a mesh hands to its shader: joined meshes hold
// one layout each, so that no vertex lacks what another one has.
struct Layout {
    bool normals = false;
    bool colors = false;
    uint32_t texCoordSets = 0;
    bool operator==(const Layout& o) const
    {
        return normals == o.normals && colors == o.colors && texCoordSets == o.texCoordSets;
    }
};

// An array counts as present when it has one entry per position; a shorter or longer one is
// treated as absent and left out of the join.
Layout LayoutOf(const Mesh& mesh)
{
    const std::size_t n = mesh.positions.size();
    Layout layout;
    layout.normals = mesh.normals.size() == n;
    layout.colors = mesh.colors.size() == n;
    for (int set = 0; set < Mesh::kTexCoordSets; ++set)
        if (mesh.texCoords[set].size() == n)
            layout.texCoordSets |= 1u << set;
    return layout;
}

// The inverse transpose of the matrix's rotation and scale, as OpenGL's
// normal matrix is worked out: the normals it gives, lit under the view's
// normal matrix, are those the item's own matrix would have given. A
// singular matrix (a brick shrunk to nothing) gives zero normals.
Matrix4 NormalMatrixOf(const Matrix4& world)
{
    // The matrix is stored column by column, so row 0, column 3 is m[12].
    const auto a = [&world](int row, int column) { return world.m[column * 4 + row]; };
    float cofactor[3][3];
    cofactor[0][0] = a(1, 1) * a(2, 2) - a(1, 2) * a(2, 1);
    cofactor[0][1] = a(1, 2) * a(2, 0) - a(1, 0) * a(2, 2);
    cofactor[0][2] = a(1, 0) * a(2, 1) - a(1, 1) * a(2, 0);
    cofactor[1][0] = a(0, 2) * a(2, 1) - a(0, 1) * a(2, 2);
    cofactor[1][1] = a(0, 0) * a(2, 2) - a(0, 2) * a(2, 0);
    cofactor[1][2] = a(0, 1) * a(2, 0) - a(0, 0) * a(2, 1);
    cofactor[2][0] = a(0, 1) * a(1, 2) - a(0, 2) * a(1, 1);
    cofactor[2][1] = a(0, 2) * a(1, 0) - a(0, 0) * a(1, 2);
    cofactor[2][2] = a(0, 0) * a(1, 1) - a(0, 1) * a(1, 0);
    const float determinant = a(0, 0) * cofactor[0][0] + a(0, 1) * cofactor[0][1] + a(0, 2) * cofactor[0][2];
    // Cofactors over the determinant are the inverse transpose, with no transposing step. A scale
    // of (2, 1, 1) has cofactors 1, 2, 2 and determinant 2, giving (0.5, 1, 1).
    Matrix4 normal;
    normal.Fill(0.0f);
    if (determinant == 0.0f)
        return normal;
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            normal.m[column * 4 + row] = cofactor[row][column] / determinant;
    return normal;
}

// The group's triangles as a triangle list after `base`, in the winding
// OpenGL gives them; degenerate strip triangles draw nothing and are left
// out.
void AppendTriangles(const IndexGroup& group, uint32_t base, std::vector<uint16_t>& out)
{
    const std::vector<uint16_t>& in = group.indices;
    if (group.mode == GL_TRIANGLES) {
        // Writing the bound as i + 2 keeps it from wrapping below zero on a short list; one or two
        // leftover indices are dropped.
        for (std::size_t i = 0; i + 2 < in.size(); i += 3)
            for (std::size_t k = 0; k < 3; ++k)
                out.push_back(uint16_t(base + in[i + k]));
        return;
    }
    for (std::size_t i = 0; i + 2 < in.size(); ++i) {
        uint16_t a = in[i], b = in[i + 1];
        const uint16_t c = in[i + 2];
        // Every second strip triangle runs the other way round: 0 1 2 3 gives (0, 1, 2) and (2, 1,
        // 3). The parity follows the position in the strip, so skipped degenerate triangles still
        // count.
        if (i % 2 == 1)
            std::swap(a, b);
        if (a == b || b == c || a == c)
            continue;
        out.push_back(uint16_t(base + a));
        out.push_back(uint16_t(base + b));
        out.push_back(uint16_t(base + c));
    }
}

// Empties a joined mesh for the next join, keeping the storage.
void EmptyArrays(Mesh& mesh)
{
    mesh.positions.clear();
    mesh.normals.clear();
    mesh.colors.clear();
    for (std::vector<Vector2>& set : mesh.texCoords)
        set.clear();
    // Shrinking or growing to one group keeps the first group's index storage.
    mesh.groups.resize(1);
    mesh.groups[0].indices.clear();
    mesh.groups[0].mode = GL_TRIANGLES;
}

// Appends the item's vertices in world space to the joined mesh.
void AppendItem(const MeshInstance& item, const Layout& layout, Mesh& joined)
{
    const Mesh& source = *item.GetMesh();
    const Matrix4 world = item.worldMatrix ? *item.worldMatrix : Matrix4();
    // Taken before the positions are appended: it is the index the item's first vertex gets in the
    // joined mesh.
    const uint32_t base = uint32_t(joined.positions.size());
    for (Vector3 position : source.positions) {
        position.TransformPoint(world);
        joined.positions.push_back(position);
    }
    if (layout.normals) {
        const Matrix4 normalMatrix = NormalMatrixOf(world);
        for (Vector3 normal : source.normals) {
            normal.TransformDirection(normalMatrix);
            joined.normals.push_back(normal);
        }
    }
    // Whole arrays can be appended because the layout has checked their lengths; a differing
    // length would shift the attributes of all items after this one.
    if (layout.colors)
        joined.colors.insert(joined.colors.end(), source.colors.begin(), source.colors.end());
    for (int set = 0; set < Mesh::kTexCoordSets; ++set)
        if (layout.texCoordSets & (1u << set))
            joined.texCoords[set].insert(joined.texCoords[set].end(), source.texCoords[set].begin(),
                                         source.texCoords[set].end());
    for (const IndexGroup& group : source.groups)
        AppendTriangles(group, base, joined.groups[0].indices);
}

} // namespace

MergedRuns::MergedRuns() = default;
MergedRuns::~MergedRuns() = default;

bool MergedRuns::CanJoin(const MeshInstance& item)
{
    const Mesh* mesh = item.GetMesh();
    // A mesh whose arrays were freed after its upload has no positions left, so it is refused here
    // too.
    if (!mesh || mesh->positions.empty() || mesh->positions.size() > Mesh::kMaxVertices)
        return false;
    bool any = false;
    for (const IndexGroup& group : mesh->groups) {
        if (group.mode != GL_TRIANGLES && group.mode != GL_TRIANGLE_STRIP)
            return false;
        any = any || !group.indices.empty();
    }
    // HighestIndex gives 0 without indices, which would pass the range test, so having at least
    // one index is checked separately.
    return any && std::size_t(mesh->HighestIndex()) < mesh->positions.size();
}

std::size_t MergedRuns::JoinedMeshes() const
{
    std::size_t meshes = 0;
    for (const std::unique_ptr<Run>& run : m_runs)
        for (const std::unique_ptr<Group>& group : run->groups)
            meshes += group->still.size() + group->moving.size();
    return meshes;
}

MergedRuns::Run& MergedRuns::RunOf(const Shader* variant)
{
    for (const std::unique_ptr<Run>& run : m_runs)
        if (run->variant == variant)
            return *run;
    // Runs are held by pointer, so references to them stay valid when the list grows.
    m_runs.push_back(std::make_unique<Run>());
    m_runs.back()->variant = variant;
    return *m_runs.back();
}

bool MergedRuns::StoodStill(const Run& run, std::size_t index, const Entry& entry)
{
    // Frame after frame the run's items come in the same order: the index
    // finds the item's last entry without a search.
    if (index < run.last.size() && run.last[index].item == entry.item)
        return run.last[index] == entry;
    // The map is built at the first miss of a Prepare and serves the rest of it. With A, B, C last
    // time and A, C now, C misses at index 1 and is found at 2.
    if (m_lastIndex.empty())
        for (std::size_t i = 0; i < run.last.size(); ++i)
            m_lastIndex.emplace(run.last[i].item, i);
    const auto found = m_lastIndex.find(entry.item);
    return found != m_lastIndex.end() && run.last[found->second] == entry;
}

MergedRuns::Group& MergedRuns::GroupOf(Run& run, const std::vector<LightRecord*>& lights)
{
    // The lists are compared in order, so the same lights listed in another order make a second
    // group.
    for (const std::unique_ptr<Group>& group : run.groups)
        if (group->lights == lights)
            return *group;
    run.groups.push_back(std::make_unique<Group>());
    run.groups.back()->lights = lights;
    return *run.groups.back();
}

void MergedRuns::Join(const std::vector<const MeshInstance*>& items, std::vector<Joined>& out, bool keepArrays)
{
    std::size_t used = 0;
    Mesh* mesh = nullptr;
    Layout layout;
    for (const MeshInstance* item : items) {
        const Mesh& source = *item->GetMesh();
        const Layout own = LayoutOf(source);
        // Only the mesh being filled is considered, so layouts alternating A, B, A give three
        // meshes. Two items of 40000 and 30000 vertices pass 65536 together and are split as well.
        if (!mesh || !(own == layout) || mesh->positions.size() + source.positions.size() > Mesh::kMaxVertices) {
            if (used == out.size()) {
                out.push_back(Joined{std::make_unique<Mesh>(), std::make_unique<MeshInstance>()});
                out.back().item->variables.Init();
            }
            mesh = out[used++].mesh.get();
            EmptyArrays(*mesh);
            layout = own;
        }
        AppendItem(*item, layout, *mesh);
    }
    // Meshes left over from a larger join go here; without items, all of them do.
    out.erase(out.begin() + std::ptrdiff_t(used), out.end());
    for (Joined& joined : out) {
        Mesh& m = *joined.mesh;
        // The indices were rewritten where they stood.
        m.IndicesChanged();
        // This must come before the upload, which may free the positions and would leave a point
        // sphere at the origin.
        m.ComputeBoundingSphere();
        // The vertex buffer holds the vertices from now on; without one the
        // arrays stay for the client-array commands.
        if (rnd::ExtensionHandler::caps.vertexBufferObject && !m.RewriteVertexBuffer(true, true, true, !keepArrays))
            m.ConstructVertexBuffer(true, true, true, !keepArrays);
        joined.item->SetMesh(&m);
        // The joined vertices are in world space already, and so is their sphere.
        joined.item->sphere = Sphere(m.GetCenter(), m.GetRadius());
    }
}

void MergedRuns::HandOut(std::vector<Joined>& joined, const std::vector<LightRecord*>& lights,
                         const MeshInstance& first)
{
    for (Joined& j : joined) {
        MeshInstance& item = *j.item;
        item.lights = lights;
        item.variant = first.variant;
        // The upper half of the key comes from the run's first item and the lower half is the
        // joined mesh's id: 0x00030012 with id 0x0045 gives 0x00030045.
        item.sortKey = (first.sortKey & 0xFFFF0000u) | j.mesh->GetId();
        m_drawn.push_back(&item);
    }
}

void MergedRuns::BeginPrepare(Run& run)
{
    run.idle = 0;
    m_entries.clear();
    // The map holds positions in one run's last list and would mislead the next run. The still
    // entries and joined meshes of the groups are kept for comparison.
    m_lastIndex.clear();
    for (const std::unique_ptr<Group>& group : run.groups) {
        group->frameStill.clear();
        group->frameMoving.clear();
        group->used = false;
    }
}

void MergedRuns::SortIntoGroups(Run& run, MeshInstance* const* items, std::size_t count,
                                std::vector<MeshInstance*>& alone)
{
    Group* group = nullptr;
    for (std::size_t i = 0; i < count; ++i) {
        MeshInstance* item = items[i];
        if (!CanJoin(*item)) {
            alone.push_back(item);
            continue;
        }
        // Neighbours in the run mostly share their lights.
        if (!group || group->lights != item->lights)
            group = &GroupOf(run, item->lights);
        group->used = true;
        const Entry entry{item, item->GetMesh()->Serial(), item->worldMatrix ? *item->worldMatrix : Matrix4()};
        // The index counts joinable items only, as run.last does, so the entry is added after the
        // test. A new item counts as moving in its first frame, joins the still ones in its
        // second, and costs no join from the third on while nothing changes.
        if (StoodStill(run, m_entries.size(), entry))
            group->frameStill.push_back(entry);
        else
            group->frameMoving.push_back(item);
        m_entries.push_back(entry);
    }
}

void MergedRuns::DropUnusedGroups(Run& run)
{
    // This also frees the group's joined meshes; its lights coming back later start from nothing.
    run.groups.erase(std::remove_if(run.groups.begin(), run.groups.end(),
                                    [](const std::unique_ptr<Group>& g) { return !g->used; }),
                     run.groups.end());
}

void MergedRuns::JoinGroup(Group& group)
{
    // The order of items with one key may change from frame to frame (the
    // sort is not stable): the still items are kept in the order of their
    // addresses, so that only a change among them joins them again.
    std::vector<Entry>& still = group.frameStill;
    std::sort(still.begin(), still.end(),
              [](const Entry& a, const Entry& b) { return std::less<const MeshInstance*>()(a.item, b.item); });
    // When an item starts to move it leaves this list, so the others are joined once without it.
    // When the last still item goes, joining an empty list drops the old meshes.
    if (!(still == group.stillEntries)) {
        m_still.clear();
        for (const Entry& entry : still)
            m_still.push_back(entry.item);
        Join(m_still, group.still, false);
        // The old entries land in frameStill, which the next BeginPrepare empties.
        group.stillEntries.swap(still);
        ++m_stillJoins;
    }
    // Called without moving items too, so that last frame's moving meshes do not linger.
    Join(group.frameMoving, group.moving, true);
}

const std::vector<MeshInstance*>& MergedRuns::Prepare(const Shader* variant, MeshInstance* const* items,
                                                      std::size_t count)
{
    m_drawn.clear();
    // An empty run returns before it is marked as asked for, so it goes on ageing.
    if (!items || count == 0)
        return m_drawn;
    Run& run = RunOf(variant);
    BeginPrepare(run);
    std::vector<MeshInstance*> alone;
    SortIntoGroups(run, items, count, alone);
    DropUnusedGroups(run);
    for (const std::unique_ptr<Group>& group : run.groups)
        JoinGroup(*group);
    run.last.swap(m_entries);
    for (const std::unique_ptr<Group>& group : run.groups) {
        // Done on every Prepare, even for still meshes that were not joined again, because the
        // run's first item and its key may have changed.
        HandOut(group->still, group->lights, *items[0]);
        HandOut(group->moving, group->lights, *items[0]);
    }
    m_drawn.insert(m_drawn.end(), alone.begin(), alone.end());
    return m_drawn;
}

void MergedRuns::Clear()
{
    // The items in the list Prepare last returned are owned by the runs, so that list must not be
    // read after this.
    m_runs.clear();
}

void MergedRuns::EndFrame()
{
    // Prepare sets the count to 0 and the EndFrame after it makes it 1, so a run is dropped at the
    // ninth EndFrame since its last Prepare.
    for (const std::unique_ptr<Run>& run : m_runs)
        ++run->idle;
    m_runs.erase(std::remove_if(m_runs.begin(), m_runs.end(),
                                [](const std::unique_ptr<Run>& run) { return run->idle > kIdleLimit; }),
                 m_runs.end());
}
