/*
 * Keeps a mesh's arrays in memory and turns them into a display list or a vertex buffer, while
 * handing out mesh ids and serials from process-wide counters. Callers fill the arrays directly or
 * through the AddVertex methods, compute the sphere, then upload. An upload may free the arrays it
 * took, so work that reads positions comes before it. Arrays whose length differs from the
 * positions are left out of both uploads. HighestIndex caches its answer by the shape of the index
 * groups.
 */
#include "render/Mesh.h"

#include "core/Log.h"
#include "render/TriangleStripper.h"
#include "render/VertexBuffer.h"

#include <algorithm>

namespace {

uint32_t g_constructed = 0;
bool g_loggedTooMany = false;

// Ids of destroyed meshes, taken again before fresh ones, so that a long run
// of level loads never runs out of the 65536 ids. Never destroyed: meshes
// still alive at exit give their ids back into it.
struct MeshIds {
    // Used as a stack: the id given back last is taken first.
    std::vector<uint16_t> free;
    // The next id never handed out. It reaches 65536 when all have been, which 16 bits could not
    // hold.
    uint32_t fresh = 0;
    uint32_t live = 0;
};
MeshIds& Ids()
{
    // Made on first use, so meshes constructed during static initialisation find it ready.
    static auto* ids = new MeshIds;
    return *ids;
}

template <class T>
void Free(std::vector<T>& array)
{
    // Swapping with an empty vector gives the memory back; clear() would keep the capacity.
    std::vector<T>().swap(array);
}

} // namespace

Mesh::Mesh()
{
    // Counted before use, so the first mesh gets serial 1.
    m_serial = ++g_constructed;
    MeshIds& ids = Ids();
    if (!ids.free.empty()) {
        m_id = ids.free.back();
        ids.free.pop_back();
        m_ownsId = true;
    } else if (ids.fresh < kMaxVertices) {
        m_id = static_cast<uint16_t>(ids.fresh++);
        m_ownsId = true;
    } else {
        // Every id is held by a live mesh: this one shares an id, said once.
        m_id = static_cast<uint16_t>(ids.live & 0xFFFF);
        // A shared id is not given back on destruction, or it would be handed out while its real
        // holder still lives.
        m_ownsId = false;
        if (!g_loggedTooMany) {
            g_loggedTooMany = true;
            Log::Printf("Mesh::Mesh : Possible number of meshes exeeded: %i", static_cast<int>(ids.live));
        }
    }
    ++ids.live;
}

Mesh::~Mesh()
{
    m_vertexBuffer.reset();
    // A list name of 0 means there is none; deleting a real one needs its OpenGL context current.
    if (m_displayList != 0)
        glDeleteLists(m_displayList, 1);
    MeshIds& ids = Ids();
    --ids.live;
    if (m_ownsId)
        ids.free.push_back(m_id);
}

uint32_t Mesh::Constructed()
{
    return g_constructed;
}

uint32_t Mesh::Live()
{
    return Ids().live;
}

uint16_t Mesh::Full()
{
    if (!m_loggedFull) {
        m_loggedFull = true;
        Log::Write("Mesh::AddVertex : Mesh holds 65536 vertices, no more are added");
    }
    return static_cast<uint16_t>(kMaxVertices - 1);
}

// Searches all earlier vertices, so building a mesh this way takes time quadratic in its size. The
// arrays must stay equally long: after AddVertexNoNormal the normals are fewer than the positions,
// and one added here would belong to an earlier vertex.
uint16_t Mesh::AddVertex(const Vector3& position, const Vector3& normal, const Vector2& texCoord)
{
    std::vector<Vector2>& uv = texCoords[0];
    // Searching up to the shortest array keeps the comparison inside all three.
    const size_t n = std::min({positions.size(), normals.size(), uv.size()});
    for (size_t i = 0; i < n; ++i)
        if (positions[i] == position && normals[i] == normal && uv[i].x == texCoord.x && uv[i].y == texCoord.y)
            return static_cast<uint16_t>(i);
    // Tested after the search, so a full mesh still finds the vertices it has.
    if (positions.size() >= kMaxVertices)
        return Full();
    positions.push_back(position);
    normals.push_back(normal);
    uv.push_back(texCoord);
    return static_cast<uint16_t>(positions.size() - 1);
}

// Matches on position and texture coordinate alone, leaving the normals untouched.
uint16_t Mesh::AddVertexNoNormal(const Vector3& position, const Vector2& texCoord)
{
    std::vector<Vector2>& uv = texCoords[0];
    const size_t n = std::min(positions.size(), uv.size());
    for (size_t i = 0; i < n; ++i)
        if (positions[i] == position && uv[i].x == texCoord.x && uv[i].y == texCoord.y)
            return static_cast<uint16_t>(i);
    if (positions.size() >= kMaxVertices)
        return Full();
    positions.push_back(position);
    uv.push_back(texCoord);
    return static_cast<uint16_t>(positions.size() - 1);
}

void Mesh::ComputeBoundingSphere()
{
    m_center = Vector3();
    m_radius = 0.0f;
    if (positions.empty())
        return;
    Vector3 sum;
    for (const Vector3& p : positions)
        sum += p;
    // The mean is not the centre of the smallest sphere: points at 0, 0 and 3 on one axis give
    // centre 1 and radius 2, where 1.5 would do.
    m_center = sum * (1.0f / static_cast<float>(positions.size()));
    for (const Vector3& p : positions)
        m_radius = std::max(m_radius, (p - m_center).Length());
}

void Mesh::ClearArrays()
{
    positions.clear();
    normals.clear();
    colors.clear();
    texCoords[0].clear();
    texCoords[1].clear();
    tangents.clear();
    binormals.clear();
    groups.clear();
    // New index storage may land at the old address with the old size, which the comparison in
    // HighestIndex could not tell apart.
    m_highestKnown = false;
}

uint16_t Mesh::HighestIndex() const
{
    // Compares the number of groups and each one's storage and size, not the indices, so a
    // repeated call costs one step per group.
    bool same = m_highestKnown && m_indexShape.size() == groups.size();
    for (size_t g = 0; same && g < groups.size(); ++g)
        same = m_indexShape[g].first == groups[g].indices.data() && m_indexShape[g].second == groups[g].indices.size();
    if (same)
        return m_highest;
    m_indexShape.clear();
    m_highest = 0;
    for (const IndexGroup& group : groups) {
        m_indexShape.emplace_back(group.indices.data(), group.indices.size());
        for (uint16_t index : group.indices)
            m_highest = std::max(m_highest, index);
    }
    m_highestKnown = true;
    return m_highest;
}

bool Mesh::FirstDrop() const
{
    const bool first = !m_dropped;
    m_dropped = true;
    return first;
}

bool Mesh::BuildDisplayList()
{
    // The new list is made before the old one is deleted, so a failure leaves the mesh with the
    // list it had.
    const GLuint list = glGenLists(1);
    if (list == 0)
        return false;
    if (m_displayList != 0)
        glDeleteLists(m_displayList, 1);
    m_displayList = list;

    // The list takes the vertex data at compile time: from this mesh's own
    // arrays, with everything else in the client state as it was.
    glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
    // An array left enabled by earlier drawing would be read through a foreign pointer; those this
    // mesh can fill are enabled again below.
    glDisableClientState(GL_NORMAL_ARRAY);
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    const size_t n = positions.size();
    if (n > 0) {
        glEnableClientState(GL_VERTEX_ARRAY);
        glVertexPointer(3, GL_FLOAT, sizeof(Vector3), positions.data());
    } else {
        glDisableClientState(GL_VERTEX_ARRAY);
    }
    if (normals.size() == n && n > 0) {
        glEnableClientState(GL_NORMAL_ARRAY);
        glNormalPointer(GL_FLOAT, sizeof(Vector3), normals.data());
    }
    if (colors.size() == n && n > 0) {
        glEnableClientState(GL_COLOR_ARRAY);
        glColorPointer(4, GL_UNSIGNED_BYTE, sizeof(ColorRGBA), colors.data());
    }
    // Only the first texture set goes into the list.
    if (texCoords[0].size() == n && n > 0) {
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        glTexCoordPointer(2, GL_FLOAT, sizeof(Vector2), texCoords[0].data());
    }
    glNewList(list, GL_COMPILE);
    // Without positions the list is compiled empty and the method still returns true.
    if (n > 0)
        for (const IndexGroup& group : groups) {
            // Indices past the arrays would read outside them.
            const bool inside = std::all_of(group.indices.begin(), group.indices.end(),
                                            [n](uint16_t i) { return i < n; });
            // One index out of range leaves out its whole group, while the other groups are still
            // drawn.
            if (inside && !group.indices.empty())
                glDrawElements(group.mode, static_cast<GLsizei>(group.indices.size()), GL_UNSIGNED_SHORT,
                               group.indices.data());
        }
    glEndList();
    // The client state is restored after the list is closed; the list keeps its own copy of the
    // vertices, so the arrays may change afterwards.
    glPopClientAttrib();
    return true;
}

namespace {

// The arrays beside the positions that go into a vertex buffer: only those
// with one entry per vertex, as a shorter one would let drawing read past
// its block.
struct BufferArrays {
    const std::vector<Vector3>* normals = nullptr;
    // The texture sets that go in, in their order, and which of the mesh's
    // sets they are.
    const std::vector<Vector2>* sets[Mesh::kTexCoordSets] = {};
    int setCount = 0;
    bool setInBuffer[Mesh::kTexCoordSets] = {};
    const std::vector<ColorRGBA>* colors = nullptr;
};

BufferArrays BufferArraysOf(const Mesh& mesh, bool useNormals, bool useTexCoords, bool useColors)
{
    BufferArrays arrays;
    const size_t n = mesh.positions.size();
    if (useNormals && !mesh.normals.empty() && mesh.normals.size() == n)
        arrays.normals = &mesh.normals;
    if (useTexCoords)
        for (int i = 0; i < Mesh::kTexCoordSets; ++i)
            if (!mesh.texCoords[i].empty() && mesh.texCoords[i].size() == n) {
                // Sets are packed without gaps while the flags keep their original numbers: a mesh
                // with sets 0 and 2 gives two entries and the flags 0 and 2.
                arrays.sets[arrays.setCount++] = &mesh.texCoords[i];
                arrays.setInBuffer[i] = true;
            }
    if (useColors && !mesh.colors.empty() && mesh.colors.size() == n)
        arrays.colors = &mesh.colors;
    return arrays;
}

} // namespace

void Mesh::FreeArraysInBuffer(bool normalsToo, const bool* sets, bool colorsToo)
{
    // VertexCount() is 0 from here on. The index groups stay.
    Free(positions);
    if (normalsToo)
        Free(normals);
    for (int i = 0; i < kTexCoordSets; ++i)
        if (sets[i])
            Free(texCoords[i]);
    if (colorsToo)
        Free(colors);
}

bool Mesh::ConstructVertexBuffer(bool useNormals, bool useTexCoords, bool useColors, bool discardArrays)
{
    // The old buffer goes before the new one is made.
    m_vertexBuffer.reset();
    m_vertexBuffer = std::make_unique<VertexBuffer>();

    const BufferArrays arrays = BufferArraysOf(*this, useNormals, useTexCoords, useColors);
    // The arrays are freed only when both the vertices and the elements are in, so a failure at
    // either step loses no data.
    if (m_vertexBuffer->Construct(*this, arrays.normals, arrays.sets, arrays.setCount, arrays.colors) &&
        m_vertexBuffer->BuildElements(groups)) {
        if (discardArrays)
            FreeArraysInBuffer(arrays.normals != nullptr, arrays.setInBuffer, arrays.colors != nullptr);
        return true;
    }
    Log::Write("Mesh::ConstructVertexBuffer : Failed to create VBO");
    m_vertexBuffer.reset();
    VertexBuffer::LogAllocations();
    return false;
}

bool Mesh::RewriteVertexBuffer(bool useNormals, bool useTexCoords, bool useColors, bool discardArrays)
{
    const BufferArrays arrays = BufferArraysOf(*this, useNormals, useTexCoords, useColors);
    // The steps run in order and stop at the first failure. The vertices may already be
    // overwritten when the groups do not fit, so after false the old buffer no longer matches its
    // elements and needs replacing.
    if (!m_vertexBuffer ||
        !m_vertexBuffer->Rewrite(*this, arrays.normals, arrays.sets, arrays.setCount, arrays.colors) ||
        !m_vertexBuffer->RewriteElements(groups))
        return false;
    if (discardArrays)
        FreeArraysInBuffer(arrays.normals != nullptr, arrays.setInBuffer, arrays.colors != nullptr);
    return true;
}

// Changes the index groups alone: a display list compiled earlier keeps the old triangles, so this
// belongs before BuildDisplayList.
void Mesh::ComputeTriangleStrips()
{
    if (groups.size() != 1 || groups[0].mode != GL_TRIANGLES) {
        Log::Write("Mesh::ComputeTriangleStrips : Mesh too complicated for tristripping");
        return;
    }
    // The stripper takes 32-bit indices; its output is narrowed to 16 bits again below.
    const std::vector<uint32_t> input(groups[0].indices.begin(), groups[0].indices.end());
    const TriangleStripper stripper(input, 16, 2);
    std::vector<IndexGroup> stripped;
    for (const TriangleStripper::Primitive& primitive : stripper.Strip()) {
        IndexGroup group;
        group.mode = primitive.type == TriangleStripper::Type::TriangleStrip ? GL_TRIANGLE_STRIP : GL_TRIANGLES;
        group.indices.assign(primitive.indices.begin(), primitive.indices.end());
        stripped.push_back(std::move(group));
    }
    // The groups are replaced once all primitives are converted, so the input stays whole until
    // then.
    groups.swap(stripped);
}
