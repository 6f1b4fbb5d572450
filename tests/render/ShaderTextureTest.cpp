#include "GlFixture.h"
#include "ImageFiles.h"
#include "ShaderTestSupport.h"
#include "core/RefPtr.h"
#include "render/GLSLShader.h"
#include "render/MeshInstance.h"
#include "render/Shader.h"
#include "render/Texture.h"

#include <string>
#include <utility>
#include <vector>

namespace {

// What a list of holders points at, to compare with expected pointers.
template <class T>
std::vector<T*> Pointers(const std::vector<RefPtr<T>>& held)
{
    std::vector<T*> pointers;
    for (const RefPtr<T>& resource : held)
        pointers.push_back(resource.Get());
    return pointers;
}

// Shaders holding real textures, in a window's rendering context.
class ShaderTextures : public GlFixture {
protected:
    void SetUp() override
    {
        GlFixture::SetUp();
        if (IsSkipped())
            return;
        ASSERT_EQ(Open(160, 120), "");
        test_commands::Register();
        ScriptedTextures::Install(&shader_support::NewFloatSymbols, nullptr, nullptr);
        ASSERT_TRUE(image_files::SaveFilled(m_user / "red.png", 4, 4, {255, 0, 0, 255}));
        ASSERT_TRUE(image_files::SaveFilled(m_user / "blue.png", 2, 2, {0, 0, 255}));
        Write("red.tex", "TEXTURE_BEGIN TYPE 2D FILE $/red.png TEXTURE_END");
        Write("blue.tex", "TEXTURE_BEGIN TYPE 2D FILE $/blue.png TEXTURE_END");
    }
    void TearDown() override
    {
        ScriptedTextures::Install(nullptr, nullptr, nullptr);
        GlFixture::TearDown();
    }

    std::string Write(const std::string& name, std::string text)
    {
        for (size_t at = text.find('$'); at != std::string::npos; at = text.find('$', at))
            text.replace(at, 1, m_user.Path());
        const std::string path = m_user / name;
        testing_support::WriteWholeFile(path, text);
        return path;
    }
};

TEST_F(ShaderTextures, VariantsTakeTheirOwnTexturesFirstThenTheShadersAndEveryEntryIsCounted)
{
    const std::string path = Write("lit.shader", R"(SHADER_BEGIN
LoadTexture $/red.tex
SHADER_BEGIN SHADER_END
SHADER_BEGIN LoadTexture $/blue.tex SHADER_END
SHADER_END)");
    RefPtr<Shader> shader = Shader::Load(path.c_str());
    ASSERT_NE(shader, nullptr) << LogText();
    Texture* red = Texture::Load((m_user / "red.tex").c_str());
    Texture* blue = Texture::Load((m_user / "blue.tex").c_str());
    ASSERT_TRUE(red && blue);
    EXPECT_EQ(Pointers(shader->Textures()), (std::vector<Texture*>{red}));
    EXPECT_EQ(Pointers(shader->GetVariant(0)->Textures()), (std::vector<Texture*>{red}));
    EXPECT_EQ(Pointers(shader->GetVariant(1)->Textures()), (std::vector<Texture*>{blue, red}));
    EXPECT_EQ(red->RefCounted::Count(), 3);
    EXPECT_EQ(blue->RefCounted::Count(), 1);

    Shader::DumpData();
    String key = path.c_str();
    key.ToLower();
    EXPECT_TRUE(Logged("Shader::DumpData : \t Shader " + path + " 1 " + key.c_str())) << LogText();
    EXPECT_TRUE(Logged("Shader::DumpData : \t\t Texture  " + std::to_string(red->TextureName()) + "   \t\t " +
                       red->Name().c_str()));
    // Only the registered shader's own textures are listed: 4 x 4 x 4 bytes.
    EXPECT_TRUE(Logged("Shader::DumpData : Allocated memory 64 Bytes in 1 textures")) << LogText();

    shader.Reset();
    EXPECT_EQ(Texture::Count(), 0);
    EXPECT_EQ(Shader::Count(), 0);
}

// Holders of a loaded shader: copies count, moves hand over, replacing lets
// go, and the last holder to go frees the shader with its textures and takes
// its name out of the registry.
TEST_F(ShaderTextures, TheLastHolderOfALoadedShaderFreesItAndItsTextures)
{
    const std::string path = Write("held.shader", "SHADER_BEGIN LoadTexture $/red.tex SHADER_END");
    const std::string other = Write("other.shader", "SHADER_BEGIN SHADER_END");
    RefPtr<Shader> held = Shader::Load(path.c_str());
    ASSERT_TRUE(held) << LogText();
    Texture* red = held->Textures()[0].Get();
    EXPECT_EQ(held->RefCounted::Count(), 1);
    {
        const RefPtr<Shader> copy(held);
        MeshInstance item;
        item.SetShader(held.Get());
        EXPECT_EQ(held->RefCounted::Count(), 3);
        RefPtr<Shader> moved(std::move(held));
        EXPECT_FALSE(held);
        EXPECT_EQ(moved->RefCounted::Count(), 3);
        held = std::move(moved);
    }
    EXPECT_EQ(held->RefCounted::Count(), 1);
    EXPECT_EQ(red->RefCounted::Count(), 1);
    EXPECT_EQ(Shader::Find(path.c_str()), held);

    // Holding itself again keeps it; holding another lets it go.
    held.Reset(held.Get());
    EXPECT_EQ(Shader::Find(path.c_str()), held);
    held = Shader::Load(other.c_str());
    ASSERT_TRUE(held) << LogText();
    EXPECT_EQ(Shader::Find(path.c_str()), nullptr);
    EXPECT_EQ(Texture::Count(), 0);
    held.Reset();
    EXPECT_EQ(Shader::Count(), 0);
}

TEST_F(ShaderTextures, AFailedLoadGivesBackTheTexturesTakenSoFar)
{
    const std::string path = Write("bad.shader", "SHADER_BEGIN LoadTexture $/red.tex SHADER_BEGIN Oops SHADER_END");
    EXPECT_EQ(Shader::Load(path.c_str()), nullptr);
    EXPECT_EQ(Texture::Count(), 0);
    EXPECT_EQ(Shader::Count(), 0);
    EXPECT_EQ(rnd::OGL::GetInstance().Terminate(), "");
}

TEST_F(ShaderTextures, ProgramsAreSharedWithLaterVariantsAndAProgramThatDoesNotLinkIsLeftOut)
{
    Write("v.vert", "void main() { gl_Position = ftransform(); }");
    Write("f.frag", "void main() { gl_FragColor = vec4(1.0); }");
    Write("bad.frag", "void main() { this is no shader }");
    const std::string path = Write("glsl.shader", R"(SHADER_BEGIN
LoadGLSL $/v.vert $/f.frag
LoadGLSL $/v.vert $/bad.frag
SHADER_BEGIN SHADER_END
SHADER_END)");
    RefPtr<Shader> shader = Shader::Load(path.c_str());
    ASSERT_NE(shader, nullptr) << LogText();
    ASSERT_EQ(shader->Programs().size(), 1u);
    GLSLShader* program = shader->GetGLSLProgram(0);
    EXPECT_EQ(shader->GetGLSLProgram(1), nullptr);
    EXPECT_EQ(Pointers(shader->GetVariant(0)->Programs()), (std::vector<GLSLShader*>{program}));
    EXPECT_EQ(program->RefCounted::Count(), 2);
    EXPECT_EQ(GLSLShader::Count(), 1);
    shader.Reset();
    EXPECT_EQ(GLSLShader::Count(), 0);
}

TEST_F(ShaderTextures, AShaderStillAliveAtShutdownIsReported)
{
    const std::string path = Write("kept.shader", "SHADER_BEGIN SHADER_END");
    RefPtr<Shader> shader = Shader::Load(path.c_str());
    ASSERT_NE(shader, nullptr);
    EXPECT_EQ(rnd::OGL::GetInstance().Terminate(), "rnd::OGL::Terminate : Shaders are allocated");
    EXPECT_TRUE(Logged("Shader::DumpData : Loaded Shaders"));
    shader.Reset();
}

// A scripted unit that records what the loader asks of it: script k
// returns symbol 10 + k, except that a script named "none" returns none.
struct Calls {
    std::vector<std::string> scripts;
    std::vector<int> runs;
    std::vector<int> uploads;
    std::vector<std::string> created;
};
Calls g_calls;

class RecordingUnit : public ScriptedTextureUnit {
public:
    int AddScript(const String& file) override
    {
        g_calls.scripts.push_back(file.c_str());
        m_files.push_back(file.c_str());
        return int(m_files.size()) - 1;
    }
    int ScriptCount() const override { return int(m_files.size()); }
    int RunScript(int script) override
    {
        g_calls.runs.push_back(script);
        return m_files[size_t(script)] == "none" ? -1 : 10 + script;
    }
    int Upload(int symbol) override
    {
        g_calls.uploads.push_back(symbol);
        return symbol;
    }
    int FindSymbol(const String&) const override { return -1; }
    std::vector<float>* SymbolValues(int) override { return nullptr; }

private:
    std::vector<std::string> m_files;
};

ScriptedTextureUnit* NewRecordingUnit()
{
    return new RecordingUnit;
}

// "NOISE" makes a texture, anything else fails as a creator does.
int Create(const String& creator, const String& argument)
{
    g_calls.created.push_back(std::string(creator.c_str()) + "/" + argument.c_str());
    if (!(creator == "NOISE"))
        return -1;
    GLuint name = 0;
    glGenTextures(1, &name);
    return int(name);
}

class ScriptedShaderTextures : public ShaderTextures {
protected:
    void SetUp() override
    {
        ShaderTextures::SetUp();
        if (IsSkipped())
            return;
        g_calls = Calls{};
        ScriptedTextures::Install(&shader_support::NewFloatSymbols, &NewRecordingUnit, &Create);
    }
};

TEST_F(ScriptedShaderTextures, UnitsTakeTheirScriptsAndRunThemOnlyByValidNumbers)
{
    const std::string path = Write("script.shader", R"(SHADER_BEGIN
SCRIPTED_TEXTURE
SCRIPTED_TEXTURE
LOAD_TEXTURE_SCRIPT 1 first.script
LOAD_TEXTURE_SCRIPT 1 none
LOAD_TEXTURE_SCRIPT 2 ignored.script
RUN_TEXTURE_SCRIPT 1 0
RUN_TEXTURE_SCRIPT 1 1
RUN_TEXTURE_SCRIPT 5 0
RUN_TEXTURE_SCRIPT 0 0
SHADER_END)");
    RefPtr<Shader> shader = Shader::Load(path.c_str());
    ASSERT_NE(shader, nullptr) << LogText();
    ASSERT_EQ(shader->ScriptUnits().size(), 2u);
    EXPECT_EQ(shader->Textures().size(), 2u);
    EXPECT_EQ(shader->GetScriptUnit(1), shader->Textures()[1]);
    EXPECT_EQ(shader->GetScriptUnit(2), nullptr);
    EXPECT_EQ(g_calls.scripts, (std::vector<std::string>{"first.script", "none"}));
    EXPECT_EQ(g_calls.runs, (std::vector<int>{0, 1}));
    EXPECT_EQ(g_calls.uploads, (std::vector<int>{10}));
    // Unit 0 has no script 0: nothing runs, and the line says so.
    EXPECT_TRUE(Logged("Shader::LoadShader : unit 0 has no texture script 0 in file " + path + ", line 10"))
        << LogText();
    EXPECT_EQ(shader->GetScriptUnit(0)->RefCounted::Count(), 1);
    shader.Reset();
}

TEST_F(ScriptedShaderTextures, CreatedTexturesAreNamedByCreatorAndArgumentAndReused)
{
    const std::string path = Write("made.shader", "SHADER_BEGIN CREATE_TEXTURE NOISE NONE SHADER_END");
    const std::string again = Write("again.shader", "SHADER_BEGIN CREATE_TEXTURE NOISE NONE SHADER_END");
    RefPtr<Shader> first = Shader::Load(path.c_str());
    RefPtr<Shader> second = Shader::Load(again.c_str());
    ASSERT_TRUE(first && second) << LogText();
    ASSERT_EQ(first->Textures().size(), 1u);
    EXPECT_EQ(first->Textures()[0], second->Textures()[0]);
    EXPECT_EQ(first->Textures()[0]->Name(), String("NOISENONE"));
    EXPECT_EQ(g_calls.created, (std::vector<std::string>{"NOISE/NONE"}));
    EXPECT_TRUE(Logged("REUSED TEXTURE"));
    EXPECT_EQ(first->Textures()[0]->RefCounted::Count(), 2);
    first.Reset();
    second.Reset();
    EXPECT_EQ(Texture::Count(), 0);
}

TEST_F(ScriptedShaderTextures, ACreatorThatFailsFailsTheShader)
{
    const std::string path = Write("bad.shader", "SHADER_BEGIN CREATE_TEXTURE FRINGE x SHADER_END");
    EXPECT_EQ(Shader::Load(path.c_str()), nullptr);
    EXPECT_EQ(Texture::Count(), 0);
}

} // namespace
