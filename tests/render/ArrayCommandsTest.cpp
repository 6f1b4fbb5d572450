/*
 * Compiles array commands from text and checks them at three stages: the argument a line compiles
 * to, the record of enabled, set and disabled arrays that compiling leaves behind, and the OpenGL
 * state after the list has run on an item. The first two stages execute nothing; the last uses the
 * GL fixture with a one-triangle mesh. The record is static and outlives a test, so tests that
 * check it clear it first.
 */
#include "CommandTestSupport.h"

#include "render/ArrayCommands.h"
#include "render/ExtensionHandler.h"
#include "render/Mesh.h"
#include "render/VertexBuffer.h"

#include <sstream>

using command_test::CommandTest;
using command_test::LoadCase;

namespace {

class ArrayLoad : public CommandTest, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(ArrayLoad, CompilesTheSlotOrOffset)
{
    ASSERT_TRUE(Compile(list, GetParam().text));
    EXPECT_EQ(Args(list), GetParam().args);
}

// The expected number is the slot of the named array or, for the buffered texture command, the
// index of an offset in the vertex buffer. Auxiliary arrays count from one in the text and from
// zero in the slot: v2fAux2 gives 1. Buffered texture coordinates give their number plus one:
// textureCoords3 gives 4 and textureCoords8 gives 9. Commands that take no name compile to no
// arguments.
INSTANTIATE_TEST_SUITE_P(Commands, ArrayLoad,
                         ::testing::Values(LoadCase{"SetVertexArray mesh.coords", {5}},
                                           LoadCase{"SetVertexArray mesh.worldCoords", {9}},
                                           LoadCase{"SetNormalArray mesh.normals", {6}},
                                           LoadCase{"SetTextureArray mesh.textureCoords1", {4}},
                                           LoadCase{"SetTextureArray v2fAux2", {1}},
                                           LoadCase{"SetColorArray mesh.colors", {3}},
                                           LoadCase{"SetColorArray color", {0}},
                                           LoadCase{"SetTexture1DArray fAux2", {1}},
                                           LoadCase{"SetBufferedTextureArray mesh.textureCoords3", {4}},
                                           LoadCase{"SetBufferedTextureArray mesh.textureCoords8", {9}},
                                           LoadCase{"SetBufferedVertexArray", {}}, LoadCase{"UnbindBuffer", {}},
                                           LoadCase{"EnableColorArray", {}}));

class ArrayBadLoad : public CommandTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(ArrayBadLoad, FailsWithoutALine)
{
    EXPECT_FALSE(Compile(list, GetParam()));
    EXPECT_EQ(LogText(), "");
}

// Refused are arrays that do not suit the command, a name in the wrong case (`Color`, where
// `color` compiles), a texture set past the eighth, an auxiliary array for a buffered command, and
// a missing name. The failure is told by the return value alone; the log stays empty.
INSTANTIATE_TEST_SUITE_P(Commands, ArrayBadLoad,
                         ::testing::Values("SetVertexArray mesh.textureCoords1", "SetTextureArray mesh.coords",
                                           "SetNormalArray v3fAux2", "SetColorArray Color",
                                           "SetTexture1DArray v2fAux1", "SetBufferedTextureArray mesh.textureCoords9",
                                           "SetBufferedTextureArray v2fAux1", "SetVertexArray"));

// A body's commands compiled one after another, then the check.
struct CheckCase {
    // Commands separated by semicolons, without a space after them, since each piece is compiled
    // as it stands.
    const char* body;
    bool passes;
    // An empty string means that the log must stay empty.
    const char* logLine;
};

class ArrayCheck : public CommandTest, public ::testing::WithParamInterface<CheckCase> {};

TEST_P(ArrayCheck, RefusesAnArrayEnabledWithoutSetOrDisable)
{
    // Arrays recorded by an earlier test would otherwise be judged together with this body.
    ArrayCommands::ClearChecks();
    std::istringstream words(GetParam().body);
    std::string command, line;
    while (std::getline(words, line, ';'))
        ASSERT_TRUE(Compile(list, line)) << line;
    // The list has not been executed: the verdict rests on what compiling the lines recorded.
    EXPECT_EQ(ArrayCommands::CheckArrays(), GetParam().passes);
    if (*GetParam().logLine)
        EXPECT_TRUE(Logged(GetParam().logLine)) << LogText();
    else
        EXPECT_EQ(LogText(), "");
}

// An enabled array must be both set and disabled somewhere in the body, in whatever order:
// disabling first and enabling last passes too. An array that is set but not enabled is no fault.
// The plain, one-dimensional and buffered texture commands share one record, so the latter two
// also count as setting the texture array. In the body with normals and colours, the complete
// normal array passes and the colour array is the one reported.
INSTANTIATE_TEST_SUITE_P(
    Bodies, ArrayCheck,
    ::testing::Values(
        CheckCase{"EnableVertexArray;SetVertexArray mesh.coords;DisableVertexArray", true, ""},
        CheckCase{"DisableVertexArray;SetVertexArray mesh.coords;EnableVertexArray", true, ""},
        CheckCase{"EnableVertexArray;SetVertexArray mesh.coords", false,
                  "ArrayCommands::CheckArrays : Vertex Array is not disabled"},
        CheckCase{"EnableTextureArray;DisableTextureArray", false, "ArrayCommands::CheckArrays : Texture Array is not set"},
        CheckCase{"EnableTextureArray;SetTexture1DArray fAux1;DisableTextureArray", true, ""},
        CheckCase{"EnableTextureArray;SetBufferedTextureArray mesh.textureCoords2;DisableTextureArray", true, ""},
        CheckCase{"EnableNormalArray;SetBufferedNormalArray;DisableNormalArray;EnableColorArray;DisableColorArray",
                  false, "ArrayCommands::CheckArrays : Color Array is not set"},
        CheckCase{"SetNormalArray mesh.normals;DisableNormalArray", true, ""},
        CheckCase{"BindBuffer;BindElementBuffer;UnbindBuffer", true, ""}));

TEST_F(CommandTest, APassedCheckForgetsTheBodyAndAFailedOneKeepsWhatItReported)
{
    ArrayCommands::ClearChecks();
    ASSERT_TRUE(Compile(list, "EnableNormalArray"));
    ASSERT_TRUE(Compile(list, "SetNormalArray mesh.normals"));
    ASSERT_TRUE(Compile(list, "DisableNormalArray"));
    ASSERT_TRUE(Compile(list, "EnableColorArray"));
    // The normal array has its three commands and passes; the colour array is enabled but neither
    // set nor disabled, so the check fails there.
    EXPECT_FALSE(ArrayCommands::CheckArrays());
    // Arrays before the failing one are cleared, the failing one is kept.
    EXPECT_EQ(ArrayCommands::Flags(ArrayCommands::NormalArray), 0);
    EXPECT_EQ(ArrayCommands::Flags(ArrayCommands::ColorArray), int(ArrayCommands::Enabled));
    // The failed check left the colour flag in place, so it has to be cleared by hand before the
    // next check can pass.
    ArrayCommands::ClearChecks();
    EXPECT_TRUE(ArrayCommands::CheckArrays());
}

// Gives the item a mesh with one triangle. The texture sets filled are the first and the third, so
// a test that names textureCoords3 can tell a right index from a fall back to the first set.
class ArrayGl : public command_test::CommandGlTest {
protected:
    void SetUp() override
    {
        command_test::CommandGlTest::SetUp();
        // A skip in the base class returns from the base's SetUp only, so this one has to stop by
        // itself.
        if (IsSkipped())
            return;
        mesh.positions = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}};
        mesh.normals = {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}};
        mesh.texCoords[0] = {{0, 0}, {1, 0}, {1, 1}};
        mesh.texCoords[2] = {{0, 0}, {1, 0}, {1, 1}};
        mesh.colors = {{1, 2, 3, 4}, {1, 2, 3, 4}, {1, 2, 3, 4}};
        mesh.groups.resize(1);
        mesh.groups[0].indices = {0, 1, 2};
        item.SetMesh(&mesh);
    }
    void* Pointer(GLenum which)
    {
        void* p = nullptr;
        glGetPointerv(which, &p);
        return p;
    }
    GLint Integer(GLenum which)
    {
        GLint v = 0;
        glGetIntegerv(which, &v);
        return v;
    }
    Mesh mesh;
};

TEST_F(ArrayGl, PointersGoToTheItemsVariableArrays)
{
    for (const char* text : {"SetVertexArray mesh.coords", "SetNormalArray mesh.normals",
                             "SetTextureArray mesh.textureCoords3", "SetColorArray mesh.colors"})
        ASSERT_TRUE(Compile(list, text));
    list.Execute(&item);
    // No buffer is bound, so OpenGL holds the addresses of the mesh's own vectors. They stay valid
    // only as long as those vectors are not reallocated.
    EXPECT_EQ(Pointer(GL_VERTEX_ARRAY_POINTER), mesh.positions.data());
    EXPECT_EQ(Pointer(GL_NORMAL_ARRAY_POINTER), mesh.normals.data());
    // textureCoords3 counts from one, hence index 2 here.
    EXPECT_EQ(Pointer(GL_TEXTURE_COORD_ARRAY_POINTER), mesh.texCoords[2].data());
    EXPECT_EQ(Pointer(GL_COLOR_ARRAY_POINTER), mesh.colors.data());
    EXPECT_EQ(Integer(GL_COLOR_ARRAY_TYPE), GL_UNSIGNED_BYTE);
    EXPECT_EQ(Integer(GL_TEXTURE_COORD_ARRAY_SIZE), 2);
}

TEST_F(ArrayGl, OneDimensionalCoordinatesComeFromAFloatArray)
{
    // fAux1 is float array 0, with one coordinate for each of the three vertices; the size OpenGL
    // reports must therefore be 1, not the 2 of a mesh texture set.
    item.variables.GetFloatArray(0)->assign({0.5f, 0.25f, 1.0f});
    Run("SetTexture1DArray fAux1");
    EXPECT_EQ(Pointer(GL_TEXTURE_COORD_ARRAY_POINTER), item.variables.GetFloatArray(0)->data());
    EXPECT_EQ(Integer(GL_TEXTURE_COORD_ARRAY_SIZE), 1);
}

TEST_F(ArrayGl, EnableAndDisableSwitchTheClientStates)
{
    Run("EnableNormalArray");
    EXPECT_TRUE(glIsEnabled(GL_NORMAL_ARRAY));
    // A list of its own, so that the disable command runs alone.
    CommandList off;
    ASSERT_TRUE(Compile(off, "DisableNormalArray"));
    off.Execute(&item);
    EXPECT_FALSE(glIsEnabled(GL_NORMAL_ARRAY));
}

TEST_F(ArrayGl, BufferedPointersAreOffsetsIntoTheBoundVertexBuffer)
{
    // The buffer has to exist before the list runs, as the bind commands take its ids from the
    // mesh.
    ASSERT_TRUE(mesh.ConstructVertexBuffer(true, true, true, false));
    const VertexBuffer* buffer = mesh.GetVertexBuffer();
    // BindBuffer comes before the pointer commands because OpenGL ties a pointer to the array
    // buffer bound at the time of the call; with none bound, the offsets would be taken for
    // addresses in memory.
    for (const char* text : {"BindBuffer", "BindElementBuffer", "SetBufferedVertexArray", "SetBufferedNormalArray",
                             "SetBufferedTextureArray mesh.textureCoords3", "SetBufferedColorArray"})
        ASSERT_TRUE(Compile(list, text));
    list.Execute(&item);
    EXPECT_EQ(Integer(GL_ARRAY_BUFFER_BINDING), GLint(buffer->GetBufferId()));
    EXPECT_EQ(Integer(GL_ELEMENT_ARRAY_BUFFER_BINDING), GLint(buffer->GetElementBufferId()));
    // Positions lie at the start of the buffer, so their offset is 0.
    EXPECT_EQ(reinterpret_cast<uintptr_t>(Pointer(GL_VERTEX_ARRAY_POINTER)), 0u);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(Pointer(GL_NORMAL_ARRAY_POINTER)), uintptr_t(buffer->GetOffset(1)));
    // Offset index 4 is what textureCoords3 compiles to. Index 1 is for the normals, the eight
    // texture sets take 2 to 9, and the colours follow at 10.
    EXPECT_EQ(reinterpret_cast<uintptr_t>(Pointer(GL_TEXTURE_COORD_ARRAY_POINTER)), uintptr_t(buffer->GetOffset(4)));
    EXPECT_EQ(reinterpret_cast<uintptr_t>(Pointer(GL_COLOR_ARRAY_POINTER)), uintptr_t(buffer->GetOffset(10)));
    // One UnbindBuffer has to release both the vertex and the element binding.
    CommandList unbind;
    ASSERT_TRUE(Compile(unbind, "UnbindBuffer"));
    unbind.Execute(&item);
    EXPECT_EQ(Integer(GL_ARRAY_BUFFER_BINDING), 0);
    EXPECT_EQ(Integer(GL_ELEMENT_ARRAY_BUFFER_BINDING), 0);
}

TEST_F(ArrayGl, BufferCommandsOfAMeshWithoutABufferBindNothing)
{
    // A known address is set first. Had the buffered command gone ahead without a buffer, it would
    // have replaced this pointer, and the last check would show it.
    glVertexPointer(3, GL_FLOAT, 0, mesh.positions.data());
    Run("BindBuffer");
    CommandList pointer;
    ASSERT_TRUE(Compile(pointer, "SetBufferedVertexArray"));
    pointer.Execute(&item);
    EXPECT_EQ(Integer(GL_ARRAY_BUFFER_BINDING), 0);
    EXPECT_EQ(Pointer(GL_VERTEX_ARRAY_POINTER), mesh.positions.data());
}

} // namespace
