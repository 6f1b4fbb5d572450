/*
 * Adapts a texture-script symbol table to the interface through which rendering code declares,
 * finds and edits shader script variables, forwarding each call but refusing image types.
 */
#include "texscript/ShaderScriptSymbols.h"

#include "core/Log.h"
#include "texscript/TextureScriptSymbol.h"

ScriptSymbolTable* ShaderScriptSymbols::Share() const
{
    return new ShaderScriptSymbols(m_table);
}

int ShaderScriptSymbols::InsertSymbol(const String& name, const String& upperType, const float* values)
{
    // Images take a canvas, not floats; a shader line cannot make one.
    if (upperType == "IMAGE_RGB" || upperType == "IMAGE_RGBA") {
        Log::Printf("ShaderScriptSymbols::InsertSymbol : IMAGE TYPE NOT ALLOWED - '%s' - ON VARIABLE - '%s'",
                    upperType.c_str(), name.c_str());
        return -1;
    }
    return m_table.InsertSymbol(name, upperType, values);
}

bool ShaderScriptSymbols::Lookup(const String& name, int& index, int& component, int& type, int& width) const
{
    return m_table.Lookup(name, index, component, type, width);
}

std::vector<float>* ShaderScriptSymbols::Values(int index)
{
    TextureScriptSymbol* symbol = m_table.At(index);
    // Null comes back for a missing symbol or for fewer than kMinFloats values, so a caller must
    // test the pointer before writing floats through it.
    if (!symbol || symbol->value.size() < size_t(TextureScriptSymbol::kMinFloats))
        return nullptr;
    return &symbol->value;
}
