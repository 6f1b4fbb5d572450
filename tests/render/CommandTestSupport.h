#pragma once
#include "core/Log.h"
#include "core/Tokenizer.h"
#include "render/ArrayCommands.h"
#include "render/CommandList.h"
#include "render/MeshInstance.h"
#include "render/OGL.h"
#include "render/ScriptedTextures.h"
#include "render/Shader.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

// Compiling and running single shader commands against a shader whose
// script variables and script units are small stand-ins of the texture
// script library.
namespace command_test {

// The bits of a float as a compiled cell holds them.
inline uint32_t Bits(float f)
{
    uint32_t b;
    std::memcpy(&b, &f, sizeof b);
    return b;
}

// A command's text and the argument cells it must compile to.
struct LoadCase {
    const char* text;
    std::vector<uint32_t> args;
};

// Names with an optional one-letter selector; each symbol holds four floats
// unless made with fewer.
class FakeSymbolTable : public ScriptSymbolTable {
public:
    ScriptSymbolTable* Share() const override { return new FakeSymbolTable(*this); }
    int InsertSymbol(const String& name, const String& type, const float* values) override
    {
        const size_t floats = type == "FLOAT" ? 1 : 4;
        return Add(name.Std(), std::vector<float>(values ? values : kZeros, (values ? values : kZeros) + floats));
    }
    bool Lookup(const String& name, int& index, int& component, int& type, int& width) const override
    {
        std::string base = name.Std();
        component = 0;
        const size_t dot = base.find('.');
        if (dot != std::string::npos) {
            const std::string selector = base.substr(dot + 1);
            base = base.substr(0, dot);
            if (selector.size() == 1)
                component = int(std::string("xyzw").find(selector[0]));
        }
        for (size_t i = 0; i < m_names.size(); ++i)
            if (m_names[i] == base) {
                index = int(i);
                type = 2;
                width = 0;
                return true;
            }
        return false;
    }
    std::vector<float>* Values(int index) override
    {
        return index >= 0 && index < int(m_values->size()) ? &(*m_values)[size_t(index)] : nullptr;
    }
    int Count() const override { return int(m_names.size()); }

    int Add(const std::string& name, std::vector<float> values)
    {
        for (size_t i = 0; i < m_names.size(); ++i)
            if (m_names[i] == name)
                return int(i);
        m_names.push_back(name);
        m_values->push_back(std::move(values));
        return int(m_names.size() - 1);
    }

private:
    static constexpr float kZeros[4] = {};
    std::vector<std::string> m_names;
    // Shared by every table made with Share, as the real symbols are.
    std::shared_ptr<std::vector<std::vector<float>>> m_values = std::make_shared<std::vector<std::vector<float>>>();
};

// Scripts are counted runs; a run returns the script's number as its symbol.
class FakeScriptUnit : public ScriptedTextureUnit {
public:
    int AddScript(const String&) override { return scripts++; }
    int RunScript(int script) override
    {
        runs.push_back(script);
        return script;
    }
    int ScriptCount() const override { return scripts; }
    int Upload(int symbol) override
    {
        uploads.push_back(symbol);
        return symbol;
    }
    int FindSymbol(const String& name) const override
    {
        for (size_t i = 0; i < names.size(); ++i)
            if (names[i] == name.Std())
                return int(i);
        return -1;
    }
    std::vector<float>* SymbolValues(int index) override
    {
        return index >= 0 && index < int(values.size()) ? &values[size_t(index)] : nullptr;
    }

    int scripts = 0;
    std::vector<int> runs;
    std::vector<int> uploads;
    std::vector<std::string> names{"tint", "speed"};
    std::vector<std::vector<float>> values{{1, 2, 3, 4}, {5, 6, 7, 8}};
};

inline ScriptSymbolTable* NewFakeTable() { return new FakeSymbolTable; }
inline ScriptedTextureUnit* NewFakeUnit() { return new FakeScriptUnit; }
inline int NoTexture(const String&, const String&) { return -1; }

// A log in a scratch folder, the stand-ins installed, and one unnamed shader
// with the variables "col" (four floats), "one" (one float) and two script
// units.
class CommandTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Log::Create((m_user / "Vorlix.log").c_str());
        ScriptedTextures::Install(NewFakeTable, NewFakeUnit, NoTexture);
        m_shader = std::make_unique<Shader>();
        // Notes of commands compiled by an earlier test would fail this body.
        ArrayCommands::ClearChecks();
        Tokenizer tokens("test.shader");
        tokens.SetText("SCRIPTED_TEXTURE SCRIPTED_TEXTURE SHADER_END");
        ASSERT_TRUE(m_shader->LoadShader(tokens));
        const float col[4] = {10, 20, 30, 40};
        const float one[1] = {7};
        Symbols().InsertSymbol("col", "FLOAT4", col);
        Symbols().InsertSymbol("one", "FLOAT", one);
        item.variables.symbols = m_shader->Symbols();
        item.variant = m_shader.get();
    }

    FakeSymbolTable& Symbols() { return *static_cast<FakeSymbolTable*>(m_shader->Symbols()); }
    FakeScriptUnit& Unit(int i) { return *static_cast<FakeScriptUnit*>(m_shader->GetScriptUnit(i)); }
    Shader* shader() { return m_shader.get(); }

    // Compiles the one command in `text` into `list`; the command's Load
    // must leave the current token on its last argument.
    bool Compile(CommandList& target, const std::string& text)
    {
        Tokenizer tokens("test.shader");
        tokens.SetText((text + " END_OF_TEST").c_str());
        tokens.NextToken();
        const bool ok = target.CompileCommand(tokens, m_shader.get());
        if (ok) {
            EXPECT_STREQ(tokens.NextToken(), "END_OF_TEST") << text;
        }
        return ok;
    }
    // Compiles into `list` and runs it once for `item`.
    void Run(const std::string& text)
    {
        ASSERT_TRUE(Compile(list, text)) << text;
        list.Execute(&item);
    }
    // The argument cells after the command cell.
    std::vector<uint32_t> Args(const CommandList& compiled) const
    {
        std::vector<uint32_t> values;
        for (size_t i = 1; i < compiled.Size(); ++i)
            values.push_back(compiled.Cells()[i].AsUInt());
        return values;
    }
    float FloatArg(const CommandList& compiled, size_t k) const { return compiled.Cells()[k].AsFloat(); }

    std::string LogText() const { return testing_support::ReadWholeFile(m_user / "Vorlix.log"); }
    bool Logged(const std::string& line) const { return LogText().find(line + "\r\n") != std::string::npos; }

    testing_support::TempFolder m_user{true};
    std::unique_ptr<Shader> m_shader;
    MeshInstance item;
    CommandList list;
};

// The same with a window and an OpenGL context of 64 x 64 pixels drawn in
// window pixels; skipped without an X display.
class CommandGlTest : public CommandTest {
protected:
    static constexpr int kSize = 64;

    void SetUp() override
    {
        const char* display = std::getenv("DISPLAY");
        if (!display || !*display)
            GTEST_SKIP() << "no X display";
        CommandTest::SetUp();
        const String error = rnd::OGL::GetInstance().Initiate("Vorlix", kSize, kSize, 32, false, 0, 0, 101);
        ASSERT_EQ(error, "") << error.c_str();
        m_open = true;
        // Each test starts as a render batch does: the draw-time record of
        // enabled client arrays is process-wide and would otherwise still
        // hold what the last test left enabled in its own context.
        ArrayCommands::DisableClientArrays(false);
    }
    void TearDown() override
    {
        // The shader's units are textures: they go before the context does.
        m_shader.reset();
        if (m_open)
            rnd::OGL::GetInstance().Terminate();
    }

    bool m_open = false;
};

} // namespace command_test
