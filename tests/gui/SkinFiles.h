#pragma once
#include "core/Log.h"
#include "game/WorkingFolder.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

// A log and game files in a scratch folder that is also the working folder,
// since the drawers name their files relative to the game's folder.
class SkinFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        Log::Create(LogPath().c_str());
        m_here = std::make_unique<WorkingFolder>(m_user.Path());
    }
    void TearDown() override { m_here.reset(); }

    // Writes a file below the folder, making its folders.
    void Write(const std::string& name, const std::string& text)
    {
        const std::filesystem::path path = std::filesystem::path(m_user.Path()) / name;
        std::filesystem::create_directories(path.parent_path());
        testing_support::WriteWholeFile(path.string(), text);
    }
    std::string LogPath() const { return m_user / "Vorlix.log"; }
    std::string LogText() const { return testing_support::ReadWholeFile(LogPath()); }
    bool Logged(const std::string& line) const { return LogText().find(line + "\r\n") != std::string::npos; }

    testing_support::TempFolder m_user{true};
    std::unique_ptr<WorkingFolder> m_here;
};
