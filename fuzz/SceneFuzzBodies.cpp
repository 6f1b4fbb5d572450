#include "fuzz/FuzzBodies.h"
#include "fuzz/FuzzDevices.h"
#include "fuzz/FuzzScratch.h"

#include "core/RefPtr.h"
#include "render/Camera.h"
#include "render/RenderList.h"
#include "scene/BeamEmitter.h"
#include "scene/BitmapFont.h"
#include "scene/Hierarchy.h"
#include "scene/Lightning.h"
#include "scene/SceneNode.h"
#include "scene/SpriteEmitter.h"

#include <memory>

namespace {

// A few frames of a node as the scene runs it: updated, then drawn.
void RunFrames(SceneNode& node)
{
    Camera camera;
    RenderList list;
    for (int frame = 0; frame < 3; ++frame) {
        node.Update(1.0f / 60.0f);
        node.Draw(&camera, &list);
    }
}

} // namespace

bool FuzzHierarchy(const uint8_t* data, size_t size)
{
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
    // The only holder: letting go frees the font, so it leaves the registry
    // and the next input is read anew.
    const RefPtr<BitmapFont> font(BitmapFont::Load(FuzzScratch::Get().Write("fuzz.bmfont", data, size).c_str()));
    if (!font)
        return false;
    font->TextWidth("The quick brown fox jumps over the lazy dog \x7f\xa0\xff");
    return true;
}

bool FuzzEmitter(const uint8_t* data, size_t size)
{
    // Emitters load their shader.
    if (!FuzzOpenGl())
        return false;
    const std::string file = FuzzScratch::Get().Write("fuzz.emitter", data, size);
    std::unique_ptr<SpriteEmitter> emitter(SpriteEmitter::Create(file.c_str()));
    if (!emitter)
        return false;
    // A copy warms up again, as every instance of a shared template does.
    std::unique_ptr<SpriteEmitter> copy(new SpriteEmitter(*emitter));
    RunFrames(*emitter);
    RunFrames(*copy);
    return true;
}

bool FuzzBeam(const uint8_t* data, size_t size)
{
    // Beams load their shader.
    if (!FuzzOpenGl())
        return false;
    std::unique_ptr<format::BeamEmitter> description(
        format::BeamEmitter::Load(FuzzScratch::Get().Write("fuzz.beam", data, size).c_str()));
    if (!description)
        return false;
    Lightning lightning(*description, nullptr);
    lightning.SetBeamEnd(0, Vector3(10.0f, 0.0f, 0.0f));
    RunFrames(lightning);
    return true;
}
