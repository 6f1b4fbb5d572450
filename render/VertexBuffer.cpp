/*
 * Packs a mesh's vertex arrays and index groups into byte blocks and keeps each block in an ARB
 * buffer object. Construct and BuildElements make the buffers and note their sizes; Rewrite and
 * RewriteElements later overwrite them in place, and only within those sizes. Both pairs use the
 * same packing functions, so offsets follow one layout rule. The vertex buffer is bound directly,
 * while element buffer bindings go through ArrayCommands. The context generation noted by the
 * constructor decides whether the buffers may still be rewritten, handed out or deleted.
 */
#include "render/VertexBuffer.h"

#include "core/Log.h"
#include "render/ArrayCommands.h"
#include "render/ExtensionHandler.h"
#include "render/LiveResources.h"
#include "render/Mesh.h"
#include "render/OGL.h"

#include <algorithm>
#include <cstring>

using rnd::ExtensionHandler;

// Counts VertexBuffer objects rather than GL buffers: an object whose Construct failed is included
// until it is destroyed.
int VertexBuffer::s_live = 0;

namespace {

// Copies the elements as raw bytes, so the memory layout of T is what GL will read. Empty arrays
// return early because data() may then be null, which memcpy must not be given.
template <class T>
void Append(std::vector<unsigned char>& block, const std::vector<T>& array)
{
    if (array.empty())
        return;
    const size_t at = block.size();
    block.resize(at + array.size() * sizeof(T));
    std::memcpy(block.data() + at, array.data(), array.size() * sizeof(T));
}

// Reading the GL error also clears it, so a check after each GL call tells which step went wrong.
bool Failed()
{
    return glGetError() != GL_NO_ERROR;
}

} // namespace

// The generation is taken when the object is made, not at upload, so the uploads must happen in
// that same context.
VertexBuffer::VertexBuffer() : m_context(rnd::OGL::ContextGeneration())
{
    // The function-local static makes the registration run once, with the first object; the comma
    // expression only supplies a value to initialise it with.
    static const bool tracked =
        (rnd::LiveResources::Track(rnd::ResourceKind::VertexBuffers, &VertexBuffer::Count,
                                   &VertexBuffer::LogAllocations),
         true);
    (void)tracked;
    ++s_live;
}

VertexBuffer::~VertexBuffer()
{
    // Deleting name 0 is ignored by GL, so an object without an element buffer can pass through
    // here too.
    if (ExtensionHandler::caps.vertexBufferObject && InItsContext()) {
        ExtensionHandler::glDeleteBuffersARB(1, &m_buffer);
        ExtensionHandler::glDeleteBuffersARB(1, &m_elements);
        ArrayCommands::ElementBufferDeleted(m_elements);
    }
    --s_live;
}

bool VertexBuffer::InItsContext() const
{
    return m_context == rnd::OGL::ContextGeneration();
}

GLuint VertexBuffer::GetBufferId() const
{
    return InItsContext() ? m_buffer : 0;
}

GLuint VertexBuffer::GetElementBufferId() const
{
    return InItsContext() ? m_elements : 0;
}

int VertexBuffer::Count()
{
    return s_live;
}

void VertexBuffer::LogAllocations()
{
    Log::Printf("VertexBuffer::LogAllocations allocations %i", s_live);
}

std::vector<unsigned char> VertexBuffer::PackArrays(const Mesh& mesh, const std::vector<Vector3>* normals,
                                                    const std::vector<Vector2>* const* texCoords, int texCoordCount,
                                                    const std::vector<ColorRGBA>* colors,
                                                    int32_t (&offsets)[OffsetCount])
{
    // A null list counts as no texture sets, and the upper limit bounds the writes to the texture
    // places in offsets.
    if (texCoordCount < 0 || !texCoords)
        texCoordCount = 0;
    if (texCoordCount > Mesh::kTexCoordSets)
        texCoordCount = Mesh::kTexCoordSets;

    std::vector<unsigned char> block;
    // Arrays that are not given keep offset 0, the same value as the positions, so an offset of 0
    // does not tell whether an array is present.
    std::fill(std::begin(offsets), std::end(offsets), 0);
    Append(block, mesh.positions);
    if (normals) {
        offsets[Normals] = static_cast<int32_t>(block.size());
        Append(block, *normals);
    }
    for (int i = 0; i < texCoordCount; ++i) {
        // A missing set takes no bytes but keeps its number: with set 0 null, set 1 still goes to
        // TexCoords + 1.
        if (!texCoords[i])
            continue;
        // The offset is the block's size before the append. If a Vector3 takes 12 bytes, 100
        // positions and 100 normals put the normals at 1200 and the first texture set at 2400.
        offsets[TexCoords + i] = static_cast<int32_t>(block.size());
        Append(block, *texCoords[i]);
    }
    if (colors) {
        offsets[Colors] = static_cast<int32_t>(block.size());
        Append(block, *colors);
    }
    return block;
}

std::vector<uint16_t> VertexBuffer::PackIndexGroups(const std::vector<IndexGroup>& groups,
                                                    std::vector<int32_t>& offsets)
{
    offsets.clear();
    std::vector<uint16_t> block;
    for (const IndexGroup& group : groups) {
        // Offsets are in bytes, not indices: groups of 6 and 3 indices start at 0 and 12. An empty
        // group gets the same offset as the one after it.
        offsets.push_back(static_cast<int32_t>(block.size() * sizeof(uint16_t)));
        block.insert(block.end(), group.indices.begin(), group.indices.end());
    }
    return block;
}

bool VertexBuffer::Construct(const Mesh& mesh, const std::vector<Vector3>* normals,
                             const std::vector<Vector2>* const* texCoords, int texCoordCount,
                             const std::vector<ColorRGBA>* colors)
{
    if (!ExtensionHandler::caps.vertexBufferObject) {
        Log::Write("VertexBuffer::Construct : Vertex buffers not supported!");
        return false;
    }
    const std::vector<unsigned char> block = PackArrays(mesh, normals, texCoords, texCoordCount, colors, m_offsets);
    if (block.empty()) {
        Log::Write("VertexBuffer::Construct : no data!");
        return false;
    }

    // Clears an error left by earlier GL code, which would otherwise be blamed on glGenBuffersARB.
    if (Failed())
        Log::Write("VertexBuffer::Construct old error");
    ExtensionHandler::glGenBuffersARB(1, &m_buffer);
    if (Failed()) {
        Log::Printf("VertexBuffer::Construct : glGenBuffersArb failed!, %d", static_cast<int>(m_buffer));
        return false;
    }
    ExtensionHandler::glBindBufferARB(GL_ARRAY_BUFFER_ARB, m_buffer);
    if (Failed()) {
        Log::Write("VertexBuffer::Construct : glBindBufferArb failed!");
        return false;
    }
    ExtensionHandler::glBufferDataARB(GL_ARRAY_BUFFER_ARB, static_cast<GLsizeiptrARB>(block.size()), block.data(),
                                      GL_STATIC_DRAW_ARB);
    if (Failed()) {
        Log::Write("VertexBuffer::Construct : glBufferDataArb failed!");
        return false;
    }
    // This is the capacity that Rewrite checks against.
    m_bytes = block.size();
    // A generated name only counts as a buffer once it has been bound, so this test has to follow
    // the bind.
    if (!ExtensionHandler::glIsBufferARB(m_buffer)) {
        Log::Write("VertexBuffer::Construct : glIsBufferArb failed!");
        return false;
    }
    // While a buffer is bound, GL takes array pointers as offsets into it, so client-side arrays
    // need buffer 0 bound again.
    ExtensionHandler::glBindBufferARB(GL_ARRAY_BUFFER_ARB, 0);
    if (Failed()) {
        Log::Write("VertexBuffer::Construct : Failed to bind buffer 0");
        return false;
    }
    return true;
}

// Relies on vertex buffer support being present; Construct is where that is tested.
bool VertexBuffer::BuildElements(const std::vector<IndexGroup>& groups)
{
    const std::vector<uint16_t> block = PackIndexGroups(groups, m_groupOffsets);
    ExtensionHandler::glGenBuffersARB(1, &m_elements);
    if (Failed())
        return false;
    ArrayCommands::BindElementBuffer(m_elements);
    if (Failed())
        return false;
    ExtensionHandler::glBufferDataARB(GL_ELEMENT_ARRAY_BUFFER_ARB,
                                      static_cast<GLsizeiptrARB>(block.size() * sizeof(uint16_t)), block.data(),
                                      GL_STATIC_DRAW_ARB);
    if (Failed())
        return false;
    if (!ExtensionHandler::glIsBufferARB(m_elements))
        return false;
    // Set only after the upload has passed its checks. If the first build fails earlier it stays
    // 0, and RewriteElements then refuses any non-empty block.
    m_elementBytes = block.size() * sizeof(uint16_t);
    ArrayCommands::BindElementBuffer(0);
    return !Failed();
}

bool VertexBuffer::Rewrite(const Mesh& mesh, const std::vector<Vector3>* normals,
                           const std::vector<Vector2>* const* texCoords, int texCoordCount,
                           const std::vector<ColorRGBA>* colors)
{
    if (m_buffer == 0 || !InItsContext())
        return false;
    // Packed with offsets of its own: a refused block leaves the buffer and
    // its offsets as they were.
    int32_t offsets[OffsetCount];
    const std::vector<unsigned char> block = PackArrays(mesh, normals, texCoords, texCoordCount, colors, offsets);
    // A smaller block is accepted and the old bytes behind it stay. m_bytes is not lowered: a
    // buffer made with 4000 bytes can take 3000 now and 4000 again later.
    if (block.empty() || block.size() > m_bytes)
        return false;
    std::copy(std::begin(offsets), std::end(offsets), m_offsets);
    ExtensionHandler::glBindBufferARB(GL_ARRAY_BUFFER_ARB, m_buffer);
    ExtensionHandler::glBufferSubDataARB(GL_ARRAY_BUFFER_ARB, 0, static_cast<GLsizeiptrARB>(block.size()),
                                         block.data());
    ExtensionHandler::glBindBufferARB(GL_ARRAY_BUFFER_ARB, 0);
    return true;
}

bool VertexBuffer::RewriteElements(const std::vector<IndexGroup>& groups)
{
    if (m_elements == 0 || !InItsContext())
        return false;
    std::vector<int32_t> offsets;
    const std::vector<uint16_t> block = PackIndexGroups(groups, offsets);
    const size_t bytes = block.size() * sizeof(uint16_t);
    // Unlike in Rewrite, an empty block passes here, as 0 bytes always fit.
    if (bytes > m_elementBytes)
        return false;
    // Swapped only after the size test, so a refusal leaves the old group offsets matching the old
    // buffer contents.
    m_groupOffsets.swap(offsets);
    ArrayCommands::BindElementBuffer(m_elements);
    ExtensionHandler::glBufferSubDataARB(GL_ELEMENT_ARRAY_BUFFER_ARB, 0, static_cast<GLsizeiptrARB>(bytes),
                                         block.data());
    ArrayCommands::BindElementBuffer(0);
    return true;
}
