#pragma once
#include "core/Vector2.h"
#include "core/Vector3.h"
#include "render/ColorRGBA.h"

#include <GL/gl.h>

#include <cstdint>
#include <vector>

class Mesh;
struct IndexGroup;

// A mesh's arrays in one ARB vertex buffer object, one block after the
// other, and its index groups in one element buffer. Live buffers are
// counted for the leak report. The buffers belong to the rendering context
// they were made in: once it is lost they are neither used nor deleted, as
// a later context gives the same names to buffers of its own.
class VertexBuffer {
public:
    // The places of the offsets: positions, normals, eight texture sets in
    // the order given, colours.
    enum Offset { Positions = 0, Normals = 1, TexCoords = 2, Colors = 10, OffsetCount = 11 };

    VertexBuffer();
    ~VertexBuffer();
    VertexBuffer(const VertexBuffer&) = delete;
    VertexBuffer& operator=(const VertexBuffer&) = delete;

    // Uploads the mesh's positions and whichever of the other arrays are
    // given (null: none); false after logging the failed step.
    bool Construct(const Mesh& mesh, const std::vector<Vector3>* normals, const std::vector<Vector2>* const* texCoords,
                   int texCoordCount, const std::vector<ColorRGBA>* colors);
    // Uploads the index groups one after the other; false on any error.
    bool BuildElements(const std::vector<IndexGroup>& groups);
    // The same two uploads written over the buffers made before, which
    // must be large enough for them: a mesh that changes its arrays without
    // growing them costs no new buffer. False (nothing written) where they
    // are not, were never made, or were made in a context since lost.
    bool Rewrite(const Mesh& mesh, const std::vector<Vector3>* normals, const std::vector<Vector2>* const* texCoords,
                 int texCoordCount, const std::vector<ColorRGBA>* colors);
    bool RewriteElements(const std::vector<IndexGroup>& groups);

    // The buffers' names; 0 once their context is lost.
    GLuint GetBufferId() const;
    GLuint GetElementBufferId() const;
    // Byte offset i of the list above; 0 outside it.
    int GetOffset(int i) const { return i >= 0 && i < OffsetCount ? m_offsets[i] : 0; }
    // Byte offset of index group g in the element buffer; 0 outside them.
    int GetGroupOffset(int g) const
    {
        return g >= 0 && g < static_cast<int>(m_groupOffsets.size()) ? m_groupOffsets[g] : 0;
    }

    // Live vertex buffers, and their line in the log.
    static int Count();
    static void LogAllocations();

private:
    // The bytes of the arrays one after the other, with their offsets in
    // `offsets`.
    static std::vector<unsigned char> PackArrays(const Mesh& mesh, const std::vector<Vector3>* normals,
                                                 const std::vector<Vector2>* const* texCoords, int texCoordCount,
                                                 const std::vector<ColorRGBA>* colors,
                                                 int32_t (&offsets)[OffsetCount]);
    // The indices of the groups one after the other, with each group's byte
    // offset in `offsets`.
    static std::vector<uint16_t> PackIndexGroups(const std::vector<IndexGroup>& groups,
                                                 std::vector<int32_t>& offsets);
    // Whether the context the buffers were made in is still the current one.
    bool InItsContext() const;

    GLuint m_buffer = 0;
    GLuint m_elements = 0;
    int32_t m_offsets[OffsetCount] = {};
    std::vector<int32_t> m_groupOffsets;
    // The bytes each buffer was made with.
    size_t m_bytes = 0;
    size_t m_elementBytes = 0;
    // rnd::OGL::ContextGeneration when the buffer was made.
    unsigned m_context = 0;

    static int s_live;
};
