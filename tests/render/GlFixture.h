#pragma once
#include "core/Log.h"
#include "render/OGL.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

// A log in a scratch per-user folder, which is also the working folder (so
// that the files the test writes there have data names: "./picture.png"),
// and a window opened through rnd::OGL on the test run's X display (tests
// skip without one).
class GlFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_oldFolder = std::filesystem::current_path();
        std::filesystem::current_path(m_user.Path());
        const char* display = std::getenv("DISPLAY");
        if (!display || !*display)
            GTEST_SKIP() << "no X display";
        Log::Create(LogPath().c_str());
    }
    void TearDown() override
    {
        rnd::OGL::GetInstance().Terminate();
        std::filesystem::current_path(m_oldFolder);
    }

    String Open(int width, int height, bool fullscreen = false, int samples = 0)
    {
        return rnd::OGL::GetInstance().Initiate("Vorlix", width, height, 32, fullscreen, samples, 0, 101);
    }
    std::string LogPath() const { return m_user / "Vorlix.log"; }
    std::string LogText() const { return testing_support::ReadWholeFile(LogPath()); }
    bool Logged(const std::string& line) const { return LogText().find(line + "\r\n") != std::string::npos; }

    testing_support::TempFolder m_user{true};
    std::filesystem::path m_oldFolder;
};
