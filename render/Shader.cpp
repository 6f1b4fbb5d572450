#include "render/Shader.h"

#include "core/ResourceRegistry.h"

namespace {

ResourceRegistry<Shader>& Registry()
{
    static ResourceRegistry<Shader> registry(ResourceRegistry<Shader>::Names::LowerCase);
    return registry;
}

} // namespace

Shader::Shader(const String& name)
{
    Registry().Register(this, Registry().Key(name));
}

Shader* Shader::Load(const String& name)
{
    return Registry().Get(Registry().Key(name));
}
