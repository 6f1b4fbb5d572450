#pragma once
#include "core/Log.h"
#include "core/Random.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <string>

// A log and effect files in a scratch per-user folder; "$" in written text
// stands for the folder. The program-wide generator starts afresh for each
// test, as it does for each run of the game.
class EffectFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        Log::Create(LogPath().c_str());
        Random::Program().Restart();
    }

    std::string Write(const std::string& name, std::string text)
    {
        for (size_t at = text.find('$'); at != std::string::npos; at = text.find('$', at))
            text.replace(at, 1, m_user.Path());
        const std::string path = m_user / name;
        testing_support::WriteWholeFile(path, text);
        return path;
    }
    // A shader that needs no OpenGL to load: quads from positions and colours.
    std::string ColourShader(const std::string& name = "colour.shader")
    {
        return Write(name, "SHADER_BEGIN PASS PARTICLE\n"
                           "{ { EnableVertexArray EnableColorArray }"
                           " { SetVertexArray mesh.coords SetColorArray mesh.colors } { Draw }"
                           " { DisableVertexArray DisableColorArray } }\nSHADER_END\n");
    }
    std::string LogPath() const { return m_user / "Vorlix.log"; }
    std::string LogText() const { return testing_support::ReadWholeFile(LogPath()); }
    bool Logged(const std::string& line) const { return LogText().find(line + "\r\n") != std::string::npos; }

    testing_support::TempFolder m_user{true};
};
