#pragma once
#include "core/String.h"
#include "render/ScriptSymbolTable.h"
#include "render/ScriptedTextureUnit.h"

// Where the rendering side gets scripted textures and script symbol tables:
// the texture-script library installs its factories once at start-up,
// before any shader loads. Until then nothing is made (null / -1).
class ScriptedTextures {
public:
    using NewTableFunction = ScriptSymbolTable* (*)();
    using NewUnitFunction = ScriptedTextureUnit* (*)();
    // A new OpenGL texture from a creator word ("FRINGE", "NOISE",
    // "FRACTAL", "SCRIPT") and its argument, owned by the caller; -1 after
    // logging on failure.
    using CreateTextureFunction = int (*)(const String& creator, const String& argument);

    static void Install(NewTableFunction newTable, NewUnitFunction newUnit, CreateTextureFunction createTexture);
    static bool IsInstalled();

    // An empty table owned by the caller; null when nothing is installed.
    static ScriptSymbolTable* NewTable();
    // A unit with count 0 and no scripts; null when nothing is installed.
    static ScriptedTextureUnit* NewUnit();
    // -1, logged, when nothing is installed.
    static int CreateTexture(const String& creator, const String& argument);
};
