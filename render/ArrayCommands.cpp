/*
 * Compiles and runs the shader commands that aim OpenGL's client arrays. At compile time a Load
 * function checks the command, appends its argument, if it keeps one, to the command list and
 * notes the use in s_flags. At draw time the matching Do function makes the OpenGL calls and steps
 * pc over the command's cells. The Do functions also record how many elements the pointers reach
 * and which arrays are on, and ShortClientArray compares those records with a draw's vertex count.
 */
#include "render/ArrayCommands.h"

#include "core/Log.h"
#include "core/Tokenizer.h"
#include "render/CommandFamily.h"
#include "render/CommandList.h"
#include "render/ExtensionHandler.h"
#include "render/Mesh.h"
#include "render/MeshInstance.h"
#include "render/ShaderVariables.h"
#include "render/VertexBuffer.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>

namespace {

// In the order of ArrayIndex, which indexes it. CheckArrays logs these names and ShortClientArray
// returns them, so its caller gets a static string it must not free.
const char* const kArrayNames[ArrayCommands::ArrayCount] = {"Vertex Array", "Texture Array", "Normal Array",
                                                            "Color Array", "VBO"};
// What the Load functions noted since the last check, per array.
int s_flags[ArrayCommands::ArrayCount] = {};

void Note(int array, int flag) { s_flags[array] |= flag; }

// The largest size_t: no vertex count exceeds it, so ShortClientArray never reports an array
// marked with it. It stands for a length that is not known here.
constexpr size_t kUnbounded = ~size_t(0);
// One bit of s_texCoordUnits per unit, so 32 is the most that mask can hold. More units would need
// a wider mask and more initialisers below.
constexpr int kClientUnits = 32;
// Elements of the arrays last pointed at: vertex, normal, colour, and the
// texture coordinates of each client unit.
size_t s_vertexElements = kUnbounded;
size_t s_normalElements = kUnbounded;
size_t s_colorElements = kUnbounded;
// Written out in full because an element left out would start at 0, which means an empty array,
// and not at kUnbounded.
size_t s_texCoordElements[kClientUnits] = {kUnbounded, kUnbounded, kUnbounded, kUnbounded, kUnbounded, kUnbounded,
                                           kUnbounded, kUnbounded, kUnbounded, kUnbounded, kUnbounded, kUnbounded,
                                           kUnbounded, kUnbounded, kUnbounded, kUnbounded, kUnbounded, kUnbounded,
                                           kUnbounded, kUnbounded, kUnbounded, kUnbounded, kUnbounded, kUnbounded,
                                           kUnbounded, kUnbounded, kUnbounded, kUnbounded, kUnbounded, kUnbounded,
                                           kUnbounded, kUnbounded};

// The client arrays enabled through the commands since the batch began:
// vertex, normal, colour, and a bit per client unit for texture coordinates.
bool s_vertexOn = false;
bool s_normalOn = false;
bool s_colorOn = false;
uint32_t s_texCoordUnits = 0;
GLuint s_elementBuffer = 0;

int ClientUnit()
{
    GLint unit = GL_TEXTURE0_ARB;
    glGetIntegerv(GL_CLIENT_ACTIVE_TEXTURE_ARB, &unit);
    const int index = unit - GL_TEXTURE0_ARB;
    return index >= 0 && index < kClientUnits ? index : 0;
}

// A buffered pointer is an offset into the bound array buffer; with none
// bound it would be an address in client memory, so it counts as empty.
size_t BufferedElements()
{
    GLint bound = 0;
    glGetIntegerv(GL_ARRAY_BUFFER_BINDING_ARB, &bound);
    return bound != 0 ? kUnbounded : 0;
}

// A missing array counts as empty, in step with DataOf, which then gives OpenGL a null pointer:
// once enabled, such an array is reported for a draw of one vertex or more.
template <typename T>
size_t CountOf(const std::vector<T>* array)
{
    return array ? array->size() : 0;
}

// Reads a variable name of the group; its slot is the cell.
bool LoadVariable(Tokenizer& tokens, CommandList& list, int group, int array)
{
    const String name = tokens.NextToken();
    // The draw-time getters are each for one element type, so a name of another group is refused
    // here, before anything is appended or noted.
    if (ShaderVariables::GroupOf(name) != group)
        return false;
    const int slot = ShaderVariables::IndexOf(name);
    if (slot < 0)
        return false;
    list.AppendInt(slot);
    Note(array, ArrayCommands::Set);
    return true;
}

bool LoadSetVertexArray(Tokenizer& t, CommandList& l, Shader*, uint32_t)
{
    return LoadVariable(t, l, V3f, ArrayCommands::VertexArray);
}
bool LoadSetTextureArray(Tokenizer& t, CommandList& l, Shader*, uint32_t)
{
    return LoadVariable(t, l, V2f, ArrayCommands::TextureArray);
}
bool LoadSetColorArray(Tokenizer& t, CommandList& l, Shader*, uint32_t)
{
    return LoadVariable(t, l, V4c, ArrayCommands::ColorArray);
}
bool LoadSetNormalArray(Tokenizer& t, CommandList& l, Shader*, uint32_t)
{
    return LoadVariable(t, l, V3f, ArrayCommands::NormalArray);
}
bool LoadSetTexture1DArray(Tokenizer& t, CommandList& l, Shader*, uint32_t)
{
    return LoadVariable(t, l, F, ArrayCommands::TextureArray);
}
bool LoadSetBufferedVertexArray(Tokenizer&, CommandList&, Shader*, uint32_t)
{
    Note(ArrayCommands::VertexArray, ArrayCommands::Set);
    return true;
}
// The cell holds the vertex buffer's index of the set, not the name: mesh.textureCoords3 matches
// at n = 2 and stores TexCoords + 2. This needs the eight indices to follow one another in
// VertexBuffer.
bool LoadSetBufferedTextureArray(Tokenizer& tokens, CommandList& list, Shader*, uint32_t)
{
    static const char* const kSets[] = {"mesh.textureCoords1", "mesh.textureCoords2", "mesh.textureCoords3",
                                        "mesh.textureCoords4", "mesh.textureCoords5", "mesh.textureCoords6",
                                        "mesh.textureCoords7", "mesh.textureCoords8"};
    const char* word = tokens.NextToken();
    for (int n = 0; n < 8; ++n)
        if (std::strcmp(word, kSets[n]) == 0) {
            list.AppendInt(VertexBuffer::TexCoords + n);
            Note(ArrayCommands::TextureArray, ArrayCommands::Set);
            return true;
        }
    return false;
}
bool LoadSetBufferedNormalArray(Tokenizer&, CommandList&, Shader*, uint32_t)
{
    Note(ArrayCommands::NormalArray, ArrayCommands::Set);
    return true;
}
bool LoadSetBufferedColorArray(Tokenizer&, CommandList&, Shader*, uint32_t)
{
    Note(ArrayCommands::ColorArray, ArrayCommands::Set);
    return true;
}
template <int Array, int Flag>
bool LoadNote(Tokenizer&, CommandList&, Shader*, uint32_t)
{
    Note(Array, Flag);
    return true;
}

// The result points straight into the vector and OpenGL keeps it, so the array must not be resized
// or destroyed between the command and the draws that read it.
template <typename T>
const void* DataOf(const std::vector<T>* array)
{
    return array && !array->empty() ? static_cast<const void*>(array->data()) : nullptr;
}

const VertexBuffer* BufferOf(const MeshInstance* item)
{
    const Mesh* mesh = item ? item->variables.GetMesh() : nullptr;
    return mesh ? mesh->GetVertexBuffer() : nullptr;
}
const void* Offset(const VertexBuffer* buffer, int i)
{
    return reinterpret_cast<const void*>(static_cast<uintptr_t>(buffer->GetOffset(i)));
}

// pc moves past two cells, the command and its slot, even without an item; otherwise the slot
// would be read as the next command. The data is in client memory, so no array buffer may be bound
// here: OpenGL would take the address for an offset into it. Both rules hold for the next four
// functions too.
void DoSetVertexArray(CommandList& list, uint32_t& pc, MeshInstance* item, uint32_t)
{
    if (item) {
        const auto* array = item->variables.GetVector3fArray(list.IntArg(pc, 1));
        glVertexPointer(3, GL_FLOAT, 0, DataOf(array));
        ArrayCommands::NoteClientArray(ArrayCommands::VertexArray, CountOf(array));
    }
    pc += 2;
}
void DoSetTextureArray(CommandList& list, uint32_t& pc, MeshInstance* item, uint32_t)
{
    if (item) {
        const auto* array = item->variables.GetVector2fArray(list.IntArg(pc, 1));
        glTexCoordPointer(2, GL_FLOAT, 0, DataOf(array));
        ArrayCommands::NoteClientArray(ArrayCommands::TextureArray, CountOf(array));
    }
    pc += 2;
}
// Four bytes per colour with no gaps, as the stride of 0 says, so the vector's elements must be
// exactly that size.
void DoSetColorArray(CommandList& list, uint32_t& pc, MeshInstance* item, uint32_t)
{
    if (item) {
        const auto* array = item->variables.GetColorArray(list.IntArg(pc, 1));
        glColorPointer(4, GL_UNSIGNED_BYTE, 0, DataOf(array));
        ArrayCommands::NoteClientArray(ArrayCommands::ColorArray, CountOf(array));
    }
    pc += 2;
}
void DoSetNormalArray(CommandList& list, uint32_t& pc, MeshInstance* item, uint32_t)
{
    if (item) {
        const auto* array = item->variables.GetVector3fArray(list.IntArg(pc, 1));
        glNormalPointer(GL_FLOAT, 0, DataOf(array));
        ArrayCommands::NoteClientArray(ArrayCommands::NormalArray, CountOf(array));
    }
    pc += 2;
}
void DoSetTexture1DArray(CommandList& list, uint32_t& pc, MeshInstance* item, uint32_t)
{
    if (item) {
        const auto* array = item->variables.GetFloatArray(list.IntArg(pc, 1));
        glTexCoordPointer(1, GL_FLOAT, 0, DataOf(array));
        ArrayCommands::NoteClientArray(ArrayCommands::TextureArray, CountOf(array));
    }
    pc += 2;
}
// The buffered pointers need the mesh's vertex buffer; a mesh without one
// leaves the pointers as they were.
void DoSetBufferedVertexArray(CommandList&, uint32_t& pc, MeshInstance* item, uint32_t)
{
    if (const VertexBuffer* buffer = BufferOf(item)) {
        glVertexPointer(3, GL_FLOAT, 0, Offset(buffer, VertexBuffer::Positions));
        ArrayCommands::NoteClientArray(ArrayCommands::VertexArray, BufferedElements());
    }
    pc += 1;
}
void DoSetBufferedTextureArray(CommandList& list, uint32_t& pc, MeshInstance* item, uint32_t)
{
    if (const VertexBuffer* buffer = BufferOf(item)) {
        glTexCoordPointer(2, GL_FLOAT, 0, Offset(buffer, list.IntArg(pc, 1)));
        ArrayCommands::NoteClientArray(ArrayCommands::TextureArray, BufferedElements());
    }
    pc += 2;
}
void DoSetBufferedNormalArray(CommandList&, uint32_t& pc, MeshInstance* item, uint32_t)
{
    if (const VertexBuffer* buffer = BufferOf(item)) {
        glNormalPointer(GL_FLOAT, 0, Offset(buffer, VertexBuffer::Normals));
        ArrayCommands::NoteClientArray(ArrayCommands::NormalArray, BufferedElements());
    }
    pc += 1;
}
void DoSetBufferedColorArray(CommandList&, uint32_t& pc, MeshInstance* item, uint32_t)
{
    if (const VertexBuffer* buffer = BufferOf(item)) {
        glColorPointer(4, GL_UNSIGNED_BYTE, 0, Offset(buffer, VertexBuffer::Colors));
        ArrayCommands::NoteClientArray(ArrayCommands::ColorArray, BufferedElements());
    }
    pc += 1;
}
// Keeps the flags in step with the commands' own enables and disables. The default case is the
// texture coordinates, the one other array the templates below are used with. OpenGL enables those
// per client unit, so only the active unit's bit changes: with unit 2 active, on sets 4 and off
// clears it.
void NoteEnabled(GLenum array, bool on)
{
    switch (array) {
    case GL_VERTEX_ARRAY:
        s_vertexOn = on;
        break;
    case GL_NORMAL_ARRAY:
        s_normalOn = on;
        break;
    case GL_COLOR_ARRAY:
        s_colorOn = on;
        break;
    default: {
        const uint32_t bit = 1u << ClientUnit();
        s_texCoordUnits = on ? s_texCoordUnits | bit : s_texCoordUnits & ~bit;
        break;
    }
    }
}
template <GLenum Array>
void DoDisable(CommandList&, uint32_t& pc, MeshInstance*, uint32_t)
{
    glDisableClientState(Array);
    NoteEnabled(Array, false);
    pc += 1;
}
template <GLenum Array>
void DoEnable(CommandList&, uint32_t& pc, MeshInstance*, uint32_t)
{
    glEnableClientState(Array);
    NoteEnabled(Array, true);
    pc += 1;
}
// Has to run before the SetBuffered commands: OpenGL ties a pointer to the buffer bound when it is
// set, and BufferedElements counts 0 elements when none is.
void DoBindBuffer(CommandList&, uint32_t& pc, MeshInstance* item, uint32_t)
{
    if (const VertexBuffer* buffer = BufferOf(item))
        rnd::ExtensionHandler::glBindBufferARB(GL_ARRAY_BUFFER_ARB, buffer->GetBufferId());
    pc += 1;
}
void DoBindElementBuffer(CommandList&, uint32_t& pc, MeshInstance* item, uint32_t)
{
    if (const VertexBuffer* buffer = BufferOf(item))
        ArrayCommands::BindElementBuffer(buffer->GetElementBufferId());
    pc += 1;
}
// The element buffer goes through BindElementBuffer so that the kept copy follows. Pointers
// already set keep referring to the array buffer they were set with.
void DoUnbindBuffer(CommandList&, uint32_t& pc, MeshInstance*, uint32_t)
{
    ArrayCommands::BindElementBuffer(0);
    rnd::ExtensionHandler::glBindBufferARB(GL_ARRAY_BUFFER_ARB, 0);
    pc += 1;
}

} // namespace

// The two functions of a command must agree on its length: a Load function that appends one cell
// goes with a Do function that adds 2 to pc, one that appends none with one that adds 1.
void ArrayCommands::Register(CommandRegistry& registry)
{
    const std::vector<ParamDesc> source = {CommandFamily::Text("Source Array")};
    registry.Add("SetVertexArray", LoadSetVertexArray, DoSetVertexArray, source);
    registry.Add("SetTextureArray", LoadSetTextureArray, DoSetTextureArray, source);
    registry.Add("SetColorArray", LoadSetColorArray, DoSetColorArray, source);
    registry.Add("SetNormalArray", LoadSetNormalArray, DoSetNormalArray, source);
    registry.Add("SetBufferedVertexArray", LoadSetBufferedVertexArray, DoSetBufferedVertexArray, source);
    registry.Add("SetBufferedTextureArray", LoadSetBufferedTextureArray, DoSetBufferedTextureArray, source);
    registry.Add("SetBufferedNormalArray", LoadSetBufferedNormalArray, DoSetBufferedNormalArray, source);
    registry.Add("SetBufferedColorArray", LoadSetBufferedColorArray, DoSetBufferedColorArray, source);
    registry.Add("SetTexture1DArray", LoadSetTexture1DArray, DoSetTexture1DArray, source);
    registry.Add("DisableVertexArray", LoadNote<VertexArray, Disabled>, DoDisable<GL_VERTEX_ARRAY>);
    registry.Add("DisableTextureArray", LoadNote<TextureArray, Disabled>, DoDisable<GL_TEXTURE_COORD_ARRAY>);
    registry.Add("DisableColorArray", LoadNote<ColorArray, Disabled>, DoDisable<GL_COLOR_ARRAY>);
    registry.Add("DisableNormalArray", LoadNote<NormalArray, Disabled>, DoDisable<GL_NORMAL_ARRAY>);
    registry.Add("BindBuffer", LoadNote<Vbo, Disabled>, DoBindBuffer);
    registry.Add("BindElementBuffer", LoadNote<Vbo, Disabled>, DoBindElementBuffer);
    registry.Add("UnbindBuffer", LoadNote<Vbo, Disabled>, DoUnbindBuffer);
    registry.Add("EnableVertexArray", LoadNote<VertexArray, Enabled>, DoEnable<GL_VERTEX_ARRAY>);
    registry.Add("EnableTextureArray", LoadNote<TextureArray, Enabled>, DoEnable<GL_TEXTURE_COORD_ARRAY>);
    registry.Add("EnableNormalArray", LoadNote<NormalArray, Enabled>, DoEnable<GL_NORMAL_ARRAY>);
    registry.Add("EnableColorArray", LoadNote<ColorArray, Enabled>, DoEnable<GL_COLOR_ARRAY>);
}

bool ArrayCommands::CheckArrays()
{
    for (int i = 0; i < ArrayCount; ++i) {
        // The flags tell that a command occurs in the body, not where. All three together, 7,
        // pass; Enabled | Set = 5 is refused as not disabled, Enabled | Disabled = 3 as not set.
        // An array that is not enabled passes whatever else is noted.
        if ((s_flags[i] & Enabled) && !(s_flags[i] & Disabled)) {
            Log::Printf("ArrayCommands::CheckArrays : %s is not disabled", kArrayNames[i]);
            return false;
        }
        if ((s_flags[i] & Enabled) && !(s_flags[i] & Set)) {
            Log::Printf("ArrayCommands::CheckArrays : %s is not set", kArrayNames[i]);
            return false;
        }
        s_flags[i] = 0;
    }
    return true;
}

void ArrayCommands::ClearChecks()
{
    for (int& flags : s_flags)
        flags = 0;
}

int ArrayCommands::Flags(int array) { return array >= 0 && array < ArrayCount ? s_flags[array] : 0; }

ArrayCommands::Notes ArrayCommands::SaveChecks()
{
    Notes notes;
    std::copy(std::begin(s_flags), std::end(s_flags), notes.begin());
    return notes;
}

// Replaces the notes instead of adding to them, so what was noted after SaveChecks is dropped.
void ArrayCommands::RestoreChecks(const Notes& notes)
{
    std::copy(notes.begin(), notes.end(), std::begin(s_flags));
}

// Call it with the same client unit active as when the pointer was set, since texture coordinates
// are filed under that unit. Vbo and unknown indices are ignored.
void ArrayCommands::NoteClientArray(int array, size_t elements)
{
    switch (array) {
    case VertexArray:
        s_vertexElements = elements;
        break;
    case NormalArray:
        s_normalElements = elements;
        break;
    case ColorArray:
        s_colorElements = elements;
        break;
    case TextureArray:
        s_texCoordElements[ClientUnit()] = elements;
        break;
    default:
        break;
    }
}

void ArrayCommands::DisableClientArrays(bool keepVertexAndTexCoords)
{
    // Switched off without asking the flags, which know only what the commands enabled, not what
    // other code did.
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
    s_colorOn = false;
    s_normalOn = false;
    if (keepVertexAndTexCoords)
        return;
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
    s_vertexOn = false;
    // Texture coordinates an earlier shader left on other units would be
    // read by this batch's draws through stale pointers.
    const int active = ClientUnit();
    // The active unit was switched off just above. With unit 0 active and a mask of 5, this leaves
    // 4, so the loop visits unit 2 alone; with nothing left, no unit is switched at all.
    s_texCoordUnits &= ~(1u << active);
    if (s_texCoordUnits != 0) {
        for (int unit = 0; unit < kClientUnits; ++unit)
            if (s_texCoordUnits & (1u << unit)) {
                rnd::ExtensionHandler::glClientActiveTextureARB(GLenum(GL_TEXTURE0_ARB + unit));
                glDisableClientState(GL_TEXTURE_COORD_ARRAY);
            }
        rnd::ExtensionHandler::glClientActiveTextureARB(GLenum(GL_TEXTURE0_ARB + active));
        s_texCoordUnits = 0;
    }
}

// The count is how many elements the draw may reach, so for indexed drawing the highest index plus
// one. With 24 vertices, 24 positions and 20 enabled normals the answer is "Normal Array"; the
// same normals switched off are not looked at.
const char* ArrayCommands::ShortClientArray(size_t vertices)
{
    if (s_vertexOn && s_vertexElements < vertices)
        return kArrayNames[VertexArray];
    if (s_normalOn && s_normalElements < vertices)
        return kArrayNames[NormalArray];
    if (s_colorOn && s_colorElements < vertices)
        return kArrayNames[ColorArray];
    for (int unit = 0; unit < kClientUnits; ++unit)
        if ((s_texCoordUnits & (1u << unit)) && s_texCoordElements[unit] < vertices)
            return kArrayNames[TextureArray];
    return nullptr;
}

void ArrayCommands::BindElementBuffer(unsigned name)
{
    rnd::ExtensionHandler::glBindBufferARB(GL_ELEMENT_ARRAY_BUFFER_ARB, name);
    s_elementBuffer = name;
}

void ArrayCommands::ElementBufferDeleted(unsigned name)
{
    if (name != 0 && name == s_elementBuffer)
        s_elementBuffer = 0;
}

// Makes no OpenGL call, so it does not need the old context to be still there.
void ArrayCommands::ForgetElementBuffer()
{
    s_elementBuffer = 0;
}

unsigned ArrayCommands::BoundElementBuffer()
{
    return s_elementBuffer;
}
