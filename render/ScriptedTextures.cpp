/*
 * Keeps three factory function pointers in one process-wide record and forwards each creation
 * request to the matching pointer, giving null or -1 while that pointer is unset.
 */
#include "render/ScriptedTextures.h"

#include "core/Log.h"

namespace {

struct Factories {
    ScriptedTextures::NewTableFunction newTable = nullptr;
    ScriptedTextures::NewUnitFunction newUnit = nullptr;
    ScriptedTextures::CreateTextureFunction createTexture = nullptr;
};

// Built on the first call, so installing works even from another file's static initialiser,
// whatever order those run in.
Factories& Installed()
{
    static Factories factories;
    return factories;
}

} // namespace

void ScriptedTextures::Install(NewTableFunction newTable, NewUnitFunction newUnit,
                               CreateTextureFunction createTexture)
{
    // A later call replaces all three pointers, and a null argument switches that one factory off
    // again.
    Factories& f = Installed();
    f.newTable = newTable;
    f.newUnit = newUnit;
    f.createTexture = createTexture;
}

bool ScriptedTextures::IsInstalled()
{
    const Factories& f = Installed();
    // The creating functions test just their own pointer, so with one factory missing this is
    // false while the other two still work.
    return f.newTable && f.newUnit && f.createTexture;
}

ScriptSymbolTable* ScriptedTextures::NewTable()
{
    NewTableFunction make = Installed().newTable;
    return make ? make() : nullptr;
}

ScriptedTextureUnit* ScriptedTextures::NewUnit()
{
    NewUnitFunction make = Installed().newUnit;
    return make ? make() : nullptr;
}

int ScriptedTextures::CreateTexture(const String& creator, const String& argument)
{
    CreateTextureFunction make = Installed().createTexture;
    if (!make) {
        Log::Printf("ScriptedTextures::CreateTexture : no texture creators installed ('%s')", creator.c_str());
        return -1;
    }
    return make(creator, argument);
}
