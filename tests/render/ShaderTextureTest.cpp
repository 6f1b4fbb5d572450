/*
 * Loads small shader, texture and GLSL files written into a scratch folder and checks what the
 * loaded Shader holds, how its holders are counted, what is logged and what is left after release.
 * ShaderTextures opens a window with a rendering context and puts two textures in place;
 * ScriptedShaderTextures adds a recording unit and a texture creator, which note the loader's
 * requests in the shared g_calls. The table test at the end turns each shader and those requests
 * into one line of text through Describe and Recorded and compares it with the row. g_calls has to
 * be emptied before a load whose requests are compared.
 */
#include "GlFixture.h"
#include "ImageFiles.h"
#include "ShaderTestSupport.h"
#include "core/Directories.h"
#include "core/RefPtr.h"
#include "render/GLSLShader.h"
#include "render/MeshInstance.h"
#include "render/Shader.h"
#include "render/Texture.h"
#include "support/OpenedNames.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace {

// What a list of holders points at, to compare with expected pointers.
template <class T>
std::vector<T*> Pointers(const std::vector<RefPtr<T>>& held)
{
    // Keeps the order and the duplicates of the list, so a comparison also checks the place of
    // each entry. The pointers add no count and are good only while the holders live.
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
        // A skip in the base SetUp only leaves that function, so it has to be asked for here
        // before the window is used.
        if (IsSkipped())
            return;
        // A non-empty answer fails the test, shows the text and ends SetUp before files are
        // written.
        ASSERT_EQ(Open(160, 120), "");
        test_commands::Register();
        ScriptedTextures::Install(&shader_support::NewFloatSymbols, nullptr, nullptr);
        // Other checks depend on this size: DataNamesStillLoad expects width 4, and DumpData's
        // total of 64 bytes is 4 x 4 pixels of 4 bytes. Change them together.
        ASSERT_TRUE(image_files::SaveFilled(m_user / "red.png", 4, 4, {255, 0, 0, 255}));
        ASSERT_TRUE(image_files::SaveFilled(m_user / "blue.png", 2, 2, {0, 0, 255}));
        Write("red.tex", "TEXTURE_BEGIN TYPE 2D FILE $/red.png TEXTURE_END");
        Write("blue.tex", "TEXTURE_BEGIN TYPE 2D FILE $/blue.png TEXTURE_END");
    }
    void TearDown() override
    {
        // Takes the symbol tables, units and creators out again, so that a later test does not
        // start with the ones of this test.
        ScriptedTextures::Install(nullptr, nullptr, nullptr);
        GlFixture::TearDown();
    }

    // Writes a file into the test folder and returns its path there. "LoadTexture $/red.tex" is
    // written as "LoadTexture ./red.tex", so the texture is known by the name "./red.tex" and not
    // by the path returned here.
    std::string Write(const std::string& name, std::string text)
    {
        // The search goes on from the place just replaced, which ends because the "." put there
        // holds no "$".
        for (size_t at = text.find('$'); at != std::string::npos; at = text.find('$', at))
            text.replace(at, 1, ".");
        const std::string path = m_user / name;
        testing_support::WriteWholeFile(path, text);
        return path;
    }
};

// Variant 0 names no texture and so holds just the shader's red; variant 1 has its own blue first
// and red after it. Red is therefore counted three times, for the shader and both variants, and
// blue once.
TEST_F(ShaderTextures, VariantsTakeTheirOwnTexturesFirstThenTheShadersAndEveryEntryIsCounted)
{
    const std::string path = Write("lit.shader", R"(SHADER_BEGIN
LoadTexture $/red.tex
SHADER_BEGIN SHADER_END
SHADER_BEGIN LoadTexture $/blue.tex SHADER_END
SHADER_END)");
    RefPtr<Shader> shader = Shader::Load(path.c_str());
    ASSERT_NE(shader, nullptr) << LogText();
    // The names the shader gave them.
    Texture* red = Texture::Load("./red.tex");
    // Loading a name that is already loaded gives the same object as a plain pointer and adds no
    // count. Otherwise the counts below would be 4 and 2 instead of 3 and 1.
    Texture* blue = Texture::Load("./blue.tex");
    ASSERT_TRUE(red && blue);
    EXPECT_EQ(Pointers(shader->Textures()), (std::vector<Texture*>{red}));
    EXPECT_EQ(Pointers(shader->GetVariant(0)->Textures()), (std::vector<Texture*>{red}));
    EXPECT_EQ(Pointers(shader->GetVariant(1)->Textures()), (std::vector<Texture*>{blue, red}));
    EXPECT_EQ(red->RefCounted::Count(), 3);
    EXPECT_EQ(blue->RefCounted::Count(), 1);

    Shader::DumpData();
    // The dumped line shows the path as it was given and ends with the same path in lower case, so
    // the expected text needs both forms.
    String key = path.c_str();
    key.ToLower();
    EXPECT_TRUE(Logged("Shader::DumpData : \t Shader " + path + " 1 " + key.c_str())) << LogText();
    EXPECT_TRUE(Logged("Shader::DumpData : \t\t Texture  " + std::to_string(red->TextureName()) + "   \t\t " +
                       red->Name().c_str()));
    // Only the registered shader's own textures are listed: 4 x 4 x 4 bytes.
    EXPECT_TRUE(Logged("Shader::DumpData : Allocated memory 64 Bytes in 1 textures")) << LogText();

    // The variants go with the shader, so letting go of this one holder takes red from 3 to 0 and
    // blue from 1 to 0.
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
    // A plain pointer that adds no count: it may be followed only while the shader still holds the
    // texture.
    Texture* red = held->Textures()[0].Get();
    EXPECT_EQ(held->RefCounted::Count(), 1);
    {
        const RefPtr<Shader> copy(held);
        MeshInstance item;
        item.SetShader(held.Get());
        // The three holders are held, copy and the mesh instance.
        EXPECT_EQ(held->RefCounted::Count(), 3);
        // The move hands over held's count instead of adding one, so the number stays at 3 and
        // held is left empty.
        RefPtr<Shader> moved(std::move(held));
        EXPECT_FALSE(held);
        EXPECT_EQ(moved->RefCounted::Count(), 3);
        // The pointer has to go back before the block ends, because moved goes away there and held
        // is followed right after it. With copy and item gone as well, the count falls from 3 to
        // 1.
        held = std::move(moved);
    }
    EXPECT_EQ(held->RefCounted::Count(), 1);
    EXPECT_EQ(red->RefCounted::Count(), 1);
    EXPECT_EQ(Shader::Find(path.c_str()), held);

    // Holding itself again keeps it; holding another lets it go.
    held.Reset(held.Get());
    EXPECT_EQ(Shader::Find(path.c_str()), held);
    // The assignment lets go of the old shader, whose last holder was held. Its name leaves the
    // registry, and red is freed because the new shader names no texture.
    held = Shader::Load(other.c_str());
    ASSERT_TRUE(held) << LogText();
    EXPECT_EQ(Shader::Find(path.c_str()), nullptr);
    EXPECT_EQ(Texture::Count(), 0);
    held.Reset();
    EXPECT_EQ(Shader::Count(), 0);
}

// LoadTexture comes before the unknown word Oops, so red is already held when the load gives up
// inside the variant. Both counts must be back at zero, and Terminate's empty answer means it has
// nothing left to report.
TEST_F(ShaderTextures, AFailedLoadGivesBackTheTexturesTakenSoFar)
{
    const std::string path = Write("bad.shader", "SHADER_BEGIN LoadTexture $/red.tex SHADER_BEGIN Oops SHADER_END");
    EXPECT_EQ(Shader::Load(path.c_str()), nullptr);
    EXPECT_EQ(Texture::Count(), 0);
    EXPECT_EQ(Shader::Count(), 0);
    EXPECT_EQ(rnd::OGL::GetInstance().Terminate(), "");
}

// A program that does not link does not fail the shader: the second LoadGLSL simply adds nothing,
// and loading goes on to the variant, which receives the one program that linked.
TEST_F(ShaderTextures, ProgramsAreSharedWithLaterVariantsAndAProgramThatDoesNotLinkIsLeftOut)
{
    Write("v.vert", "void main() { gl_Position = ftransform(); }");
    Write("f.frag", "void main() { gl_FragColor = vec4(1.0); }");
    // The body is not valid GLSL, so a program built with it cannot link.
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
    // The failed program leaves no gap in the list, so number 1 is past its end and gives null.
    EXPECT_EQ(shader->GetGLSLProgram(1), nullptr);
    EXPECT_EQ(Pointers(shader->GetVariant(0)->Programs()), (std::vector<GLSLShader*>{program}));
    // One count is the shader's and one the variant's, while GLSLShader::Count() sees a single
    // program because both hold the same object.
    EXPECT_EQ(program->RefCounted::Count(), 2);
    EXPECT_EQ(GLSLShader::Count(), 1);
    shader.Reset();
    EXPECT_EQ(GLSLShader::Count(), 0);
}

// Terminate is called while the shader still has a holder, so it answers with the message and the
// loaded shaders are dumped to the log. The shader outlives that call and is let go after it.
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
    // File names in the order they were added, with those of different units in one list.
    std::vector<std::string> scripts;
    // Script numbers as given to RunScript. The unit is not noted, so a 0 here is the first script
    // of whichever unit was asked.
    std::vector<int> runs;
    // Symbols given to Upload, for instance 10 after script 0 has run.
    std::vector<int> uploads;
    // One "creator/argument" text for each call of Create, such as "NOISE/NONE", failed calls
    // included.
    std::vector<std::string> created;
};
// Global because units and textures are made through plain function pointers, which leaves a test
// no object of its own to ask. It outlives a test, so SetUp and the table loops put an empty Calls
// in its place.
Calls g_calls;

// Each unit numbers its own scripts from 0, while g_calls collects the requests made to the
// different units of a shader.
class RecordingUnit : public ScriptedTextureUnit {
public:
    // Returns the place of the new file in m_files as its script number: 0 for the first, 1 for
    // the second.
    int AddScript(const String& file) override
    {
        g_calls.scripts.push_back(file.c_str());
        m_files.push_back(file.c_str());
        return int(m_files.size()) - 1;
    }
    int ScriptCount() const override { return int(m_files.size()); }
    // The number must be from 0 to ScriptCount() - 1, since it indexes m_files directly. The run
    // is recorded before the result is chosen: with files "a" and "none", script 0 gives symbol 10
    // and script 1 gives -1, yet both runs are in the list.
    int RunScript(int script) override
    {
        g_calls.runs.push_back(script);
        return m_files[size_t(script)] == "none" ? -1 : 10 + script;
    }
    // Sends nothing to the GPU; the symbol number itself comes back as the result.
    int Upload(int symbol) override
    {
        g_calls.uploads.push_back(symbol);
        return symbol;
    }
    // No symbol can be found or read through this unit. The symbols that Describe prints come from
    // the shader's own table.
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
    // Recorded before the creator's name is checked, so a failing call leaves its entry too, and a
    // missing entry proves that the loader did not call at all.
    g_calls.created.push_back(std::string(creator.c_str()) + "/" + argument.c_str());
    if (!(creator == "NOISE"))
        return -1;
    // A real name from the current rendering context, which must therefore be open by now; -1
    // stays the sign of failure.
    GLuint name = 0;
    glGenTextures(1, &name);
    return int(name);
}

class ScriptedShaderTextures : public ShaderTextures {
protected:
    void SetUp() override
    {
        ShaderTextures::SetUp();
        // The return in the base only leaves the base's SetUp, so the skip has to be asked for
        // again.
        if (IsSkipped())
            return;
        g_calls = Calls{};
        // Has to come after the base SetUp, which installs float symbols with neither units nor
        // creators and would otherwise undo this.
        ScriptedTextures::Install(&shader_support::NewFloatSymbols, &NewRecordingUnit, &Create);
    }
};

// Unit 1 takes "first.script" as script 0 and "none" as script 1; unit 2 does not exist and its
// line is passed over. Running script 0 gives symbol 10, which is uploaded, and script 1 gives -1,
// which is not. Unit 5 does not exist and is passed over as well, while unit 0 exists without
// scripts, which is logged.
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
    // A scripted unit is also one of the shader's textures. With nothing but units here, unit 1 is
    // texture 1 too.
    EXPECT_EQ(shader->GetScriptUnit(1), shader->Textures()[1]);
    EXPECT_EQ(shader->GetScriptUnit(2), nullptr);
    EXPECT_EQ(g_calls.scripts, (std::vector<std::string>{"first.script", "none"}));
    EXPECT_EQ(g_calls.runs, (std::vector<int>{0, 1}));
    EXPECT_EQ(g_calls.uploads, (std::vector<int>{10}));
    // Unit 0 has no script 0: nothing runs, and the line says so.
    EXPECT_TRUE(Logged("Shader::LoadShader : unit 0 has no texture script 0 in file " + path + ", line 10"))
        << LogText();
    // The unit is reached through both ScriptUnits() and Textures(), but the shader counts as one
    // holder only.
    EXPECT_EQ(shader->GetScriptUnit(0)->RefCounted::Count(), 1);
    shader.Reset();
}

// The creator and its argument run together form the texture's name, "NOISENONE". The second
// shader finds that name, so Create is called once and the two shaders share one texture with a
// count of 2.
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

// Create gives -1 for FRINGE, which ends the load with a null shader and leaves no texture behind.
TEST_F(ScriptedShaderTextures, ACreatorThatFailsFailsTheShader)
{
    const std::string path = Write("bad.shader", "SHADER_BEGIN CREATE_TEXTURE FRINGE x SHADER_END");
    EXPECT_EQ(Shader::Load(path.c_str()), nullptr);
    EXPECT_EQ(Texture::Count(), 0);
}

using testing_support::OpenedNames;

// A statement of a per-user shader copy that names a file, with "%" for the
// name, and whether a refused name fails the whole shader.
struct NamingStatement {
    const char* body;
    // The function name that begins the expected log line, before " : Refused file name".
    const char* caller;
    bool failsTheShader;
};

// A refused script leaves the shader loaded because its unit already exists and merely gets no
// script. A refused texture or creator argument ends the load.
const NamingStatement kNamingStatements[] = {
    {"LoadTexture %", "Shader::LoadTexture", true},
    {"SCRIPTED_TEXTURE LOAD_TEXTURE_SCRIPT 0 %", "Shader::LoadTextureScript", false},
    {"CREATE_TEXTURE NOISE %", "Shader::CreateTexture", true},
};

// Names that leave the data or name the player's own files.
const char* const kRefusedNames[] = {
    "/etc/hostname",     "../../../../etc/hostname", "..\\..\\..\\..\\etc\\hostname", "\\etc\\hostname",
    "data/../../x.tex",  "data\\..\\..\\x.tex",      "C:\\x.tex",                     "Vorlix.log",
    "data/MODEL.xml",    "data\\highscore.score",    "./data/ViewSettings.xml",       "data/model.xml.bad",
};

// Puts the name in place of the first "%". The body must contain one, since replacing at the
// position of a failed search throws an exception.
std::string WithName(const char* body, const std::string& name)
{
    std::string text = body;
    text.replace(text.find('%'), 1, name);
    return text;
}

// Writes the shader as the per-user copy of a data file and loads it by its data name, once for
// each pair of statement and name: 3 x 12 = 36 loads. The refusal has to come before the file is
// opened and before the unit or the creator hears of the name.
TEST_F(ScriptedShaderTextures, NamesOutOfTheDataAreRefusedAndNeverOpened)
{
    const String data = "data/shaders/named.shader";
    const std::string copy = UserCopyOf(data).Std();
    for (const NamingStatement& statement : kNamingStatements)
        for (const char* name : kRefusedNames) {
            SCOPED_TRACE(WithName(statement.body, name));
            // Emptied for each pair, so that the checks for empty lists speak of this load alone.
            g_calls = Calls{};
            testing_support::WriteWholeFile(copy, "SHADER_BEGIN " + WithName(statement.body, name) + " SHADER_END");
            // Made after the copy is written and before the load, so that the question below is
            // about the names this load opens.
            const OpenedNames opened;
            RefPtr<Shader> shader = Shader::Load(data);
            EXPECT_EQ(shader == nullptr, statement.failsTheShader) << LogText();
            // Two wordings are accepted: the plain one, and the longer one for names of the
            // player's own files such as "data/MODEL.xml".
            EXPECT_TRUE(Logged(std::string(statement.caller) + " : Refused file name '" + name + "'") ||
                        Logged(std::string(statement.caller) + " : Refused file name '" + name +
                               "', the name of one of the player's own files"))
                << LogText();
            EXPECT_FALSE(opened.Opened(name));
            EXPECT_TRUE(g_calls.scripts.empty());
            EXPECT_TRUE(g_calls.created.empty());
            shader.Reset();
        }
}

// Here the refused name is the FILE of a type file, one step before a shader is read.
// ShaderType::Resolve logs the refusal, and Load gives null for each name.
TEST_F(ScriptedShaderTextures, AShaderTypeFilePicksNoShaderOutOfTheData)
{
    const String data = "data/shaders/typed.type";
    const std::string copy = UserCopyOf(data).Std();
    for (const char* name : kRefusedNames) {
        SCOPED_TRACE(name);
        testing_support::WriteWholeFile(copy, std::string("SHADER_TYPE_BEGIN FILE ") + name + " SHADER_TYPE_END");
        const OpenedNames opened;
        EXPECT_EQ(Shader::Load(data), nullptr);
        EXPECT_TRUE(Logged(std::string("ShaderType::Resolve : Refused file name '") + name + "'") ||
                    Logged(std::string("ShaderType::Resolve : Refused file name '") + name +
                           "', the name of one of the player's own files"))
            << LogText();
        EXPECT_FALSE(opened.Opened(name));
    }
}

// The counterpart of the refusals: the type file leads to plain.shader, and its three statements
// with data names give three textures, namely the loaded one, the unit and the created one. Width
// 4 shows that red.tex was followed through to its image.
TEST_F(ScriptedShaderTextures, DataNamesStillLoad)
{
    Write("data/shaders/plain.shader",
          "SHADER_BEGIN LoadTexture data/red.tex SCRIPTED_TEXTURE LOAD_TEXTURE_SCRIPT 0 data/a.script "
          "CREATE_TEXTURE NOISE data/noise.txt SHADER_END");
    Write("data/red.tex", "TEXTURE_BEGIN TYPE 2D FILE $/red.png TEXTURE_END");
    Write("data/shaders/plain.type", "SHADER_TYPE_BEGIN FILE data/shaders/plain.shader SHADER_TYPE_END");
    const OpenedNames opened;
    RefPtr<Shader> shader = Shader::Load("data/shaders/plain.type");
    ASSERT_NE(shader, nullptr) << LogText();
    EXPECT_TRUE(opened.Opened("data/red.tex"));
    ASSERT_EQ(shader->Textures().size(), 3u);
    EXPECT_EQ(shader->Textures()[0]->Width(), 4u);
    EXPECT_EQ(g_calls.scripts, (std::vector<std::string>{"data/a.script"}));
    EXPECT_EQ(g_calls.created, (std::vector<std::string>{"NOISE/data/noise.txt"}));
    EXPECT_EQ(LogText().find("Refused file name"), std::string::npos) << LogText();
    shader.Reset();
}

// Every statement of a shader body, one row each: what the loaded shader
// then holds, the exact log lines it writes, how letter case and a word too
// many are taken. A word too many is read as the next statement.
struct Statement {
    const char* body;
    // What the shader holds (as Described), or null: the load fails.
    const char* holds;
    // The lines logged, "\n" between them; FILE stands for the shader file
    // and $ for the test folder.
    const char* log;
    // False: read with no texture-script library installed.
    bool scripts = true;
};

// A later statement of the same kind replaces an earlier one, so "Type Skin" and then "TYPE plain"
// holds nothing special. Numbers lose their fraction (12.9 gives pass 12), and a pass outside 0 to
// 127 is logged and moved to the nearest end (128 gives 127). A second variable "a" keeps the
// first values, because FloatSymbols returns the index of the existing name. FLOAT3 is a type
// FloatSymbols does not know: it answers -1 and the load fails.
const Statement kStatements[] = {
    {"TYPE SKIN", "type=2", ""},
    {"type entity", "type=1", ""},
    {"Type Skin\nTYPE plain", "", ""},
    {"TYPE SKIN ENTITY", nullptr, "Unknown Token: 'ENTITY' in file FILE, line 2"},

    {"PASS SKY", "pass=10", ""},
    {"PASS 2D_BACKGROUND", "pass=20", ""},
    {"PASS TRANSPARENT_MESH", "pass=40", ""},
    {"PASS PARTICLE", "pass=50", ""},
    {"pass 2d_overlay", "pass=60", ""},
    {"PASS NUMBER 70", "pass=70", ""},
    {"Pass number 12.9", "pass=12", ""},
    {"PASS NUMBER 0", "pass=0", ""},
    {"PASS NUMBER 127", "pass=127", ""},
    {"PASS NUMBER 128", "pass=127", "Shader::LoadShader : pass 128 out of range 0 to 127 in file FILE, line 2"},
    {"\nPASS NUMBER -1", "pass=0", "Shader::LoadShader : pass -1 out of range 0 to 127 in file FILE, line 3"},
    {"PASS SKY\nPASS somewhere", "", ""},
    // The number is the next token, whatever it is: here the body's end.
    {"PASS NUMBER", nullptr, "Unknown Token: '' in file FILE, line 4"},
    {"PASS SKY 5", nullptr, "Unknown Token: '5' in file FILE, line 2"},

    {"TANGENT_SPACE true", "tangent", ""},
    {"tangent_space TRUE", "tangent", ""},
    {"TANGENT_SPACE yes", "", ""},
    {"TANGENT_SPACE true TANGENT_SPACE false", "", ""},
    {"TANGENT_SPACE true false", nullptr, "Unknown Token: 'false' in file FILE, line 2"},

    {"LoadTexture $/red.tex", "textures=$/red.tex", ""},
    {"LOADTEXTURE $/red.tex\nloadtexture $/blue.tex\nLoadTexture $/red.tex",
     "textures=$/red.tex,$/blue.tex,$/red.tex", ""},
    {"\nLoadTexture $/nothing.tex", nullptr,
     "Texture::LoadParams : failed to load :$/nothing.tex\nCould Not Load Texture: '$/nothing.tex' in file FILE, line 3"},
    {"LoadTexture $/red.tex $/blue.tex", nullptr, "Unknown Token: '$/blue.tex' in file FILE, line 2"},

    {"CREATE_TEXTURE NOISE NONE", "textures=NOISENONE created=NOISE/NONE", ""},
    {"create_texture NOISE a\nCREATE_TEXTURE NOISE a", "textures=NOISEa,NOISEa created=NOISE/a", "REUSED TEXTURE"},
    // The creator logs why it made nothing.
    {"CREATE_TEXTURE FRINGE x", nullptr, ""},
    {"CREATE_TEXTURE NOISE NONE more", nullptr, "Unknown Token: 'more' in file FILE, line 2"},
    {"CREATE_TEXTURE NOISE NONE", nullptr, "ScriptedTextures::CreateTexture : no texture creators installed ('NOISE')",
     false},

    {"SCRIPTED_TEXTURE\nscripted_texture", "textures=unit,unit units=2", ""},
    {"\nSCRIPTED_TEXTURE", nullptr, "Shader::LoadShader : no texture scripts in this program, file FILE, line 3", false},
    {"SCRIPTED_TEXTURE 0", nullptr, "Unknown Token: '0' in file FILE, line 2"},

    {"SCRIPTED_TEXTURE\nLOAD_TEXTURE_SCRIPT 0 a.script\nload_texture_script 0.9 b.script",
     "textures=unit units=1 scripts=a.script,b.script", ""},
    // A unit number that names no unit is passed over without a word.
    {"SCRIPTED_TEXTURE\nLOAD_TEXTURE_SCRIPT 1 a.script\nLOAD_TEXTURE_SCRIPT -1 b.script", "textures=unit units=1", ""},
    {"LOAD_TEXTURE_SCRIPT 0 a.script", "", ""},
    {"SCRIPTED_TEXTURE LOAD_TEXTURE_SCRIPT 0 a.script b.script", nullptr,
     "Unknown Token: 'b.script' in file FILE, line 2"},

    // Script "none" gives no symbol, so nothing is uploaded.
    {"SCRIPTED_TEXTURE\nLOAD_TEXTURE_SCRIPT 0 a\nLOAD_TEXTURE_SCRIPT 0 none\nRUN_TEXTURE_SCRIPT 0 1\n"
     "run_texture_script 0.5 0.5",
     "textures=unit units=1 scripts=a,none runs=1,0 uploads=10", ""},
    {"SCRIPTED_TEXTURE\nLOAD_TEXTURE_SCRIPT 0 a\nRUN_TEXTURE_SCRIPT 0 1\nRUN_TEXTURE_SCRIPT 0 -1",
     "textures=unit units=1 scripts=a",
     "Shader::LoadShader : unit 0 has no texture script 1 in file FILE, line 4\n"
     "Shader::LoadShader : unit 0 has no texture script -1 in file FILE, line 5"},
    {"SCRIPTED_TEXTURE\nRUN_TEXTURE_SCRIPT 1 0\nRUN_TEXTURE_SCRIPT -1 0", "textures=unit units=1", ""},
    {"SCRIPTED_TEXTURE LOAD_TEXTURE_SCRIPT 0 a RUN_TEXTURE_SCRIPT 0 0 0", nullptr,
     "Unknown Token: '0' in file FILE, line 2"},

    // The type word in any case; a grid (VECTOR4F) reads its width and gets
    // one row.
    {"CreateVariable a FLOAT 1\ncreatevariable b float4 1 2 3 4\nCREATEVARIABLE c Vector4f 5",
     "symbols=a:1,0,0,0;b:1,2,3,4;c:5,1,0,0", ""},
    {"CreateVariable a FLOAT 1\nCreateVariable a FLOAT4 2 3 4 5", "symbols=a:1,0,0,0", ""},
    {"CreateVariable a FLOAT3 1 2 3", nullptr, "Shader::LoadShader : Could Not Create shaderVariable"},
    {"CreateVariable a FLOAT 1 2", nullptr, "Unknown Token: '2' in file FILE, line 2"},
    {"CreateVariable a FLOAT 1", nullptr, "Shader::LoadShader : Could Not Create shaderVariable", false},

    {"LoadGLSL $/v.vert $/f.frag\nloadglsl $/v.vert $/f.frag", "programs=2", ""},
    {"LoadGLSL $/v.vert $/bad.frag", "", "GLSLShader::LoadProgram : Unable to link program"},
    {"LoadGLSL $/v.vert $/f.frag $/f.frag", nullptr, "Unknown Token: '$/f.frag' in file FILE, line 2"},
    // Sources named out of the data are never opened; the shader holds no
    // program of them.
    {"LoadGLSL /etc/v.vert $/f.frag\nLoadGLSL $/v.vert ../f.frag", "",
     "Shader::LoadProgram : Refused file name '/etc/v.vert'\nShader::LoadProgram : Refused file name '../f.frag'"},

    // A light variant starts with what the body holds so far: its programs
    // and symbols, and at the body's end its textures after its own.
    {"CreateVariable a FLOAT 1\nLoadGLSL $/v.vert $/f.frag\nshader_begin PASS SKY LoadTexture $/blue.tex shader_end\n"
     "LoadTexture $/red.tex\nSHADER_BEGIN TYPE SKIN SHADER_END",
     "textures=$/red.tex programs=1 symbols=a:1,0,0,0 "
     "variant{pass=10 textures=$/blue.tex,$/red.tex programs=1 symbols=a:1,0,0,0} "
     "variant{type=2 textures=$/red.tex programs=1 symbols=a:1,0,0,0}",
     ""},
    {"SHADER_BEGIN\nBar SHADER_END", nullptr, "Unknown Token: 'Bar' in file FILE, line 3"},

    // Nothing after the end is read.
    {"PASS SKY shader_end Foo", "pass=10", ""},
    {"Foo", nullptr, "Unknown Token: 'Foo' in file FILE, line 2"},
};

// The separator goes in only once there is text before it: "1" and "2" give "1,2", and an empty
// list gives "".
std::string Join(const std::vector<std::string>& items, const char* between)
{
    std::string joined;
    for (const std::string& item : items)
        joined += (joined.empty() ? "" : between) + item;
    return joined;
}

// "label" and the items, when there are any.
void AddList(std::vector<std::string>& parts, const char* label, const std::vector<std::string>& items,
             const char* between = ",")
{
    // An empty list adds no part at all, not even its label, so a shader with nothing special is
    // described by "".
    if (!items.empty())
        parts.push_back(label + Join(items, between));
}

std::vector<std::string> Numbers(const std::vector<int>& numbers)
{
    std::vector<std::string> texts;
    for (int number : numbers)
        texts.push_back(std::to_string(number));
    return texts;
}

// What a shader holds where it differs from a new one, each light variant
// in braces after it; "unit" names a scripted texture, $ the folder.
std::string Describe(const Shader& shader, const std::string& folder)
{
    // The parts are added in a fixed order (type, pass, tangent, textures, units, programs,
    // symbols, variants), and the texts in kStatements must follow it, as the comparison is exact.
    std::vector<std::string> parts;
    if (shader.GetType() != Shader::Plain)
        parts.push_back("type=" + std::to_string(shader.GetType()));
    // A shader on the default pass shows no pass, which is how "PASS SKY" followed by the unknown
    // "PASS somewhere" comes out as "".
    if (shader.Pass() != Shader::kDefaultPass)
        parts.push_back("pass=" + std::to_string(shader.Pass()));
    if (shader.TangentSpace())
        parts.push_back("tangent");
    std::vector<std::string> textures;
    for (const RefPtr<Texture>& texture : shader.Textures()) {
        std::string name = texture->Name().c_str();
        // With "." as the folder, "./red.tex" becomes "$/red.tex", while a created name such as
        // "NOISENONE" stays as it is.
        if (name.compare(0, folder.size(), folder) == 0)
            name.replace(0, folder.size(), "$");
        // Scripted units stand in the same list as loaded textures and are told apart by their
        // class.
        textures.push_back(dynamic_cast<const ScriptedTextureUnit*>(texture.Get()) ? "unit" : name);
    }
    AddList(parts, "textures=", textures);
    if (!shader.ScriptUnits().empty())
        parts.push_back("units=" + std::to_string(shader.ScriptUnits().size()));
    if (!shader.Programs().empty())
        parts.push_back("programs=" + std::to_string(shader.Programs().size()));
    std::vector<std::string> symbols;
    // Without a symbol table the cast gives null and the symbols part is left out.
    if (auto* table = dynamic_cast<shader_support::FloatSymbols*>(shader.Symbols()))
        for (size_t i = 0; i < table->Names().size(); ++i) {
            std::vector<std::string> values;
            // FloatSymbols fills each symbol up to four floats, so a FLOAT of 1 prints as
            // "1,0,0,0". Names and values grow together, so each name has its values.
            for (float value : *table->Values(int(i))) {
                char text[32];
                std::snprintf(text, sizeof text, "%g", double(value));
                values.push_back(text);
            }
            symbols.push_back(std::string(table->Names()[i].c_str()) + ":" + Join(values, ","));
        }
    // Symbols are parted by ";" because "," already stands between the values of one symbol.
    AddList(parts, "symbols=", symbols, ";");
    // A variant is described by the same function, so what it got from its shader shows up inside
    // its braces too.
    for (const std::unique_ptr<Shader>& variant : shader.Variants())
        parts.push_back("variant{" + Describe(*variant, folder) + "}");
    return Join(parts, " ");
}

// What the recording unit and creator were asked for.
std::string Recorded()
{
    std::vector<std::string> parts;
    AddList(parts, "scripts=", g_calls.scripts);
    AddList(parts, "runs=", Numbers(g_calls.runs));
    AddList(parts, "uploads=", Numbers(g_calls.uploads));
    AddList(parts, "created=", g_calls.created);
    return Join(parts, " ");
}

// Each row is written to its own file and loaded; then the new log text, the description with the
// recorded requests, and the release of what was taken are checked in turn.
TEST_F(ScriptedShaderTextures, EachStatementSetsWhatItsWordsSayAndLogsItsFaultyArguments)
{
    Write("v.vert", "void main() { gl_Position = ftransform(); }");
    Write("f.frag", "void main() { gl_FragColor = vec4(1.0); }");
    Write("bad.frag", "void main() { this is no shader }");
    // Gives each row a file name of its own, statement0.shader, statement1.shader and so on.
    int index = 0;
    for (const Statement& c : kStatements) {
        SCOPED_TRACE(c.body);
        g_calls = Calls{};
        if (!c.scripts)
            ScriptedTextures::Install(nullptr, nullptr, nullptr);
        const std::string path = Write("statement" + std::to_string(index++) + ".shader",
                                       std::string("SHADER_BEGIN\n") + c.body + "\nSHADER_END\n");
        // The log grows over the whole test, so its length before the load marks where this row's
        // lines begin.
        const size_t before = LogText().size();
        RefPtr<Shader> shader = Shader::Load(path.c_str());
        // Puts the library back at once, since the next row counts on it unless its scripts field
        // is false.
        ScriptedTextures::Install(&shader_support::NewFloatSymbols, &NewRecordingUnit, &Create);

        std::string lines = c.log;
        for (size_t at = lines.find("FILE"); at != std::string::npos; at = lines.find("FILE", at))
            lines.replace(at, 4, path);
        for (size_t at = lines.find('$'); at != std::string::npos; at = lines.find('$', at))
            lines.replace(at, 1, ".");
        // The new "\r\n" has its "\n" at at + 1, so the search goes on at at + 2; from at itself
        // it would find the same line end again.
        for (size_t at = lines.find('\n'); at != std::string::npos; at = lines.find('\n', at + 2))
            lines.replace(at, 1, "\r\n");
        // The new log text must match exactly, so a row with an empty log also proves that the
        // load wrote no line.
        EXPECT_EQ(LogText().substr(before), lines.empty() ? "" : lines + "\r\n");

        if (!c.holds) {
            EXPECT_EQ(shader, nullptr);
        } else if (!shader) {
            // Notes the failure without leaving the loop, so the remaining rows are still run; the
            // shader must not be followed here, as it is null.
            ADD_FAILURE() << "not loaded";
        } else {
            const std::string what = Describe(*shader, ".");
            const std::string asked = Recorded();
            // The space goes in only when both texts have something in them, so "" in a row means
            // that neither does.
            EXPECT_EQ(what + (what.empty() || asked.empty() ? "" : " ") + asked, c.holds);
            // The pass sits above the low nine bits of the id in the key.
            EXPECT_EQ(shader->SortKey(), shader->Pass() << 25 | (shader->Id() & 0x1FFu) << 16);
        }
        // Whatever it took goes with it.
        shader.Reset();
        // Checked after failed loads too, which shows that they give back what they had taken and
        // that the next row starts with nothing loaded.
        EXPECT_EQ(Shader::Count(), 0);
        EXPECT_EQ(Texture::Count(), 0);
        EXPECT_EQ(GLSLShader::Count(), 0);
    }
}
} // namespace
