#pragma once
#include "render/ScriptSymbolTable.h"
#include "texscript/TextureScriptSymbolTable.h"

// A shader's script variables as the rendering side sees them, kept in a
// texture-script symbol table. Shared copies refer to the same symbols.
class ShaderScriptSymbols : public ScriptSymbolTable {
public:
    ShaderScriptSymbols() = default;
    explicit ShaderScriptSymbols(const TextureScriptSymbolTable& shared) : m_table(shared) {}

    ScriptSymbolTable* Share() const override;
    int InsertSymbol(const String& name, const String& upperType, const float* values) override;
    bool Lookup(const String& name, int& index, int& component, int& type, int& width) const override;
    std::vector<float>* Values(int index) override;
    int Count() const override { return m_table.Count(); }

    const TextureScriptSymbolTable& Table() const { return m_table; }

private:
    TextureScriptSymbolTable m_table;
};
