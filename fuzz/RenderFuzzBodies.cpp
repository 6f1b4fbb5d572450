#include "fuzz/FuzzBodies.h"
#include "fuzz/FuzzDevices.h"
#include "fuzz/FuzzScratch.h"

#include "core/RefPtr.h"
#include "render/Shader.h"
#include "render/ShaderType.h"
#include "texscript/TextureScriptingUnit.h"

namespace {

// Shaders read as the game reads them: with a context for their textures
// and the scripted texture units available.
bool LoadAndFree(const std::string& name)
{
    static const bool ready = [] {
        TextureScriptingUnit::Register();
        return true;
    }();
    (void)ready;
    if (!FuzzOpenGl())
        return false;
    // The only holder: letting go frees the shader, so it leaves the
    // registry and the next input is read anew.
    const RefPtr<Shader> shader = Shader::Load(name.c_str());
    if (!shader)
        return false;
    shader->GetVariant(0);
    return true;
}

} // namespace

bool FuzzShader(const uint8_t* data, size_t size)
{
    return LoadAndFree(FuzzScratch::Get().Write("fuzz.shader", data, size));
}

bool FuzzShaderType(const uint8_t* data, size_t size)
{
    const std::string name = FuzzScratch::Get().Write("fuzz.shadertype", data, size);
    if (ShaderType::Resolve(name.c_str()).empty())
        return false;
    return LoadAndFree(name);
}
