#include "fuzz/FuzzBodies.h"
#include "fuzz/FuzzScratch.h"

#include "core/Tokenizer.h"
#include "texscript/TextureCanvas.h"
#include "texscript/TextureScriptParser.h"
#include "texscript/TextureScriptSymbol.h"
#include "texscript/TextureScriptSymbolTable.h"
#include "texscript/TextureScriptingUnit.h"

#include <string>

bool FuzzTextureScript(const uint8_t* data, size_t size)
{
    // As a scripted texture unit of a shader: read once, run every time the
    // shader asks, with images and variables kept between runs.
    TextureScriptingUnit unit;
    const int script = unit.AddScript(FuzzScratch::Get().Write("fuzz.txs", data, size).c_str());
    if (script < 0)
        return false;
    const int result = unit.RunScript(script);
    unit.RunScript(script);
    const TextureScriptSymbol* symbol = unit.Symbol(result);
    return symbol && symbol->canvas && symbol->canvas->HasImage();
}

bool FuzzTexel(const uint8_t* data, size_t size)
{
    // The bytes are the statements of one texel block over a small picture,
    // with a variable of every kind to work on.
    static const std::string kBefore =
        "CREATE_IMAGE img 8 8 RGBA CREATE_IMAGE rgb 4 4 RGB VAR r FLOAT4 0 0 0 0 VAR a FLOAT4 1 2 3 4 "
        "VAR b FLOAT3 4 3 2 VAR s FLOAT 0.5 VAR t FLOAT2 0.25 0.75 VAR q FLOAT4 0 0 0 1 "
        "VAR m MATRIX4X4 1 0 0 0 0 1 0 0 0 0 1 0 5 6 7 1 VAR n MATRIX3X3 1 0 0 0 1 0 0 0 1 "
        "BEGIN_TEXEL img ";
    static const std::string kAfter = " END_TEXEL RETURN img";
    const std::string text = kBefore + std::string(reinterpret_cast<const char*>(data), size) + kAfter;
    Tokenizer tokens("fuzz.txs");
    tokens.SetText(String(text.c_str()));
    TextureScriptSymbolTable table;
    TextureScriptParser parser(&table);
    if (!parser.LoadScript(&tokens))
        return false;
    return parser.ExecuteScript() >= 0;
}
