#pragma once
#include <array>
#include <cstddef>

class CommandRegistry;

// The client vertex array commands: point OpenGL's arrays at shader
// variables or at offsets in the mesh's vertex buffer, enable and disable
// them, bind and unbind the buffers. While a shader compiles, their Load
// functions note which arrays its bodies enable, disable and set;
// CheckArrays, run at every body's end, refuses a body that enables an
// array without setting it or without disabling it again.
class ArrayCommands {
public:
    enum ArrayIndex { VertexArray = 0, TextureArray = 1, NormalArray = 2, ColorArray = 3, Vbo = 4, ArrayCount = 5 };
    enum Flag { Enabled = 1, Disabled = 2, Set = 4 };

    static void Register(CommandRegistry& registry);

    // Checks and clears the notes gathered since the last check; false after
    // logging the first array, in index order, that is enabled but not
    // disabled or not set (the notes from that one on are kept).
    static bool CheckArrays();
    // Forgets every note: a shader that failed to load must not leave notes
    // that refuse the next one.
    static void ClearChecks();
    // The notes of one array (Flag bits).
    static int Flags(int array);
    // All notes, to put back those of a block that failed to compile.
    using Notes = std::array<int, ArrayCount>;
    static Notes SaveChecks();
    static void RestoreChecks(const Notes& notes);

    // Draw-time record of how many elements the client arrays were last
    // pointed at (texture coordinates per client unit), so that a draw never
    // makes OpenGL read past an array: a pointer into a vertex buffer, or
    // one set elsewhere, counts as long enough.
    static void NoteClientArray(int array, size_t elements);
    // A batch's starting state: the colour and normal arrays off, and unless
    // `keepVertexAndTexCoords` the vertex array and the texture coordinates
    // of the active client unit and of every unit a command left them
    // enabled on, so that the batch's draws read only what its own shader
    // enables.
    static void DisableClientArrays(bool keepVertexAndTexCoords);
    // The name of the first array ("Vertex Array", "Normal Array", "Color
    // Array", "Texture Array") that a command enabled (texture coordinates
    // per client unit) and that holds fewer than `vertices` elements; null
    // when every one holds them.
    static const char* ShortClientArray(size_t vertices);

    // The element buffer bound, kept here so that a draw need not ask
    // OpenGL: every bind of one goes through BindElementBuffer, and the
    // deletion of one through ElementBufferDeleted (OpenGL unbinds a bound
    // buffer it deletes). A context made anew, or lost, has none bound
    // (ForgetElementBuffer).
    static void BindElementBuffer(unsigned name);
    static void ElementBufferDeleted(unsigned name);
    static void ForgetElementBuffer();
    static unsigned BoundElementBuffer();
};
