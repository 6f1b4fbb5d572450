#pragma once
#include "core/Vector2.h"
#include "core/Vector3.h"
#include "render/ColorRGBA.h"

#include <GL/gl.h>

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

class VertexBuffer;

// Indices drawn with one OpenGL primitive mode.
struct IndexGroup {
    std::vector<uint16_t> indices;
    GLenum mode = GL_TRIANGLES;
};

// The renderer's vertex and index container: separate per-vertex arrays,
// all indexed by the same 16-bit vertex index (an empty array is unused),
// index groups, a bounding sphere in the mesh's own space, a mesh id that
// orders render items, and optionally the same data on the card as a vertex
// buffer or a display list. Owned by exactly one owner; not counted.
class Mesh {
public:
    static constexpr int kTexCoordSets = 8;
    static constexpr uint32_t kMaxVertices = 65536;

    Mesh();
    ~Mesh();
    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;

    // The first vertex with exactly these values, or a new one; a full mesh
    // adds nothing and answers its last index.
    uint16_t AddVertex(const Vector3& position, const Vector3& normal, const Vector2& texCoord);
    uint16_t AddVertexNoNormal(const Vector3& position, const Vector2& texCoord);

    // Mean of the positions, and the largest distance from it; an empty mesh
    // gets a point sphere at the origin.
    void ComputeBoundingSphere();
    // Empties the per-frame arrays and the groups; texture sets 3 to 8, the
    // vertex buffer and the display list stay.
    void ClearArrays();
    // Compiles the index groups over the mesh's own arrays; false when no
    // list could be made.
    bool BuildDisplayList();
    // Uploads the arrays to a new vertex buffer; false (the mesh keeping its
    // arrays and no buffer) after logging.
    bool ConstructVertexBuffer(bool useNormals, bool useTexCoords, bool useColors, bool discardArrays);
    // The same upload written over the vertex buffer the mesh has, so that
    // a mesh whose arrays change without growing costs no new buffer; false
    // (the arrays kept) without one, where it is too small for the arrays
    // or the groups, or where its context was lost: then a new buffer is
    // wanted.
    bool RewriteVertexBuffer(bool useNormals, bool useTexCoords, bool useColors, bool discardArrays);
    // Replaces a single triangle-list group by strips and a rest list.
    void ComputeTriangleStrips();

    uint16_t GetId() const { return m_id; }
    // Never shared by two meshes of one run (unlike the id, which a new mesh
    // takes over from a destroyed one): the Constructed() count of its birth.
    uint32_t Serial() const { return m_serial; }
    GLuint GetDisplayList() const { return m_displayList; }
    const VertexBuffer* GetVertexBuffer() const { return m_vertexBuffer.get(); }
    const Vector3& GetCenter() const { return m_center; }
    float GetRadius() const { return m_radius; }
    size_t VertexCount() const { return positions.size(); }

    // The highest index of the groups, 0 without indices. Worked out again
    // only when the groups have changed: after ClearArrays or
    // IndicesChanged, or when the number of groups or a group's size or
    // storage differs. Code that rewrites indices in place, keeping all of
    // those, calls IndicesChanged.
    uint16_t HighestIndex() const;
    void IndicesChanged() { m_highestKnown = false; }
    // True the first time only: a mesh the draw commands leave undrawn is
    // logged once, not every frame.
    bool FirstDrop() const;


    // How many meshes the process has constructed so far, and how many of
    // them are alive. A mesh takes the id of a destroyed one before a fresh
    // id; only while 65536 meshes are alive do ids repeat.
    static uint32_t Constructed();
    static uint32_t Live();

    // The arrays, read and filled directly by their users.
    std::vector<Vector3> positions;
    std::vector<uint8_t> boneIndices;
    std::vector<Vector3> normals;
    std::vector<ColorRGBA> colors;
    std::vector<Vector2> texCoords[kTexCoordSets];
    std::vector<Vector3> tangents;
    std::vector<Vector3> binormals;
    std::vector<IndexGroup> groups;

private:
    uint16_t Full();
    // Frees the arrays the vertex buffer holds: the positions, and the
    // normals, texture set i where sets[i] and the colours where it holds
    // them.
    void FreeArraysInBuffer(bool normalsToo, const bool* sets, bool colorsToo);

    std::unique_ptr<VertexBuffer> m_vertexBuffer;
    Vector3 m_center;
    float m_radius = 0.0f;
    uint16_t m_id = 0;
    uint32_t m_serial = 0;
    bool m_ownsId = false;
    GLuint m_displayList = 0;
    bool m_loggedFull = false;
    // The groups HighestIndex last saw: storage and size of each.
    mutable std::vector<std::pair<const uint16_t*, size_t>> m_indexShape;
    mutable uint16_t m_highest = 0;
    mutable bool m_highestKnown = false;
    mutable bool m_dropped = false;
};
