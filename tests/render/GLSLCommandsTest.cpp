/*
 * Checks the script commands that enable a GLSL program, set its uniforms and bind its textures,
 * from their compiled cells to the pixels they colour. GLSLGl loads one real program through a
 * shader script and hands the program list to the item; a test then compiles text into a command
 * list, executes it on that item and reads pixels or GL state back. GLSLLoad needs no loaded
 * program and checks what is refused at load time and how the cells are laid out.
 */
#include "CommandTestSupport.h"

#include "GlPixels.h"
#include "core/Directories.h"
#include "render/ExtensionHandler.h"
#include "render/GLSLShader.h"
#include "render/Texture.h"

#include <GL/glext.h>

namespace {

using command_test::Bits;

const char* const kVertex = "void main() { gl_Position = ftransform(); }\n";
// The three uniforms differ on purpose: tint is the whole colour, unused is never read, so the
// linker may drop it, and picture is sampled but multiplied by zero, so it cannot change a pixel.
const char* const kFragment =
    "uniform vec4 tint;\nuniform float unused;\nuniform sampler2D picture;\n"
    "void main() { gl_FragColor = tint + 0.0 * texture2D(picture, vec2(0.5)); }\n";

// A shader with one GLSL program whose fragment colour is the uniform "tint".
class GLSLGl : public command_test::CommandGlTest {
protected:
    void SetUp() override
    {
        command_test::CommandGlTest::SetUp();
        // A skip in the base SetUp only returns from that function, so it has to be asked for here
        // before GL is used.
        if (IsSkipped())
            return;
        ASSERT_TRUE(rnd::ExtensionHandler::IsGLSLSupported());
        // Data names, found as per-user copies.
        const std::string vertex = "tint.vert";
        const std::string fragment = "tint.frag";
        testing_support::WriteWholeFile(UserCopyOf(vertex.c_str()).Std(), kVertex);
        testing_support::WriteWholeFile(UserCopyOf(fragment.c_str()).Std(), kFragment);
        Tokenizer tokens("glsl.shader");
        tokens.SetText(("LoadGLSL " + vertex + " " + fragment + " SHADER_END").c_str());
        ASSERT_TRUE(m_shader->LoadShader(tokens));
        ASSERT_EQ(m_shader->Programs().size(), 1u);
        program = m_shader->GetGLSLProgram(0);
        // The item is given the address of the shader's own program list, so the shader must live
        // as long as commands run on the item.
        item.variables.SetGLSLPrograms(&m_shader->Programs());
        gl_pixels::PixelProjection(kSize, kSize);
    }
    void TearDown() override
    {
        // GL puts off deleting a program that is in use, so it is taken out of use before the
        // shader lets go of it.
        GLSLShader::Disable();
        m_shader.reset();
        command_test::CommandGlTest::TearDown();
    }
    GLint Location(const char* name)
    {
        return rnd::ExtensionHandler::glGetUniformLocationARB(program->Program(), name);
    }

    GLSLShader* program = nullptr;
};

TEST_F(GLSLGl, SetGLSLCompilesProgramLocationAndItsFloats)
{
    ASSERT_TRUE(Compile(list, "SetGLSL3f 0 tint 1 2 3"));
    ASSERT_NE(Location("tint"), -1);
    EXPECT_EQ(Args(list), (std::vector<uint32_t>{0, uint32_t(Location("tint")), Bits(1), Bits(2), Bits(3)}));
    CommandList missing;
    ASSERT_TRUE(Compile(missing, "SetGLSL2f 0 nothing 1 2"));
    ASSERT_TRUE(Compile(missing, "SetGLSL1f 3 tint 1"));
    // An unknown uniform and a program index past the end both compile, with location -1. The 0 in
    // the middle is the second command's head cell; Args leaves out just the first one.
    EXPECT_EQ(Args(missing), (std::vector<uint32_t>{0, uint32_t(-1), Bits(1), Bits(2), 0u, 3, uint32_t(-1), Bits(1)}));
}

TEST_F(GLSLGl, UniformsColourWhatIsDrawnBetweenEnableAndDisable)
{
    // Uniform calls act on the program in use, so EnableGLSL comes first. The uniform "nothing"
    // has location -1, which GL ignores without an error.
    for (const char* text : {"EnableGLSL 0", "SetGLSL4f 0 tint 0 1 0 1", "SetGLSL2f 0 nothing 1 1"})
        ASSERT_TRUE(Compile(list, text));
    list.Execute(&item);
    glRecti(0, 0, 32, 64);
    CommandList off;
    ASSERT_TRUE(Compile(off, "DisableGLSL 0"));
    off.Execute(&item);
    // With the program off, the current colour counts again, so the right half turns blue while
    // the left stays green from tint.
    glColor4ub(0, 0, 255, 255);
    glRecti(32, 0, 64, 64);
    EXPECT_EQ(gl_pixels::At(10, 10), (gl_pixels::Rgba{0, 255, 0, 255}));
    EXPECT_EQ(gl_pixels::At(50, 10), (gl_pixels::Rgba{0, 0, 255, 255}));
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(GLSLGl, SetGLSLVar4fPassesTheScriptVariable)
{
    *Symbols().Values(0) = {1, 0, 1, 1};
    for (const char* text : {"EnableGLSL 0", "SetGLSLVar4f 0 tint col", "SetGLSLVar4f 0 unused one"})
        ASSERT_TRUE(Compile(list, text));
    list.Execute(&item);
    glRecti(0, 0, 64, 64);
    EXPECT_EQ(gl_pixels::At(10, 10), (gl_pixels::Rgba{255, 0, 255, 255}));
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(GLSLGl, BindTextureLeavesItsUnitActiveWithTheTexture)
{
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    std::vector<RefPtr<Texture>> textures;
    textures.emplace_back(Texture::GetOrCreate("glsl picture", name));
    item.variables.SetTextures(&textures);
    for (const char* text : {"EnableGLSL 0", "glslBindTexture 0 picture 1 0"})
        ASSERT_TRUE(Compile(list, text));
    list.Execute(&item);
    GLint active = 0, bound = 0;
    // The active unit is asked for first because the binding query answers for that unit. The
    // texture was also bound to the starting unit above, so the binding alone would not prove that
    // the command switched to unit 1.
    glGetIntegerv(GL_ACTIVE_TEXTURE_ARB, &active);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(active, GL_TEXTURE1_ARB);
    EXPECT_EQ(bound, GLint(name));
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(GLSLGl, ProgramsTheItemLacksAreSkipped)
{
    // The item has one program, at index 0, so index 4 must leave no program in use.
    Run("EnableGLSL 4");
    GLint current = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &current);
    EXPECT_EQ(current, 0);
}

class GLSLLoad : public command_test::CommandTest {};

TEST_F(GLSLLoad, UnknownVariablesAndUnitsBeyond31Fail)
{
    EXPECT_FALSE(Compile(list, "SetGLSLVar4f 0 tint nothing"));
    EXPECT_TRUE(Logged("GLSLCommands::LoadGLSLGLSetParameterfVariable : UNKNOWN VARIABLE - 'nothing'")) << LogText();
    CommandList unit;
    // Unit 32 is the first one refused; 0 to 31 are in range.
    EXPECT_FALSE(Compile(unit, "glslBindTexture 0 picture 32 0"));
    EXPECT_TRUE(Logged("GLSLCommands::LoadBindTexture : texture unit 32 out of range")) << LogText();
}

TEST_F(GLSLLoad, CommandsCarryTheirFloatCountAsUserWord)
{
    ASSERT_TRUE(Compile(list, "SetGLSL3f 0 tint 1 2 3"));
    ASSERT_TRUE(Compile(list, "SetGLSLVar4f 0 tint col"));
    ASSERT_TRUE(Compile(list, "glslBindTexture 0 picture 2 1"));
    // Each command is a head cell plus its arguments: 1+5, 1+4 and 1+4. The heads are thus at 0, 6
    // and 11, and cells 14 and 15 are the texture unit and texture index of the last command.
    ASSERT_EQ(list.Size(), 6u + 5u + 5u);
    EXPECT_EQ(list.Cells()[0].user, 3u);
    EXPECT_EQ(list.Cells()[6].AsUInt(), 0u);
    EXPECT_EQ(list.Cells()[14].AsInt(), 2);
    EXPECT_EQ(list.Cells()[15].AsInt(), 1);
}

} // namespace
