#pragma once
#include "CommandTestCommands.h"
#include "core/Log.h"
#include "render/ScriptSymbolTable.h"
#include "render/ScriptedTextures.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace shader_support {

// A symbol table of plain float symbols for shaders loaded without the
// texture-script library: FLOAT (1), FLOAT4 (4) and VECTOR4F (2) values,
// names without selections.
class FloatSymbols : public ScriptSymbolTable {
public:
    ScriptSymbolTable* Share() const override { return new FloatSymbols(*this); }
    int InsertSymbol(const String& name, const String& type, const float* values) override
    {
        int count = type == "FLOAT" ? 1 : type == "FLOAT4" ? 4 : type == "VECTOR4F" ? 2 : 0;
        if (count == 0)
            return -1;
        for (size_t i = 0; i < m_names.size(); ++i)
            if (m_names[i] == name)
                return int(i);
        m_names.push_back(name);
        auto symbol = std::make_shared<std::vector<float>>(values, values + count);
        symbol->resize(4, 0.0f);
        m_values.push_back(symbol);
        return int(m_names.size()) - 1;
    }
    bool Lookup(const String& name, int& index, int& component, int& type, int& width) const override
    {
        for (size_t i = 0; i < m_names.size(); ++i)
            if (m_names[i] == name) {
                index = int(i);
                component = 0;
                type = 5;
                width = 0;
                return true;
            }
        return false;
    }
    std::vector<float>* Values(int index) override
    {
        return index >= 0 && size_t(index) < m_values.size() ? m_values[size_t(index)].get() : nullptr;
    }
    int Count() const override { return int(m_names.size()); }
    const std::vector<String>& Names() const { return m_names; }

private:
    std::vector<String> m_names;
    std::vector<std::shared_ptr<std::vector<float>>> m_values;
};

inline ScriptSymbolTable* NewFloatSymbols()
{
    return new FloatSymbols;
}

// A log and shader files in a scratch per-user folder, which is also the
// working folder (so that the names the files give each other, "./x", are
// data names), the test commands registered and float symbols installed.
class ShaderFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_oldFolder = std::filesystem::current_path();
        std::filesystem::current_path(m_user.Path());
        Log::Create(LogPath().c_str());
        test_commands::Register();
        ScriptedTextures::Install(&NewFloatSymbols, nullptr, nullptr);
    }
    void TearDown() override
    {
        ScriptedTextures::Install(nullptr, nullptr, nullptr);
        std::filesystem::current_path(m_oldFolder);
    }

    // Writes a file of the test folder; "$" in the text stands for the
    // folder, as the working folder (".").
    std::string Write(const std::string& name, std::string text)
    {
        for (size_t at = text.find('$'); at != std::string::npos; at = text.find('$', at))
            text.replace(at, 1, ".");
        const std::string path = m_user / name;
        testing_support::WriteWholeFile(path, text);
        return path;
    }
    std::string LogPath() const { return m_user / "Vorlix.log"; }
    std::string LogText() const { return testing_support::ReadWholeFile(LogPath()); }
    bool Logged(const std::string& line) const { return LogText().find(line + "\r\n") != std::string::npos; }

    testing_support::TempFolder m_user{true};
    std::filesystem::path m_oldFolder;
};

} // namespace shader_support
