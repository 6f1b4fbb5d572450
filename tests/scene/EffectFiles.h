#pragma once
#include "FontFiles.h"
#include "core/Random.h"
#include "render/Camera.h"
#include "render/Frustum.h"

// The scratch per-user folder of the font tests, for effect files. The
// program-wide generator starts afresh for each test, as it does for each
// run of the game.
class EffectFiles : public FontFiles {
protected:
    void SetUp() override
    {
        FontFiles::SetUp();
        Random::Program().Restart();
    }

    // A shader that needs no OpenGL to load: quads from positions and colours.
    std::string ColourShader(const std::string& name = "colour.shader")
    {
        return Write(name, "SHADER_BEGIN PASS PARTICLE\n"
                           "{ { EnableVertexArray EnableColorArray }"
                           " { SetVertexArray mesh.coords SetColorArray mesh.colors } { Draw }"
                           " { DisableVertexArray DisableColorArray } }\nSHADER_END\n");
    }
    std::string LogText() const { return testing_support::ReadWholeFile(LogPath()); }
};

// Applies the camera (at its place, looking down its -z) with a frustum box
// of +-100 around it, without a window.
inline void ApplyWithWideFrustum(Camera& camera)
{
    camera.Apply();
    Matrix4 projection;
    projection.m[0] = projection.m[5] = projection.m[10] = 0.01f;
    Frustum::Extract(projection, camera.GetViewMatrix());
}
