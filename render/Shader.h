#pragma once
#include "core/NamedResource.h"
#include "core/String.h"

// The material that render items and sprites hold, counted. So far only
// the registry side: named shaders are found by their lower-cased name,
// shader files themselves are not read yet, so Load finds only shaders
// already made under that name.
class Shader : public NamedResource {
public:
    // The registered shader of that name (count unchanged), or null.
    static Shader* Load(const String& name);

    // Unnamed (light variants) and named, registered shaders.
    Shader() = default;
    explicit Shader(const String& name);
};
