/*
 * Checks render-state and draw commands from text to picture. A line of text is compiled into
 * argument cells of a command list, and executing that list on an item changes the item's
 * variables or OpenGL's state, or draws the item's mesh. The first suites look at the cells and at
 * rejected text, the next at variables and state read back, and the rest at single pixels. The
 * later fixtures cover draws that must be refused, where indices pass an enabled array or a needed
 * buffer is not bound. Order matters there: buffers are bound before pointers are set, and
 * pointers before the draw.
 */
#include "CommandTestSupport.h"

#include "GlPixels.h"
#include "render/ExtensionHandler.h"
#include "render/Mesh.h"
#include "render/OGL.h"
#include "render/OwnerDrawable.h"
#include <GL/glext.h>
#include "render/VertexBuffer.h"

#include <cstring>
#include <memory>

using command_test::CommandTest;
using command_test::Bits;
using command_test::LoadCase;

namespace {

// Each case is a command text with the cells it must compile to. Floats are stored by their bit
// pattern in an integer cell, which is why the table wraps them in Bits.
class OGLStateLoad : public CommandTest, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(OGLStateLoad, CompilesItsArguments)
{
    ASSERT_TRUE(Compile(list, GetParam().text));
    EXPECT_EQ(Args(list), GetParam().args);
}

// Several rows fix how odd input is turned into cells. In SetStaticColor, 300 wraps to 300 - 256 =
// 44, -1 becomes 255 and 0.9 is cut to 0, while fog colours are divided by 255 and kept as floats.
// DepthWrite takes any case, and a word it does not know, such as "yse", counts as no. For a
// variable the cells are its number and the component to start from, so "col.z" gives 0 and 2.
INSTANTIATE_TEST_SUITE_P(
    Commands, OGLStateLoad,
    ::testing::Values(LoadCase{"Blend one one", {GL_ONE, GL_ONE}},
                      LoadCase{"Blend dst_color src_color", {GL_DST_COLOR, GL_SRC_COLOR}},
                      LoadCase{"Blend src_alpha_saturate one_minus_dst_alpha",
                               {GL_SRC_ALPHA_SATURATE, GL_ONE_MINUS_DST_ALPHA}},
                      LoadCase{"Enable cull", {GL_CULL_FACE}}, LoadCase{"Disable depth_test", {GL_DEPTH_TEST}},
                      LoadCase{"SetStaticColor 300 -1 0.9 255", {44, 255, 0, 255}},
                      LoadCase{"ColorMask TRUE false True FALSE", {1, 0, 1, 0}},
                      LoadCase{"DepthFunc lequal", {GL_LEQUAL}},
                      LoadCase{"SetAlphaFunc greater 0.5", {GL_GREATER, Bits(0.5f)}},
                      LoadCase{"PolygonMode front_and_back line", {GL_FRONT_AND_BACK, GL_LINE}},
                      LoadCase{"LineWidth 2.5", {Bits(2.5f)}}, LoadCase{"CullFace front", {GL_FRONT}},
                      LoadCase{"SetFogMode exp2", {GL_EXP2}}, LoadCase{"SetFogDensity 0.25", {Bits(0.25f)}},
                      LoadCase{"SetFogColor 255 0 0 255", {Bits(1.0f), 0, 0, Bits(1.0f)}},
                      LoadCase{"DepthWrite YES", {1}}, LoadCase{"DepthWrite no", {0}},
                      LoadCase{"DepthWrite yse", {0}}, LoadCase{"OwnerDraw 3.7", {3}},
                      LoadCase{"SetStaticColorFromVariable col", {0, 0}},
                      LoadCase{"SetStaticColorFromVariable col.z", {0, 2}}, LoadCase{"Draw", {}},
                      LoadCase{"BufferDraw", {}}, LoadCase{"DrawDisplayList", {}},
                      LoadCase{"EnableStaticColor", {}}, LoadCase{"DisableDepthMask", {}}));

struct BadCase {
    const char* text;
    const char* logLine; // empty: the command writes none
};

class OGLStateBadLoad : public CommandTest, public ::testing::WithParamInterface<BadCase> {};

TEST_P(OGLStateBadLoad, FailsWithItsLine)
{
    EXPECT_FALSE(Compile(list, GetParam().text));
    // Tests the first character, which is the terminator for an empty text. In that case the whole
    // log must be empty, so a command that starts to write a line of its own fails here.
    if (*GetParam().logLine)
        EXPECT_TRUE(Logged(GetParam().logLine)) << LogText();
    else
        EXPECT_EQ(LogText(), "");
}

// Most of these words are close to valid ones. Command names and blend, cull and comparison words
// are matched with their case, unlike the truth words of ColorMask. A blend factor must also suit
// its side: dst_color is accepted as a source but not as a destination, and src_color the other
// way round. ColorMask refuses "yes", although DepthWrite takes it.
INSTANTIATE_TEST_SUITE_P(
    Commands, OGLStateBadLoad,
    ::testing::Values(BadCase{"Blend ONE one", ""}, BadCase{"Blend one dst_color", ""},
                      BadCase{"Blend src_color one", ""}, BadCase{"Enable Cull", ""},
                      BadCase{"CullFace front_and_back", ""}, BadCase{"ColorMask true false yes true", ""},
                      BadCase{"DepthFunc LESS", ""}, BadCase{"SetAlphaFunc sometimes 0.5", ""},
                      BadCase{"PolygonMode front lines", ""}, BadCase{"draw", ""},
                      BadCase{"SetFogMode EXP", "OGLStateCommands::LoadSetFogMode : unknown mode 'EXP'"},
                      BadCase{"SetStaticColorFromVariable nothing",
                              "OGLStateCommands::LoadSetStaticColorFromVariable : UNKNOWN VARIABLE - 'nothing'"}));


} // namespace

namespace {

// Runs commands that touch just the item's variables and its owner, so no OpenGL window is needed.
class OGLStateRun : public CommandTest {};

TEST_F(OGLStateRun, StaticColorFromVariableTakesTheFirstFourFloats)
{
    Run("SetStaticColorFromVariable col");
    const ColorRGBA c = item.variables.StaticColor();
    EXPECT_EQ(c, (ColorRGBA{10, 20, 30, 40}));
}

TEST_F(OGLStateRun, StaticColorFromAShortVariableSetsOnlyWhatItHas)
{
    // Our stand-in keeps "one" at a single float.
    item.variables.StaticColor() = ColorRGBA{1, 2, 3, 4};
    Run("SetStaticColorFromVariable one");
    // The single float 7 replaces the red value; the other three keep what was there before, and
    // nothing is read past the end of the variable.
    EXPECT_EQ(item.variables.StaticColor(), (ColorRGBA{7, 2, 3, 4}));
}

TEST_F(OGLStateRun, StaticColorFromVariableWithoutATableChangesNothing)
{
    // The table is taken away before the command runs, so the lookup has to cope with a null
    // pointer and leave the old colour alone.
    item.variables.symbols = nullptr;
    item.variables.StaticColor() = ColorRGBA{1, 2, 3, 4};
    Run("SetStaticColorFromVariable col");
    EXPECT_EQ(item.variables.StaticColor(), (ColorRGBA{1, 2, 3, 4}));
}

// Keeps the numbers in the order of the calls, so a test sees order and repeats as well as the
// values.
struct Recorder : OwnerDrawable {
    void OwnerDraw(int number) override { numbers.push_back(number); }
    std::vector<int> numbers;
};

TEST_F(OGLStateRun, CommandsAdvancePastTheirCellsAndOwnerDrawCallsTheOwner)
{
    Recorder owner;
    item.owner = &owner;
    // The commands have four cells, one and one. If the first stepped on by a wrong amount, the
    // next would start at the wrong cell and the owner would not receive 5 and then -2. The
    // negative number also shows that the sign survives storage in a cell.
    ASSERT_TRUE(Compile(list, "SetStaticColor 1 2 3 4"));
    ASSERT_TRUE(Compile(list, "OwnerDraw 5"));
    ASSERT_TRUE(Compile(list, "OwnerDraw -2"));
    list.Execute(&item);
    EXPECT_EQ(item.variables.StaticColor(), (ColorRGBA{1, 2, 3, 4}));
    EXPECT_EQ(owner.numbers, (std::vector<int>{5, -2}));
}

// Without an owner the command still steps over its cells, so the command
// after it runs; it changes no variable and writes no line.
TEST_F(OGLStateRun, OwnerDrawWithoutOwnerDoesNothing)
{
    ASSERT_EQ(item.owner, nullptr);
    item.variables.StaticColor() = ColorRGBA{9, 9, 9, 9};
    ASSERT_TRUE(Compile(list, "OwnerDraw 1"));
    ASSERT_TRUE(Compile(list, "SetStaticColorFromVariable col"));
    // A further ownerless command at the end of the list checks that running off the end is clean
    // after it too.
    ASSERT_TRUE(Compile(list, "OwnerDraw 2"));
    list.Execute(&item);
    EXPECT_EQ(item.variables.StaticColor(), (ColorRGBA{10, 20, 30, 40}));
    // The variable was the source of the colour; its own values must be unchanged.
    EXPECT_EQ(*item.variables.GetSymbol(0), (std::vector<float>{10, 20, 30, 40}));
    EXPECT_EQ(LogText(), "");
}

// Adds a mesh to the OpenGL command fixture. The item is given the mesh's address, so the mesh is
// a member and lives as long as the test body that draws it.
class OGLStateGl : public command_test::CommandGlTest {
protected:
    // A 40 x 40 quad at (10, 10) in window pixels, one triangle group.
    void MakeQuad()
    {
        gl_pixels::PixelProjection(kSize, kSize);
        mesh.positions = {{10, 10, 0}, {50, 10, 0}, {50, 50, 0}, {10, 50, 0}};
        mesh.groups.resize(2);
        // The first group is deliberately empty: a draw has to step over it and still reach the
        // second. The highest index in the mesh is 3, the number the guard tests below depend on.
        mesh.groups[0].indices = {};
        mesh.groups[1].indices = {0, 1, 2, 0, 2, 3};
        item.SetMesh(&mesh);
    }
    Mesh mesh;
};

// One command, one state to ask OpenGL for, and the leading values expected. A command that sets
// several states appears in the table once for each.
struct StateCase {
    const char* text;
    GLenum query;
    std::vector<float> expected;
};

class OGLStateGlState : public OGLStateGl, public ::testing::WithParamInterface<StateCase> {};

TEST_P(OGLStateGlState, ReadsBackWhatTheCommandSet)
{
    Run(GetParam().text);
    // Four floats are room enough for the largest answers asked for here, the fog colour and the
    // colour mask. Just as many values are compared as the case lists.
    float values[4] = {};
    glGetFloatv(GetParam().query, values);
    for (size_t i = 0; i < GetParam().expected.size(); ++i)
        EXPECT_NEAR(values[i], GetParam().expected[i], 1e-4) << GetParam().text << " value " << i;
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

// "Blend src_alpha one" is listed three times because it sets the source factor, the destination
// factor and the blending switch. A fog colour value of 51 is expected back as 51 / 255 = 0.2,
// which is why the comparison allows a small tolerance.
INSTANTIATE_TEST_SUITE_P(
    Commands, OGLStateGlState,
    ::testing::Values(StateCase{"Blend src_alpha one", GL_BLEND_SRC, {float(GL_SRC_ALPHA)}},
                      StateCase{"Blend src_alpha one", GL_BLEND_DST, {float(GL_ONE)}},
                      // (one, zero) is no blending: the rasteriser is spared it.
                      StateCase{"Blend one zero", GL_BLEND, {0}}, StateCase{"Blend src_alpha one", GL_BLEND, {1}},
                      StateCase{"Enable fog", GL_FOG, {1}}, StateCase{"Disable depth_test", GL_DEPTH_TEST, {0}},
                      StateCase{"DepthFunc greater", GL_DEPTH_FUNC, {float(GL_GREATER)}},
                      StateCase{"SetAlphaFunc notequal 0.25", GL_ALPHA_TEST_REF, {0.25f}},
                      StateCase{"SetAlphaFunc notequal 0.25", GL_ALPHA_TEST_FUNC, {float(GL_NOTEQUAL)}},
                      StateCase{"PolygonMode front_and_back line", GL_POLYGON_MODE, {float(GL_LINE), float(GL_LINE)}},
                      StateCase{"LineWidth 2", GL_LINE_WIDTH, {2}},
                      StateCase{"CullFace front", GL_CULL_FACE_MODE, {float(GL_FRONT)}},
                      StateCase{"SetFogMode exp", GL_FOG_MODE, {float(GL_EXP)}},
                      StateCase{"SetFogDensity 0.5", GL_FOG_DENSITY, {0.5f}},
                      StateCase{"SetFogColor 255 51 0 255", GL_FOG_COLOR, {1, 0.2f, 0, 1}},
                      StateCase{"ColorMask true false true false", GL_COLOR_WRITEMASK, {1, 0, 1, 0}},
                      StateCase{"DepthWrite Yes", GL_DEPTH_WRITEMASK, {1}},
                      StateCase{"DepthWrite nope", GL_DEPTH_WRITEMASK, {0}},
                      StateCase{"DisableDepthMask", GL_DEPTH_WRITEMASK, {0}}));

TEST_F(OGLStateGl, EnableStaticColorMakesTheStaticColorCurrent)
{
    Run("SetStaticColor 300 128 0 255");
    // The first command stores the colour in the item's variables, and this separate list hands it
    // on to OpenGL. The value has to survive between the two lists, including the wrapped red: 300
    // becomes 44, read back as 44 / 255.
    CommandList apply;
    ASSERT_TRUE(Compile(apply, "EnableStaticColor"));
    apply.Execute(&item);
    float color[4] = {};
    glGetFloatv(GL_CURRENT_COLOR, color);
    EXPECT_NEAR(color[0], 44 / 255.0f, 1e-3);
    EXPECT_NEAR(color[1], 128 / 255.0f, 1e-3);
    EXPECT_NEAR(color[2], 0, 1e-3);
}

TEST_F(OGLStateGl, DrawFillsTheMeshFromClientArraysAndSkipsEmptyGroups)
{
    MakeQuad();
    // The array is enabled and pointed at the mesh's positions before the draw and disabled after
    // it. The static colour is set first and made current next, since the mesh has no colours of
    // its own.
    for (const char* text : {"EnableVertexArray", "SetVertexArray mesh.coords", "SetStaticColor 255 0 0 255",
                             "EnableStaticColor", "Draw", "DisableVertexArray"})
        ASSERT_TRUE(Compile(list, text)) << text;
    list.Execute(&item);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    // The quad spans 10 to 50 on both axes, so (30, 30) is its middle and (5, 5) lies outside it.
    EXPECT_EQ(gl_pixels::At(30, 30), (gl_pixels::Rgba{255, 0, 0, 255}));
    EXPECT_EQ(gl_pixels::At(5, 5), (gl_pixels::Rgba{0, 0, 0, 255}));
}

TEST_F(OGLStateGl, BufferDrawDrawsFromTheVertexBuffer)
{
    MakeQuad();
    // All four arguments are false, so just positions and indices are uploaded and the arrays stay
    // in memory.
    ASSERT_TRUE(mesh.ConstructVertexBuffer(false, false, false, false));
    // Both buffers are bound first: the vertex pointer and the index pointer are then offsets into
    // them, not addresses. The unbind at the end keeps later client-array draws from being read as
    // offsets.
    for (const char* text : {"BindBuffer", "BindElementBuffer", "EnableVertexArray", "SetBufferedVertexArray",
                             "SetStaticColor 0 255 0 255", "EnableStaticColor", "BufferDraw", "DisableVertexArray",
                             "UnbindBuffer"})
        ASSERT_TRUE(Compile(list, text)) << text;
    list.Execute(&item);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    EXPECT_EQ(gl_pixels::At(30, 30), (gl_pixels::Rgba{0, 255, 0, 255}));
}

TEST_F(OGLStateGl, BufferDrawAndDisplayListOfAMeshWithoutThemDrawNothing)
{
    MakeQuad();
    // The mesh has neither a vertex buffer nor a display list. Both commands must notice this and
    // issue no OpenGL call that would raise an error.
    Run("BufferDraw");
    CommandList displayList;
    ASSERT_TRUE(Compile(displayList, "DrawDisplayList"));
    displayList.Execute(&item);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    EXPECT_EQ(gl_pixels::At(30, 30), (gl_pixels::Rgba{0, 0, 0, 255}));
}

TEST_F(OGLStateGl, DrawDisplayListCallsTheMeshList)
{
    MakeQuad();
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, mesh.positions.data());
    ASSERT_TRUE(mesh.BuildDisplayList());
    glDisableClientState(GL_VERTEX_ARRAY);
    // Wiped after the list is built, so a blue pixel later can come from the list call alone.
    glClear(GL_COLOR_BUFFER_BIT);
    // The mesh has no colours, so the list records none and takes the colour current when it is
    // called.
    glColor4ub(0, 0, 255, 255);
    Run("DrawDisplayList");
    EXPECT_EQ(gl_pixels::At(30, 30), (gl_pixels::Rgba{0, 0, 255, 255}));
}

} // namespace

namespace {

class OGLStateGuard : public OGLStateGl {};

TEST_F(OGLStateGuard, AMeshWhoseIndicesPassAnEnabledArrayIsNotDrawn)
{
    MakeQuad();
    // v3fAux1 holds two positions, the quad indexes four.
    item.variables.GetVector3fArray(0)->assign({{10, 10, 0}, {50, 10, 0}});
    // Index 3 needs four positions and the array has two. Without the check OpenGL would read past
    // the end of client memory, so the whole mesh is left out rather than part of it.
    for (const char* text : {"EnableVertexArray", "SetVertexArray v3fAux1", "EnableStaticColor", "Draw",
                             "DisableVertexArray"})
        ASSERT_TRUE(Compile(list, text)) << text;
    item.variables.StaticColor() = ColorRGBA{255, 255, 255, 255};
    list.Execute(&item);
    EXPECT_EQ(gl_pixels::At(30, 30), (gl_pixels::Rgba{0, 0, 0, 255}));
}

TEST_F(OGLStateGuard, AMeshLeftUndrawnIsLoggedOnceWhateverTheCommand)
{
    MakeQuad();
    item.variables.GetVector3fArray(0)->assign({{10, 10, 0}, {50, 10, 0}});
    for (const char* text : {"EnableVertexArray", "SetVertexArray v3fAux1", "Draw", "BufferDraw", "Draw",
                             "DisableVertexArray"})
        ASSERT_TRUE(Compile(list, text)) << text;
    // Three draw commands over three frames make nine refused draws of the same mesh, and one line
    // is expected from all of them.
    for (int frame = 0; frame < 3; ++frame)
        list.Execute(&item);
    const std::string line = "OGLStateCommands::DoDraw : mesh " + std::to_string(mesh.GetId()) +
                             " not drawn, index 3 is past the end of the Vertex Array";
    const std::string log = LogText();
    const size_t at = log.find(line);
    ASSERT_NE(at, std::string::npos) << log;
    // Searches for the shared words "not drawn", not the full line, so a second message from
    // BufferDraw, with a different reason, would be found as well.
    EXPECT_EQ(log.find("not drawn", at + line.size()), std::string::npos) << log;

    // Another mesh, drawn from a buffer it does not have (its client arrays
    // are long enough now), gets its own line.
    item.variables.GetVector3fArray(0)->assign(mesh.positions.begin(), mesh.positions.end());
    Mesh other;
    other.positions = mesh.positions;
    other.groups = mesh.groups;
    item.SetMesh(&other);
    // Draw now succeeds, since the array holds four positions, so the refusal comes from
    // BufferDraw. Executing the list twice shows that this line is written once too.
    list.Execute(&item);
    list.Execute(&item);
    const std::string buffer =
        "OGLStateCommands::DoBufferDraw : mesh " + std::to_string(other.GetId()) + " not drawn, it has no vertex buffer";
    EXPECT_TRUE(Logged(buffer)) << LogText();
    EXPECT_EQ(LogText().find(buffer, LogText().find(buffer) + 1), std::string::npos);
}

TEST_F(OGLStateGuard, AShortArrayThatIsNotEnabledDoesNotStopTheDraw)
{
    MakeQuad();
    // The texture and colour pointers are set but their arrays are never enabled. OpenGL does not
    // read a disabled array, so the check must ignore their length and let the quad through.
    for (const char* text : {"SetTextureArray v2fAux1", "SetColorArray v4cAux2", "EnableVertexArray",
                             "SetVertexArray mesh.coords", "EnableStaticColor", "Draw", "DisableVertexArray"})
        ASSERT_TRUE(Compile(list, text)) << text;
    item.variables.StaticColor() = ColorRGBA{255, 255, 255, 255};
    list.Execute(&item);
    EXPECT_EQ(gl_pixels::At(30, 30), (gl_pixels::Rgba{255, 255, 255, 255}));
}

TEST_F(OGLStateGuard, AShortTextureArrayOnAnotherEnabledUnitStopsTheDraw)
{
    MakeQuad();
    // The short array is enabled on unit 1, and unit 0 is active again by the time of the draw. A
    // check of the active unit alone would miss it, though OpenGL would still read the array.
    for (const char* text : {"ActivateTextureUnit 1", "EnableTextureArray", "SetTextureArray v2fAux1",
                             "ActivateTextureUnit 0", "EnableVertexArray", "SetVertexArray mesh.coords",
                             "EnableStaticColor", "Draw", "DisableVertexArray"})
        ASSERT_TRUE(Compile(list, text)) << text;
    item.variables.StaticColor() = ColorRGBA{255, 255, 255, 255};
    list.Execute(&item);
    EXPECT_EQ(gl_pixels::At(30, 30), (gl_pixels::Rgba{0, 0, 0, 255}));
    GLint client = 0;
    glGetIntegerv(GL_CLIENT_ACTIVE_TEXTURE_ARB, &client);
    // Looking at another unit's array means switching the client unit. The draw has to put it
    // back, or the next texture array command would act on the wrong unit.
    EXPECT_EQ(client, GL_TEXTURE0_ARB);
}

} // namespace

namespace {

class OGLStateBufferGuard : public OGLStateGl {};

TEST_F(OGLStateBufferGuard, BufferDrawWithoutTheElementBufferBoundDrawsNothing)
{
    MakeQuad();
    ASSERT_TRUE(mesh.ConstructVertexBuffer(false, false, false, false));
    // The list lacks BindElementBuffer. BufferDraw passes offsets as its index pointer, and with
    // no element buffer bound OpenGL would take them for memory addresses, so the draw has to be
    // refused.
    for (const char* text : {"BindBuffer", "EnableVertexArray", "SetBufferedVertexArray", "EnableStaticColor",
                             "BufferDraw", "DisableVertexArray", "UnbindBuffer"})
        ASSERT_TRUE(Compile(list, text)) << text;
    item.variables.StaticColor() = ColorRGBA{255, 255, 255, 255};
    list.Execute(&item);
    EXPECT_EQ(gl_pixels::At(30, 30), (gl_pixels::Rgba{0, 0, 0, 255}));
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

// Quads drawn from their own vertex buffers by one list, with the binding
// changed between the draws outside it.
class OGLStateBufferBinding : public OGLStateGl {
protected:
    void SetUp() override
    {
        OGLStateGl::SetUp();
        if (IsSkipped())
            return;
        MakeQuad();
        // This list binds the vertex data but not the element buffer. Whether it draws thus
        // depends on what the bind and unbind lists, or a buffer's creation and deletion, did
        // before it.
        for (const char* text : {"BindBuffer", "EnableVertexArray", "SetBufferedVertexArray", "EnableStaticColor",
                                 "BufferDraw", "DisableVertexArray"})
            ASSERT_TRUE(Compile(draw, text)) << text;
        ASSERT_TRUE(Compile(bind, "BindElementBuffer"));
        ASSERT_TRUE(Compile(unbind, "UnbindBuffer"));
        item.variables.StaticColor() = ColorRGBA{0, 255, 0, 255};
    }
    std::unique_ptr<Mesh> BufferedQuad() const
    {
        auto quad = std::make_unique<Mesh>();
        quad->positions = mesh.positions;
        quad->groups = mesh.groups;
        // An EXPECT and not an ASSERT, because the latter can be used just in functions that
        // return void.
        EXPECT_TRUE(quad->ConstructVertexBuffer(false, false, false, false));
        return quad;
    }
    // Whether a draw of the quad from its buffer filled it.
    bool Draws(Mesh& quad)
    {
        glClear(GL_COLOR_BUFFER_BIT);
        item.SetMesh(&quad);
        draw.Execute(&item);
        return gl_pixels::At(30, 30) == (gl_pixels::Rgba{0, 255, 0, 255});
    }
    static GLint BoundInGl()
    {
        // Starts at -1, which is no buffer name, so a query that wrote nothing would not pass for
        // "none bound", which is 0.
        GLint bound = -1;
        glGetIntegerv(GL_ELEMENT_ARRAY_BUFFER_BINDING_ARB, &bound);
        return bound;
    }
    CommandList draw, bind, unbind;
};

TEST_F(OGLStateBufferBinding, ADrawFollowsEveryBindUnbindAndDeletionOfTheElementBuffer)
{
    std::unique_ptr<Mesh> first = BufferedQuad();
    EXPECT_FALSE(Draws(*first)); // made, never bound
    item.SetMesh(first.get());
    bind.Execute(&item);
    EXPECT_TRUE(Draws(*first));
    // UnbindBuffer must release the element buffer along with the vertex data, as the failed draw
    // after it shows.
    unbind.Execute(&item);
    EXPECT_FALSE(Draws(*first));
    bind.Execute(&item);
    EXPECT_TRUE(Draws(*first));

    // The bound buffer deleted: OpenGL unbinds it, and a buffer made later
    // may take its name (this driver gives it to none at once, so the kept
    // binding is compared with OpenGL's).
    first.reset();
    // The commands keep their own record of the binding. If it still named the deleted buffer, a
    // later draw could pass the check with nothing bound.
    EXPECT_EQ(GLint(ArrayCommands::BoundElementBuffer()), BoundInGl());
    std::unique_ptr<Mesh> second = BufferedQuad();
    EXPECT_EQ(GLint(ArrayCommands::BoundElementBuffer()), BoundInGl());
    // The second quad has been built but not bound, so it is refused even though its buffer may
    // carry a name seen before.
    EXPECT_FALSE(Draws(*second));
    item.SetMesh(second.get());
    bind.Execute(&item);
    EXPECT_TRUE(Draws(*second));
    // Making a buffer binds and unbinds its elements.
    std::unique_ptr<Mesh> third = BufferedQuad();
    EXPECT_FALSE(Draws(*second));
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(OGLStateBufferBinding, ANewContextHasNoElementBufferBound)
{
    std::unique_ptr<Mesh> quad = BufferedQuad();
    item.SetMesh(quad.get());
    bind.Execute(&item);
    ASSERT_TRUE(Draws(*quad));
    // The context goes with the buffer still bound. The quad is kept: its
    // names were the lost context's, and the new one gives the same numbers
    // to its own buffers (the fresh quad's below), which the quad must
    // neither bind nor delete.
    rnd::OGL::GetInstance().Terminate();
    ASSERT_EQ(rnd::OGL::GetInstance().Initiate("Vorlix", kSize, kSize, 32, false, 0, 0, 101), "");
    ArrayCommands::DisableClientArrays(false);
    // The projection belonged to the old context and has to be set again. MakeQuad assigns
    // positions and indices afresh, so a second call gives the same quad.
    MakeQuad();
    // The quad's buffer is no buffer of this context: nothing is bound.
    EXPECT_FALSE(Draws(*quad));
    EXPECT_TRUE(Logged("OGLStateCommands::DoBufferDraw : mesh " + std::to_string(quad->GetId()) +
                       " not drawn, its element buffer is not bound"))
        << LogText();
    std::unique_ptr<Mesh> fresh = BufferedQuad();
    // Checked before the bind as well: the new context must start with no record of the binding
    // left from the old one.
    EXPECT_FALSE(Draws(*fresh));
    item.SetMesh(fresh.get());
    bind.Execute(&item);
    EXPECT_TRUE(Draws(*fresh));
}

// A mesh kept across a lost context holds names the new context gives to
// its own buffers: the kept mesh neither draws from them, nor writes over
// them, nor deletes them when it goes.
TEST_F(OGLStateBufferBinding, AMeshKeptAcrossALostContextLeavesTheNewContextsBuffersAlone)
{
    std::unique_ptr<Mesh> kept = BufferedQuad();
    // Saved now, because they are compared with the fresh quad's names and used again after the
    // kept mesh is gone.
    const GLuint keptNames[] = {kept->GetVertexBuffer()->GetBufferId(), kept->GetVertexBuffer()->GetElementBufferId()};
    rnd::OGL::GetInstance().Terminate();
    ASSERT_EQ(rnd::OGL::GetInstance().Initiate("Vorlix", kSize, kSize, 32, false, 0, 0, 101), "");
    ArrayCommands::DisableClientArrays(false);
    MakeQuad();
    std::unique_ptr<Mesh> fresh = BufferedQuad();
    // Mesa names a new context's buffers from 1 again.
    ASSERT_EQ(fresh->GetVertexBuffer()->GetBufferId(), keptNames[0]);
    // The two meshes must really share both names. With different numbers, the checks below would
    // pass without showing that the kept mesh leaves foreign buffers alone.
    ASSERT_EQ(fresh->GetVertexBuffer()->GetElementBufferId(), keptNames[1]);

    item.SetMesh(kept.get());
    // Binding the kept mesh must not bind the fresh quad's buffer that now has the same number. If
    // it did, the next draw would come out green.
    bind.Execute(&item);
    EXPECT_FALSE(Draws(*kept));
    // Moved out of the view: written into the fresh quad's buffer, it would
    // take the fresh quad with it.
    for (Vector3& position : kept->positions)
        position.x += 100;
    EXPECT_FALSE(kept->RewriteVertexBuffer(false, false, false, false));
    kept.reset();
    // Destroying the kept mesh may not delete these names, since they now belong to the fresh
    // quad. The draw at the end confirms that the contents are intact too.
    for (GLuint name : keptNames)
        EXPECT_TRUE(rnd::ExtensionHandler::glIsBufferARB(name)) << name;
    item.SetMesh(fresh.get());
    bind.Execute(&item);
    EXPECT_TRUE(Draws(*fresh));
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(OGLStateBufferGuard, ABufferedPointerSetWithoutTheBufferBoundStopsTheDraw)
{
    MakeQuad();
    ASSERT_TRUE(mesh.ConstructVertexBuffer(false, false, false, false));
    // BindBuffer is left out, so the offset set as vertex pointer would be taken for an address in
    // client memory. Draw brings its own indices from the mesh, so the unbound vertex buffer is
    // the reason for the refusal here.
    for (const char* text : {"EnableVertexArray", "SetBufferedVertexArray", "EnableStaticColor", "Draw",
                             "DisableVertexArray"})
        ASSERT_TRUE(Compile(list, text)) << text;
    item.variables.StaticColor() = ColorRGBA{255, 255, 255, 255};
    list.Execute(&item);
    EXPECT_EQ(gl_pixels::At(30, 30), (gl_pixels::Rgba{0, 0, 0, 255}));
}

} // namespace
