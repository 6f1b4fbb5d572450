#pragma once
#include "core/String.h"

namespace rnd {

// The renderer resource kinds whose survivors rnd::OGL::Terminate reports,
// in the order it looks at them.
enum class ResourceKind { Shaders = 0, Textures, GLSLShaders, VertexBuffers };

// The leak report at renderer shutdown. Each resource kind hands in how to
// count its live objects and how to dump them; a kind that has not done so
// counts as having none. The table is plain data that is never destroyed, so
// a kind may sign in or out at any time, during exit too.
class LiveResources {
public:
    using CountFunction = int (*)();
    using DumpFunction = void (*)();

    static void Track(ResourceKind kind, CountFunction count, DumpFunction dump);
    static void Untrack(ResourceKind kind);

    // Reports the first kind that still has live objects and stops there:
    // its warning, its dump, and the text returned. Empty when nothing lives.
    static String Report();
};

} // namespace rnd
