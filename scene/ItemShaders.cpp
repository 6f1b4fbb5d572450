/*
 * Hands the shaders of a list out to mesh instances in order, setting the global vertex-buffer
 * preference before each load. The first shader that fails to load ends the pass.
 */
#include "scene/ItemShaders.h"

#include "core/Log.h"
#include "render/Mesh.h"
#include "render/MeshInstance.h"
#include "render/Preferences.h"
#include "render/Shader.h"

bool SetItemShaders(const std::vector<std::unique_ptr<MeshInstance>>& items, const String& shaderList,
                    const char* owner)
{
    const std::vector<String> names = shaderList.Split(":");
    if (names.empty()) {
        Log::Printf("%s::SetShader : Could not find any shaders in string '%s'", owner, shaderList.c_str());
        return false;
    }
    Preferences& preferences = Preferences::Instance();
    for (size_t i = 0; i < items.size(); ++i) {
        MeshInstance& item = *items[i];
        // Each branch removes the opposite preference because the previous item may have set it.
        // The last item's choice stays set after the return.
        if (item.GetMesh() != nullptr && item.GetMesh()->GetVertexBuffer() != nullptr) {
            preferences.Remove("NOT_USING_VERTEX_BUFFER_OBJECT");
            preferences.Add("USING_VERTEX_BUFFER_OBJECT");
        } else {
            preferences.Add("NOT_USING_VERTEX_BUFFER_OBJECT");
            preferences.Remove("USING_VERTEX_BUFFER_OBJECT");
        }
        // With two names and three items, the items take names 0, 1 and 0; surplus names go
        // unused.
        const String& name = names[i % names.size()];
        const RefPtr<Shader> shader = Shader::Load(name);
        if (shader == nullptr) {
            Log::Printf("%s::SetShader : Could not load shader '%s'", owner, name.c_str());
            return false;
        }
        item.SetShader(shader.Get());
    }
    return true;
}
