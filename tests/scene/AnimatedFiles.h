#pragma once
#include "core/Log.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

// A log and model files in a scratch folder that is also the working
// folder, so files name each other by relative "data/..." names as the
// game's data does.
class AnimatedFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        Log::Create(LogPath().c_str());
        m_old = std::filesystem::current_path();
        std::filesystem::current_path(m_user.Path());
    }
    void TearDown() override
    {
        std::error_code ignored;
        std::filesystem::current_path(m_old, ignored);
    }

    // Writes the file under the working folder; returns its relative name.
    std::string Write(const std::string& name, const std::string& text)
    {
        testing_support::WriteWholeFile(m_user / name, text);
        return name;
    }
    std::string LogPath() const { return m_user / "Vorlix.log"; }
    std::string LogText() const { return testing_support::ReadWholeFile(LogPath()); }

    testing_support::TempFolder m_user{true};
    std::filesystem::path m_old;
};

// A two-bone arm: "upper" at the origin turns from 0 to a quarter turn about
// z over frames 1 to 31; "lower" sits 5 above it. Vertices: the tip (0, 10,
// 0) on "lower", two feet on "upper" and one at (3, 0, 0) on no bone.
// `lastKey` is the time of the turn's last key.
inline std::string ArmModel(const std::string& lastKey = "31")
{
    return "// MilkShape 3D ASCII\nFrames: 31\nMeshes: 1\n\"arm\" 0 -1\n4\n"
           "0 0 10 0 0 0 1\n0 1.5 0 0 1 0 0\n0 -1.5 0 0 0 1 0\n0 3 0 0 1 1 -1\n"
           "1\n0 0 1\n2\n0 0 2 1 0 0 0 1\n0 1 3 2 0 0 0 1\nMaterials: 0\nBones: 2\n"
           "\"upper\"\n\"\"\n8 0 0 0 0 0 0\n1\n1 0 0 0\n2\n1 0 0 0\n" +
           lastKey + " 0 0 1.5707963\n\"lower\"\n\"upper\"\n8 0 5 0 0 0 0\n1\n1 0 0 0\n1\n" + lastKey + " 0 0 0\n";
}

// An animation file over the mesh with the given state blocks.
inline std::string AnimationFile(const std::string& mesh, const std::string& states)
{
    return "ANIMATION_BEGIN MESH " + mesh + "\n" + states + "\nANIMATION_END\n";
}
