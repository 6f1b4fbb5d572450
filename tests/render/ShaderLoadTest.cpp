#include "ShaderTestSupport.h"
#include "core/FileLoadListener.h"
#include "render/CommandBlock.h"
#include "render/MeshInstance.h"
#include "render/Preferences.h"
#include "render/Shader.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using shader_support::ShaderFiles;

class ShaderLoad : public ShaderFiles {};

const char* const kGood = R"(SHADER_BEGIN   // a comment
type entity
PASS TRANSPARENT_MESH
TANGENT_SPACE TRUE
CreateVariable col float4 1, 2, 3, 4
LOAD_TEXTURE_SCRIPT 3 none.script
RUN_TEXTURE_SCRIPT 0 0
{ { TestRecord 1 } { } { TestNoArgs } { } }
shader_begin
  { { } { } { } { } }
SHADER_END
SHADER_BEGIN
  PASS 2D_OVERLAY
  CreateVariable own FLOAT 5
  CreateVariable col FLOAT 9
SHADER_END
SHADER_END
what follows the end is never read
)";

TEST_F(ShaderLoad, AGoodFileGivesItsBlocksVariantsPassTypeAndSymbols)
{
    const std::string path = Write("good.shader", kGood);
    const int before = Shader::Count();
    RefPtr<Shader> shader = Shader::Load(path.c_str());
    ASSERT_NE(shader, nullptr) << LogText();
    EXPECT_EQ(Shader::Count(), before + 1);
    EXPECT_EQ(shader->GetType(), Shader::Entity);
    EXPECT_EQ(shader->Pass(), 40u);
    EXPECT_TRUE(shader->TangentSpace());
    EXPECT_EQ(shader->SortKey() & 0xFFFFu, 0u);
    EXPECT_EQ((shader->SortKey() >> 16) & 0x1FFu, shader->Id() & 0x1FFu);
    EXPECT_EQ(shader->Name(), String(path.c_str()));

    ASSERT_EQ(shader->Blocks().size(), 1u);
    const CommandBlock& block = *shader->Blocks()[0];
    EXPECT_EQ(block.List(0).Size(), 2u);
    EXPECT_EQ(block.List(1).Size(), 0u);
    EXPECT_EQ(block.List(2).Size(), 1u);
    EXPECT_EQ(block.List(3).Size(), 0u);

    ASSERT_EQ(shader->MaxLights(), 1);
    Shader* dark = shader->GetVariant(0);
    Shader* lit = shader->GetVariant(1);
    ASSERT_TRUE(dark && lit);
    EXPECT_EQ(shader->GetVariant(2), nullptr);
    EXPECT_EQ(dark->Blocks().size(), 1u);
    EXPECT_EQ(dark->Pass(), 30u);
    EXPECT_EQ(lit->Pass(), 60u);
    EXPECT_TRUE(lit->Name().empty());
    EXPECT_NE(dark->Id(), shader->Id());
    EXPECT_NE(dark->Id(), lit->Id());

    int index = -1, component = -1, type = -1, width = -1;
    ASSERT_TRUE(shader->LookupSymbol("col", index, component, type, width));
    EXPECT_EQ(index, 0);
    EXPECT_EQ(shader->Symbols()->Values(0)->at(3), 4.0f);
    // The variant sees the symbols defined before it, at the same index and
    // with the same values; an existing name keeps its first definition.
    ASSERT_TRUE(lit->LookupSymbol("col", index, component, type, width));
    EXPECT_EQ(index, 0);
    EXPECT_EQ(lit->Symbols()->Values(0)->at(3), 4.0f);
    ASSERT_TRUE(lit->LookupSymbol("own", index, component, type, width));
    EXPECT_EQ(index, 1);
    EXPECT_FALSE(shader->LookupSymbol("own", index, component, type, width));

    // Found again without regard to letter case, without a new load.
    String upper = path.c_str();
    upper.ToUpper();
    EXPECT_EQ(Shader::Load(upper), shader);
    EXPECT_EQ(Shader::Count(), before + 1);

    // The registry holds no reference: the last holder letting go deletes it.
    shader.Reset();
    EXPECT_EQ(Shader::Find(path.c_str()), nullptr);
    EXPECT_EQ(Shader::Count(), before);
}

// What Load gives is the caller's to hold: another holder letting go of the
// same shader leaves it alive, and it goes with its last holder.
TEST_F(ShaderLoad, TheCallerHoldsTheShaderLoadGivesUntilItLetsGo)
{
    const std::string path = Write("held.shader", "SHADER_BEGIN PASS SKY SHADER_END");
    const int before = Shader::Count();
    RefPtr<Shader> held = Shader::Load(path.c_str());
    ASSERT_NE(held, nullptr) << LogText();
    {
        MeshInstance other;
        other.SetShader(held.Get());
        EXPECT_EQ(held->RefCounted::Count(), 2);
    }
    EXPECT_EQ(Shader::Find(path.c_str()), held.Get());
    EXPECT_EQ(held->Pass(), 10u);
    EXPECT_EQ(Shader::Load(path.c_str()), held);
    held.Reset();
    EXPECT_EQ(Shader::Find(path.c_str()), nullptr);
    EXPECT_EQ(Shader::Count(), before);
}

TEST_F(ShaderLoad, ATypeFileGivesASeparateShaderRegisteredUnderTheRequestedName)
{
    const std::string plain = Write("plain.shader", "SHADER_BEGIN PASS SKY SHADER_END");
    const std::string type = Write("plain.type", "SHADER_TYPE_BEGIN FILE $/plain.shader SHADER_TYPE_END");
    RefPtr<Shader> direct = Shader::Load(plain.c_str());
    RefPtr<Shader> typed = Shader::Load(type.c_str());
    ASSERT_TRUE(direct && typed);
    EXPECT_NE(direct, typed);
    EXPECT_EQ(Shader::Load(type.c_str()), typed);
    EXPECT_EQ(typed->Pass(), 10u);
    direct.Reset();
    typed.Reset();
}

TEST_F(ShaderLoad, EachFileIsOpenedOncePerLoad)
{
    // The plain shader once; the type file once and the file it names once.
    struct Recorder final : FileLoadListener {
        std::vector<std::string> names;
        void OnFileLoad(const String& fileName) override { names.push_back(fileName.c_str()); }
    } opened;
    const std::string plain = Write("once.shader", "SHADER_BEGIN PASS SKY SHADER_END");
    const std::string type = Write("once.type", "SHADER_TYPE_BEGIN FILE $/once.shader SHADER_TYPE_END");
    FileLoadListener::Set(&opened);
    RefPtr<Shader> direct = Shader::Load(plain.c_str());
    EXPECT_EQ(opened.names, std::vector<std::string>{plain});
    opened.names.clear();
    RefPtr<Shader> typed = Shader::Load(type.c_str());
    FileLoadListener::Set(nullptr);
    ASSERT_TRUE(direct && typed);
    EXPECT_EQ(opened.names.size(), 2u);
    EXPECT_EQ(opened.names.front(), type);
    EXPECT_EQ(direct->Pass(), typed->Pass());
    direct.Reset();
    typed.Reset();
}

TEST_F(ShaderLoad, ATypeFileNameIsCachedPerEnabledPreferences)
{
    Write("vbo.shader", "SHADER_BEGIN PASS SKY SHADER_END");
    Write("arrays.shader", "SHADER_BEGIN PASS PARTICLE SHADER_END");
    const std::string type = Write("mesh.type", R"(SHADER_TYPE_BEGIN
PREFERENCES_BEGIN USING_VERTEX_BUFFER_OBJECT PREFERENCES_END FILE $/vbo.shader
SHADER_TYPE_END
SHADER_TYPE_BEGIN
PREFERENCES_BEGIN NOT_USING_VERTEX_BUFFER_OBJECT PREFERENCES_END FILE $/arrays.shader
SHADER_TYPE_END)");
    Preferences& prefs = Preferences::Instance();
    prefs.Clear();
    prefs.Add("USING_VERTEX_BUFFER_OBJECT");
    RefPtr<Shader> buffered = Shader::Load(type.c_str());
    prefs.Remove("USING_VERTEX_BUFFER_OBJECT");
    prefs.Add("NOT_USING_VERTEX_BUFFER_OBJECT");
    RefPtr<Shader> plain = Shader::Load(type.c_str());
    ASSERT_TRUE(buffered && plain) << LogText();
    EXPECT_EQ(buffered->Pass(), 10u);
    EXPECT_EQ(plain->Pass(), 50u);
    EXPECT_EQ(plain->Name(), String(type.c_str()));
    prefs.Remove("NOT_USING_VERTEX_BUFFER_OBJECT");
    prefs.Add("USING_VERTEX_BUFFER_OBJECT");
    String upper = type.c_str();
    upper.ToUpper();
    EXPECT_EQ(Shader::Load(upper), buffered);
    prefs.Clear();
    buffered.Reset();
    plain.Reset();
}

TEST_F(ShaderLoad, ATypeFileShaderIsFoundUnderItsNameAndEveryOrderOfOnePreferenceSetSharesIt)
{
    Write("vbo.shader", "SHADER_BEGIN PASS SKY SHADER_END");
    Write("arrays.shader", "SHADER_BEGIN PASS PARTICLE SHADER_END");
    // Two preferences: with both enabled the first block is chosen, with
    // only one of them the second; a third preference no block lists makes
    // every block with preferences fail, the last block has none.
    const std::string type = Write("pair.type", R"(SHADER_TYPE_BEGIN
PREFERENCES_BEGIN FAST SHINY PREFERENCES_END FILE $/vbo.shader
SHADER_TYPE_END
SHADER_TYPE_BEGIN
PREFERENCES_BEGIN FAST SHINY OTHER PREFERENCES_END FILE $/arrays.shader
SHADER_TYPE_END
SHADER_TYPE_BEGIN FILE $/vbo.shader SHADER_TYPE_END)");
    Preferences& prefs = Preferences::Instance();
    prefs.Clear();
    prefs.Add("FAST");
    prefs.Add("SHINY");
    const int before = Shader::Count();
    RefPtr<Shader> first = Shader::Load(type.c_str());
    ASSERT_NE(first, nullptr) << LogText();
    EXPECT_EQ(Shader::Find(type.c_str()), first);
    EXPECT_EQ(first->Pass(), 10u);
    prefs.Clear();
    prefs.Add("SHINY");
    prefs.Add("FAST");
    EXPECT_EQ(Shader::Load(type.c_str()), first) << "the same preferences in another order";
    // Another set that picks the same file shares the shader as well.
    prefs.Add("ELSE");
    EXPECT_EQ(Shader::Load(type.c_str()), first);
    EXPECT_EQ(Shader::Count(), before + 1);

    // A set that picks another file gives a second shader, which now holds
    // the name; the first one is still counted.
    prefs.Clear();
    prefs.Add("OTHER");
    RefPtr<Shader> second = Shader::Load(type.c_str());
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_EQ(second->Pass(), 50u);
    EXPECT_EQ(Shader::Find(type.c_str()), second);
    EXPECT_EQ(Shader::Count(), before + 2);
    // When it goes, the name goes back to the first one; then to nobody.
    second.Reset();
    EXPECT_EQ(Shader::Find(type.c_str()), first);
    EXPECT_EQ(Shader::Count(), before + 1);
    prefs.Clear();
    prefs.Add("FAST");
    prefs.Add("SHINY");
    EXPECT_EQ(Shader::Load(type.c_str()), first);
    first.Reset();
    EXPECT_EQ(Shader::Find(type.c_str()), nullptr);
    EXPECT_EQ(Shader::Count(), before);
    // Nothing cached is handed out once it is gone: the file is read again.
    RefPtr<Shader> again = Shader::Load(type.c_str());
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(Shader::Find(type.c_str()), again);
    prefs.Clear();
    again.Reset();
}

TEST_F(ShaderLoad, NothingIsLoadedForAnEmptyNameAMissingFileOrAnotherFormat)
{
    const std::string other = Write("other.shader", "TEXTURE_BEGIN TEXTURE_END");
    EXPECT_EQ(Shader::Load(""), nullptr);
    EXPECT_EQ(Shader::Load((m_user / "absent.shader").c_str()), nullptr);
    EXPECT_EQ(Shader::Load(other.c_str()), nullptr);
    EXPECT_EQ(Shader::Find(other.c_str()), nullptr);
    EXPECT_EQ(LogText(), "");
}

TEST_F(ShaderLoad, PassNumbersFillTheSevenKeyBits)
{
    const std::string high = Write("high.shader", "SHADER_BEGIN PASS NUMBER 70 SHADER_END");
    const std::string wide = Write("wide.shader", "SHADER_BEGIN\nPASS NUMBER 300 SHADER_END");
    const std::string other = Write("other.shader", "SHADER_BEGIN PASS somewhere SHADER_END");
    RefPtr<Shader> a = Shader::Load(high.c_str());
    RefPtr<Shader> b = Shader::Load(wide.c_str());
    RefPtr<Shader> c = Shader::Load(other.c_str());
    ASSERT_TRUE(a && b && c);
    EXPECT_EQ(a->Pass(), 70u);
    // Sorted as a signed key, pass 70 comes before the named passes.
    EXPECT_LT(int32_t(a->SortKey()), 0);
    // A wider number would run into the shader id: it is clamped.
    EXPECT_EQ(b->Pass(), 127u);
    EXPECT_EQ((b->SortKey() >> 16) & 0x1FFu, b->Id() & 0x1FFu);
    EXPECT_TRUE(Logged("Shader::LoadShader : pass 300 out of range 0 to 127 in file " + wide + ", line 2"));
    EXPECT_EQ(c->Pass(), 30u);
    a.Reset();
    b.Reset();
    c.Reset();
}

TEST_F(ShaderLoad, IdsAreReusedMostRecentlyFreedFirstAndAWarningNamesIdsBeyond511)
{
    std::vector<std::unique_ptr<Shader>> shaders;
    while (shaders.empty() || shaders.back()->Id() < Shader::kIdLimit)
        shaders.push_back(std::make_unique<Shader>());
    const uint32_t high = shaders.back()->Id();
    EXPECT_TRUE(Logged("Possible number of shaders exeeded: " + std::to_string(high)));
    const uint32_t first = shaders[0]->Id();
    const uint32_t second = shaders[1]->Id();
    shaders[1].reset();
    shaders[0].reset();
    EXPECT_EQ(Shader().Id(), first);
    // The temporary gave its id back at once; the next one takes it again.
    Shader next;
    EXPECT_EQ(next.Id(), first);
    Shader after;
    EXPECT_EQ(after.Id(), second);
}

struct BadFile {
    const char* label;
    const char* text;
    // The log line; "FILE" stands for the file's path.
    const char* line;
};

class ShaderLoadErrors : public ShaderFiles, public ::testing::WithParamInterface<BadFile> {};

TEST_P(ShaderLoadErrors, ABadFileLogsItsLineAndLeavesNoShader)
{
    const std::string path = Write("bad.shader", GetParam().text);
    const int before = Shader::Count();
    EXPECT_EQ(Shader::Load(path.c_str()), nullptr);
    EXPECT_EQ(Shader::Count(), before);
    std::string line = GetParam().line;
    const size_t at = line.find("FILE");
    if (at != std::string::npos)
        line.replace(at, 4, path);
    for (size_t dollar = line.find('$'); dollar != std::string::npos; dollar = line.find('$', dollar))
        line.replace(dollar, 1, ".");
    EXPECT_TRUE(Logged(line)) << LogText();
}

INSTANTIATE_TEST_SUITE_P(
    Files, ShaderLoadErrors,
    ::testing::Values(
        BadFile{"unknown statement", "SHADER_BEGIN\nPASS SKY\nFoo\nSHADER_END",
                "Unknown Token: 'Foo' in file FILE, line 3"},
        BadFile{"no end", "SHADER_BEGIN PASS SKY", "Unknown Token: '' in file FILE, line 1"},
        BadFile{"variable of an unknown type", "SHADER_BEGIN\nCreateVariable v FLOAT3 1 2 3\nSHADER_END",
                "Shader::LoadShader : Could Not Create shaderVariable"},
        BadFile{"command in the wrong case", "SHADER_BEGIN\n{ { testrecord 1 } { } { } { } }\nSHADER_END",
                "Unknown Token: 'testrecord' in file FILE, line 2"},
        BadFile{"a refused argument", "SHADER_BEGIN\n{ { } { TestRefuse } { } { } }\nSHADER_END",
                "Unknown Token: 'TestRefuse' in file FILE, line 2"},
        // A failed block goes on with the keyword tests where it stopped.
        BadFile{"block stopped at no keyword", "SHADER_BEGIN { { } { } { }\n}\nSHADER_END",
                "Unknown Token: '}' in file FILE, line 2"},
        BadFile{"failing light variant", "SHADER_BEGIN\nSHADER_BEGIN\nBar\nSHADER_END\nSHADER_END",
                "Unknown Token: 'Bar' in file FILE, line 3"},
        BadFile{"missing texture", "SHADER_BEGIN\nLoadTexture $/nothing.tex\nSHADER_END",
                "Could Not Load Texture: '$/nothing.tex' in file FILE, line 2"}),
    [](const ::testing::TestParamInfo<BadFile>& info) { return std::to_string(info.index); });

struct StoppedBlock {
    const char* text;
    uint32_t pass;
    size_t blocks;
    // The token the left-out block ends at, and its line.
    const char* stop;
    int line;
};

class ShaderStoppedBlocks : public ShaderFiles, public ::testing::WithParamInterface<StoppedBlock> {};

// A block that fails leaves the keyword tests to the token it stopped at:
// a keyword there is read as a statement and the block is left out.
TEST_P(ShaderStoppedBlocks, AFailedBlockGoesOnWithTheKeywordWhereItStopped)
{
    const std::string path = Write("stopped.shader", GetParam().text);
    RefPtr<Shader> shader = Shader::Load(path.c_str());
    ASSERT_NE(shader, nullptr) << LogText();
    EXPECT_EQ(shader->Pass(), GetParam().pass);
    EXPECT_EQ(shader->Blocks().size(), GetParam().blocks);
    EXPECT_TRUE(Logged(std::string("Shader::LoadShader : command block left out, it ends at '") +
                       GetParam().stop + "' in file " + path + ", line " + std::to_string(GetParam().line)))
        << LogText();
    // The left-out block's array commands do not judge the body.
    EXPECT_EQ(LogText().find("Critical error"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Files, ShaderStoppedBlocks,
    ::testing::Values(StoppedBlock{"SHADER_BEGIN { { } { } { }\nSHADER_END", 30, 0, "SHADER_END", 2},
                      StoppedBlock{"SHADER_BEGIN\n{ { } { } { } { }\nPASS SKY\n{ { } { } { } { } }\nSHADER_END", 10,
                                   1, "PASS", 3},
                      StoppedBlock{"SHADER_BEGIN\n{ { EnableVertexArray SetVertexArray mesh.coords } { } { }\n"
                                   "SHADER_END",
                                   30, 0, "SHADER_END", 3},
                      StoppedBlock{"SHADER_BEGIN { { } { } { TestRecord 1 } { } } { { } PASS 2D_OVERLAY SHADER_END",
                                   60, 1, "PASS", 1}));

TEST_F(ShaderLoad, WithoutASymbolTableVariablesCannotBeCreated)
{
    ScriptedTextures::Install(nullptr, nullptr, nullptr);
    const std::string path = Write("vars.shader", "SHADER_BEGIN CreateVariable v FLOAT 1 SHADER_END");
    EXPECT_EQ(Shader::Load(path.c_str()), nullptr);
    EXPECT_TRUE(Logged("Shader::LoadShader : Could Not Create shaderVariable"));
}

} // namespace
