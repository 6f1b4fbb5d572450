/*
 * Keeps a count and a dump function for each resource kind and reports a kind that still has live
 * objects. Owners sign in with Track and out with Untrack; Report asks the counters in index order
 * and stops at the first one above zero.
 */
#include "render/LiveResources.h"

#include "core/Log.h"

namespace rnd {

namespace {

struct Tracked {
    LiveResources::CountFunction count;
    LiveResources::DumpFunction dump;
};

constexpr int kKinds = 4;
Tracked g_tracked[kKinds] = {};

struct KindTexts {
    const char* warning;
    const char* result;
};

// Indexed by the value of ResourceKind, so the order here must follow the enum.
constexpr KindTexts kTexts[kKinds] = {
    {"\n\nrnd::OGL::Terminate() : WARNING Shaders are allocated when OGL ended\n\n",
     "rnd::OGL::Terminate : Shaders are allocated"},
    {"\n\nrnd::OGL::Terminate() : WARNING Textures are allocated when OGL ended\n\n",
     "rnd::OGL::Terminate : Textures are  allocated"},
    {"\n\nrnd::OGL::Terminate() : WARNING GLSLShader are allocated when OGL ended\n\n",
     "rnd::OGL::Terminate : GLSLShader are allocated"},
    {"\n\nrnd::OGL::Terminate() : WARNING VertexBuffers are allocated when OGL ended\n\n",
     "rnd::OGL::Terminate : VertexBuffer are allocated"},
};

int Index(ResourceKind kind)
{
    const int i = static_cast<int>(kind);
    return i >= 0 && i < kKinds ? i : -1;
}

} // namespace

void LiveResources::Track(ResourceKind kind, CountFunction count, DumpFunction dump)
{
    const int i = Index(kind);
    if (i >= 0)
        g_tracked[i] = Tracked{count, dump};
}

void LiveResources::Untrack(ResourceKind kind)
{
    const int i = Index(kind);
    // Clears both pointers, so that Report no longer calls into an owner that has gone.
    if (i >= 0)
        g_tracked[i] = Tracked{};
}

String LiveResources::Report()
{
    // If kinds 1 and 2 are both live, only kind 1 is logged, dumped and returned. An empty string
    // means that no tracked kind is live.
    for (int i = 0; i < kKinds; ++i) {
        const Tracked& kind = g_tracked[i];
        if (!kind.count || kind.count() <= 0)
            continue;
        Log::Write(kTexts[i].warning);
        if (kind.dump)
            kind.dump();
        return String(kTexts[i].result);
    }
    return String();
}

} // namespace rnd
