/*
 * Checks the life of linked GLSL programs: loading from two files, sharing, drawing, failure and
 * release. LoadProgram returns a program that nobody holds yet, so a test calls Acquire once it
 * has it, and the matching Release destroys it and takes it out of the registry that Count reports
 * on. That registry is shared by the whole process, so each test gives back what it loaded.
 * Drawing is checked by reading pixels, the rest through object names, counts and log lines.
 */
#include "GlFixture.h"
#include "GlPixels.h"
#include "render/ExtensionHandler.h"
#include "render/GLSLShader.h"
#include "platform/GlProcs.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <climits>
#include <unistd.h>

namespace {

using gl_pixels::Rgba;

const char* const kVertex = "void main() { gl_Position = ftransform(); }\n";
const char* const kOrange = "void main() { gl_FragColor = vec4(1.0, 0.5, 0.0, 1.0); }\n";

class GLSLShaderTest : public GlFixture {
protected:
    void SetUp() override
    {
        GlFixture::SetUp();
        if (IsSkipped())
            return;
        // Open returns an error text, so an empty string means that the window and its context are
        // there.
        ASSERT_EQ(Open(320, 240), "");
        ASSERT_TRUE(rnd::ExtensionHandler::IsGLSLSupported());
    }
    void TearDown() override
    {
        // Filled by EnterTestFolder alone. Going back matters because the working directory
        // belongs to the process and would otherwise follow into later tests.
        if (!m_oldCwd.empty()) {
            EXPECT_EQ(chdir(m_oldCwd.c_str()), 0);
        }
        GlFixture::TearDown();
    }
    std::string Write(const std::string& name, const std::string& text)
    {
        const std::string path = m_user / name;
        testing_support::WriteWholeFile(path, text);
        return path;
    }
    // Runs the rest of the test in the test folder, so that short relative
    // names are the whole file names.
    void EnterTestFolder()
    {
        char cwd[PATH_MAX];
        ASSERT_TRUE(getcwd(cwd, sizeof cwd));
        // Stored before the change of folder, so that TearDown knows the way back.
        m_oldCwd = cwd;
        ASSERT_EQ(chdir(m_user.Path().c_str()), 0);
    }

    std::string m_oldCwd;
};

TEST_F(GLSLShaderTest, LinkedProgramColoursWhatIsDrawnUntilDisabled)
{
    const std::string vertex = Write("v.vert", kVertex);
    const std::string fragment = Write("f.frag", kOrange);
    GLSLShader* program = GLSLShader::LoadProgram(vertex.c_str(), fragment.c_str());
    ASSERT_TRUE(program);
    EXPECT_NE(program->Program(), 0u);
    // The program starts with a count of 0, so this makes the test its one owner and the Release
    // below the last.
    program->Acquire();

    gl_pixels::PixelProjection(320, 240);
    program->Enable();
    glRecti(0, 0, 100, 100);
    GLSLShader::Disable();
    glRecti(200, 0, 300, 100);
    const Rgba orange = gl_pixels::At(50, 50);
    EXPECT_EQ(orange[0], 255);
    // Half of 255 is 127.5, which a driver may round either way, hence the tolerance of 1.
    EXPECT_NEAR(orange[1], 128, 1);
    EXPECT_EQ(orange[2], 0);
    // No colour has been set, so with the program off the second square is drawn in GL's initial
    // white.
    EXPECT_EQ(gl_pixels::At(250, 50), (Rgba{255, 255, 255, 255}));
    program->Release();
    EXPECT_EQ(GLSLShader::Count(), 0);
}

TEST_F(GLSLShaderTest, SamePairInAnyCaseIsOneProgram)
{
    const std::string vertex = Write("Basic.vert", kVertex);
    const std::string fragment = Write("Basic.frag", kOrange);
    GLSLShader* program = GLSLShader::LoadProgram(vertex.c_str(), fragment.c_str());
    ASSERT_TRUE(program);
    String upperVertex(vertex.c_str());
    String upperFragment(fragment.c_str());
    upperVertex.ToUpper();
    upperFragment.ToUpper();
    // On a case-sensitive file system no files have these upper-case names, so the match has to
    // come from the registry and not from a fresh load.
    EXPECT_EQ(GLSLShader::LoadProgram(upperVertex, upperFragment), program);
    EXPECT_EQ(GLSLShader::LoadProgram(vertex.c_str(), fragment.c_str()), program);
    // Being found again adds no reference: after three loads the count is still 0, and one Acquire
    // and Release is enough to free the program.
    EXPECT_EQ(program->RefCounted::Count(), 0);
    EXPECT_EQ(GLSLShader::Count(), 1);
    program->Acquire();
    program->Release();
}

TEST_F(GLSLShaderTest, PairsWithTheSameConcatenationShareTheirProgram)
{
    EnterTestFolder();
    Write("ab", kVertex);
    Write("c", kOrange);
    GLSLShader* program = GLSLShader::LoadProgram("ab", "c");
    ASSERT_TRUE(program);
    // Programs are looked up by the vertex name followed directly by the fragment name, and "ab" +
    // "c" equals "a" + "bc". Files called "a" and "bc" were never written, so this answer can only
    // be the program already loaded.
    EXPECT_EQ(GLSLShader::LoadProgram("a", "bc"), program);
    EXPECT_EQ(GLSLShader::Count(), 1);
    program->Acquire();
    program->Release();
}

TEST_F(GLSLShaderTest, FailedLinkIsLoggedAndLeavesNothingRegistered)
{
    const std::string vertex = Write("v.vert", kVertex);
    // The undeclared name keeps the fragment shader from compiling, and that shows up as a failed
    // link.
    const std::string broken = Write("broken.frag", "void main() { gl_FragColor = undefinedThing; }\n");
    EXPECT_EQ(GLSLShader::LoadProgram(vertex.c_str(), broken.c_str()), nullptr);
    EXPECT_TRUE(Logged("GLSLShader::LoadProgram : Unable to link program"));
    // A failed load must leave no entry behind, or a later load of the same pair would find a dead
    // program.
    EXPECT_EQ(GLSLShader::Count(), 0);

    // A file that cannot be read is an empty source, which cannot link either.
    EXPECT_EQ(GLSLShader::LoadProgram(vertex.c_str(), (m_user / "none.frag").c_str()), nullptr);
    EXPECT_EQ(GLSLShader::Count(), 0);
}

TEST_F(GLSLShaderTest, ReleasingTheProgramFreesItsShaderObjectsToo)
{
    const std::string vertex = Write("v.vert", kVertex);
    const std::string fragment = Write("f.frag", kOrange);
    GLSLShader* program = GLSLShader::LoadProgram(vertex.c_str(), fragment.c_str());
    ASSERT_TRUE(program);
    const auto isProgram = reinterpret_cast<PFNGLISPROGRAMPROC>(platform::GetGlProcAddress("glIsProgram"));
    const auto isShader = reinterpret_cast<PFNGLISSHADERPROC>(platform::GetGlProcAddress("glIsShader"));
    ASSERT_TRUE(isProgram && isShader);
    // The names are copied now because the last Release below destroys the program, after which it
    // must not be asked for them.
    const GLuint objects[3] = {program->Program(), program->VertexObject(), program->FragmentObject()};
    EXPECT_TRUE(isProgram(objects[0]));
    EXPECT_TRUE(isShader(objects[1]));
    program->Acquire();
    program->Release();
    EXPECT_FALSE(isProgram(objects[0]));
    // GL keeps a deleted shader object alive while it is attached to a program, so these checks
    // show that the program has let go of both.
    EXPECT_FALSE(isShader(objects[1]));
    EXPECT_FALSE(isShader(objects[2]));
}

// Two programs linked from one fragment file while both live compile it
// once (a level start reads it once); the one left draws on when the other
// goes, and the file is compiled afresh, from its new text, once neither
// lives.
TEST_F(GLSLShaderTest, ProgramsOfOneFileShareItsShaderObjectWhileOneLives)
{
    const std::string flat = Write("flat.vert", kVertex);
    // Adding a zero vector leaves the position as it was, so both programs cover the same pixels
    // though their vertex files differ.
    const std::string moved = Write("moved.vert", "void main() { gl_Position = ftransform() + vec4(0.0); }\n");
    const std::string fragment = Write("f.frag", kOrange);
    GLSLShader* first = GLSLShader::LoadProgram(flat.c_str(), fragment.c_str());
    GLSLShader* second = GLSLShader::LoadProgram(moved.c_str(), fragment.c_str());
    ASSERT_TRUE(first && second);
    ASSERT_NE(first, second);
    EXPECT_EQ(first->FragmentObject(), second->FragmentObject());
    EXPECT_NE(first->VertexObject(), second->VertexObject());
    first->Acquire();
    second->Acquire();
    // Destroys the first program while the second still uses the same fragment object, which must
    // survive this.
    first->Release();

    gl_pixels::PixelProjection(320, 240);
    second->Enable();
    glRecti(0, 0, 100, 100);
    GLSLShader::Disable();
    EXPECT_EQ(gl_pixels::At(50, 50)[0], 255);
    EXPECT_EQ(gl_pixels::At(50, 50)[2], 0);
    second->Release();

    // Written after both programs are gone. If the old shader object were still kept under this
    // file name, the square would come out orange, not blue.
    Write("f.frag", "void main() { gl_FragColor = vec4(0.0, 0.0, 1.0, 1.0); }\n");
    GLSLShader* blue = GLSLShader::LoadProgram(flat.c_str(), fragment.c_str());
    ASSERT_TRUE(blue);
    blue->Acquire();
    blue->Enable();
    glRecti(0, 0, 100, 100);
    GLSLShader::Disable();
    EXPECT_EQ(gl_pixels::At(50, 50), (Rgba{0, 0, 255, 255}));
    blue->Release();
    EXPECT_EQ(GLSLShader::Count(), 0);
}

TEST_F(GLSLShaderTest, ProgramAliveAtShutdownIsReportedWithItsFiles)
{
    const std::string vertex = Write("v.vert", kVertex);
    const std::string fragment = Write("f.frag", kOrange);
    GLSLShader* program = GLSLShader::LoadProgram(vertex.c_str(), fragment.c_str());
    ASSERT_TRUE(program);
    program->Acquire();
    // Shutdown with a program still held does not pass silently: the returned text names the class
    // that has objects left.
    EXPECT_EQ(rnd::OGL::GetInstance().Terminate(), "rnd::OGL::Terminate : GLSLShader are allocated");
    // The report gives the fragment file first and the vertex file second, the reverse of
    // LoadProgram's arguments.
    EXPECT_TRUE(Logged("Allocated GLSLShader : " + fragment + " " + vertex)) << LogText();
    EXPECT_TRUE(Logged("GLSLShader::DumpData : END"));
    // The test still holds its reference after Terminate, so it gives it back here to keep the
    // program out of later counts.
    program->Release();
}

} // namespace
