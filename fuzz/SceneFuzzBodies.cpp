#include "fuzz/FuzzBodies.h"
#include "fuzz/FuzzDevices.h"
#include "fuzz/FuzzScratch.h"

#include "scene/BitmapFont.h"
#include "scene/Hierarchy.h"
#include "scene/SceneNode.h"

#include <memory>

namespace {

// MD3 nodes end the program after their log line; here the block just fails.
void KeepRunning(int) {}

} // namespace

bool FuzzHierarchy(const uint8_t* data, size_t size)
{
    SetHierarchyExitFunction(KeepRunning);
    // Model nodes load their shaders.
    if (!FuzzOpenGl())
        return false;
    std::unique_ptr<SceneNode> root(LoadHierarchy(FuzzScratch::Get().Write("fuzz.hi", data, size).c_str()));
    if (!root)
        return false;
    for (int frame = 0; frame < 3; ++frame)
        root->Update(1.0f / 60.0f);
    return true;
}

bool FuzzFont(const uint8_t* data, size_t size)
{
    // Fonts load their shader and build display lists.
    if (!FuzzOpenGl())
        return false;
    BitmapFont* font = BitmapFont::Load(FuzzScratch::Get().Write("fuzz.bmfont", data, size).c_str());
    if (!font)
        return false;
    font->TextWidth("The quick brown fox jumps over the lazy dog \x7f\xa0\xff");
    // The only count: the font leaves the registry, so the next input is read anew.
    font->Acquire();
    font->Release();
    return true;
}
