#pragma once
#include "FontFiles.h"
#include "core/Random.h"
#include "render/Camera.h"
#include "render/Frustum.h"

#include <filesystem>
#include <ostream>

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
    // Its name, relative to the working folder as names in data are.
    std::string ColourShader(const std::string& name = "colour.shader")
    {
        Write(name, "SHADER_BEGIN PASS PARTICLE\n"
                    "{ { EnableVertexArray EnableColorArray }"
                    " { SetVertexArray mesh.coords SetColorArray mesh.colors } { Draw }"
                    " { DisableVertexArray DisableColorArray } }\nSHADER_END\n");
        return name;
    }
    // A name of the colour shader written as `pattern`, with "@" standing for
    // the scratch folder's absolute path and "%" for the folder's own name;
    // a "sub" folder beside the shader lets "sub/.." reach it too.
    std::string ColourShaderNamed(const std::string& pattern)
    {
        ColourShader();
        std::filesystem::create_directories(m_user / "sub");
        const std::string leaf = std::filesystem::path(m_user.Path()).filename().string();
        std::string name;
        for (char c : pattern)
            name += c == '@' ? m_user.Path() : c == '%' ? leaf : std::string(1, c);
        return name;
    }
    std::string RefusalLine(const std::string& caller, const std::string& name) const
    {
        return caller + " : Refused file name '" + name + "'";
    }
    std::string LogText() const { return testing_support::ReadWholeFile(LogPath()); }
};

// Ways an effect file may name its shader; every one reaches the colour
// shader on this disk, but data may only use names that stay below the
// working folder (see ColourShaderNamed for the pattern).
struct ShaderNameCase {
    const char* pattern;
    bool refused;
};

inline const ShaderNameCase kShaderNameCases[] = {
    {"colour.shader", false},        {"./colour.shader", false},    {"sub/../colour.shader", true},
    {"@/colour.shader", true},       {"../%/colour.shader", true},
};

inline void PrintTo(const ShaderNameCase& c, std::ostream* out)
{
    *out << '"' << c.pattern << (c.refused ? "\" refused" : "\" accepted");
}

// Applies the camera (at its place, looking down its -z) with a frustum box
// of +-100 around it, without a window.
inline void ApplyWithWideFrustum(Camera& camera)
{
    camera.Apply();
    Matrix4 projection;
    projection.m[0] = projection.m[5] = projection.m[10] = 0.01f;
    Frustum::Extract(projection, camera.GetViewMatrix());
}
