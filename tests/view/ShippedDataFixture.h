#pragma once
#include "core/Log.h"
#include "core/PackageList.h"
#include "core/ZipWriter.h"
#include "platform/SdlMessagePump.h"
#include "render/Camera.h"
#include "render/OGL.h"
#include "support/TempFolder.h"
#include "texscript/TextureScriptingUnit.h"
#include "view/MenuCamera.h"

#include <GL/gl.h>
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

// The shipped data as the game reads it: the text files of data/ and the
// pictures and sounds the build makes, packed into a content package in a scratch
// per-user folder whose empty "work" folder is the working folder, with the
// texture scripts installed as the program installs them.
class ShippedDataFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char* display = std::getenv("DISPLAY");
        if (!display || !*display)
            GTEST_SKIP() << "no X display";
        Log::Create(LogPath().c_str());
        TextureScriptingUnit::Register();
        {
            testing_support::ZipWriter zip(m_user / "data.content");
            ASSERT_TRUE(zip.IsOpen());
            AddTree(zip, std::filesystem::path(VORLIX_SOURCE_DIR) / "data", "");
            AddTree(zip, std::filesystem::path(VORLIX_GENERATED_DATA) / "data", "");
        }
        ASSERT_TRUE(PackageList::Instance().Add((m_user / "data.content").c_str()));
        std::filesystem::create_directories(m_user / "work");
        m_oldFolder = std::filesystem::current_path();
        std::filesystem::current_path(m_user / "work");
    }
    void TearDown() override
    {
        rnd::OGL::GetInstance().Terminate();
        PackageList::Instance().Clear();
        if (!m_oldFolder.empty())
            std::filesystem::current_path(m_oldFolder);
    }

    // A window of the size with the menu camera, as the view sets it up.
    void OpenWindow(int width, int height)
    {
        ASSERT_EQ(rnd::OGL::GetInstance().Initiate("Vorlix", width, height, 32, false, 0, 0, 101), "");
        Camera* camera = rnd::OGL::GetInstance().GetCamera();
        ASSERT_NE(camera, nullptr);
        AimMenuCamera(*camera);
    }
    // Windowed settings for the virtual display (the defaults ask for
    // fullscreen with two samples).
    void SeedWindowedSettings() const
    {
        std::filesystem::create_directories(m_user / "Kestrine/Vorlix/data");
        testing_support::WriteWholeFile(m_user / "Kestrine/Vorlix/data/ViewSettings.xml",
                                        "<xml><view width=800 height=600 fullscreen=0 aaSamples=0 /></xml>");
    }

    // An event through the program's message pump. Window messages waiting
    // before it go first: a focus loss (another test's window on the shared
    // display) releases every key.
    static void Deliver(SDL_Event event)
    {
        platform::SdlMessagePump pump;
        platform::Message message;
        while (pump.Peek(message))
            pump.Dispatch(message);
        ASSERT_EQ(SDL_PushEvent(&event), 1);
        while (pump.Peek(message))
            pump.Dispatch(message);
    }
    static void Key(SDL_Scancode key, bool down)
    {
        SDL_Event event{};
        event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        event.key.keysym.scancode = key;
        Deliver(event);
    }
    // The system's text input typing the text (UTF-8), as it does after a
    // key that makes a letter.
    static void Text(const std::string& text)
    {
        SDL_Event event{};
        event.type = SDL_TEXTINPUT;
        std::snprintf(event.text.text, sizeof(event.text.text), "%s", text.c_str());
        Deliver(event);
    }
    // The window manager's close request of the game's window.
    static void RequestClose()
    {
        SDL_Event close{};
        close.type = SDL_WINDOWEVENT;
        close.window.event = SDL_WINDOWEVENT_CLOSE;
        close.window.windowID = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
        Deliver(close);
    }

    using Rgba = std::array<unsigned char, 4>;
    // A pixel of the frame just drawn. After a swap it is the frame shown:
    // the X server's software drivers copy the back buffer to the window and
    // keep it (their front buffer cannot be read back).
    static Rgba Pixel(int x, int y)
    {
        glFinish();
        Rgba rgba{};
        glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        return rgba;
    }

    std::string LogPath() const { return m_user / "Vorlix.log"; }
    std::string LogText() const { return testing_support::ReadWholeFile(LogPath()); }

    testing_support::TempFolder m_user{true};
    std::filesystem::path m_oldFolder;
    // Entries packed with a CRC that does not match their bytes, as a
    // damaged download would hold them; set before SetUp.
    std::vector<std::string> m_damagedEntries;

private:
    // The files below `root`/`below`, named "data/" and their path from `root`.
    void AddTree(testing_support::ZipWriter& zip, const std::filesystem::path& root, const std::string& below) const
    {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root / below))
            if (entry.is_regular_file()) {
                const std::string name = "data/" + std::filesystem::relative(entry.path(), root).generic_string();
                const std::string bytes = testing_support::ReadWholeFile(entry.path().string());
                if (std::find(m_damagedEntries.begin(), m_damagedEntries.end(), name) != m_damagedEntries.end())
                    ASSERT_TRUE(zip.AddWithWrongCrc(name, bytes));
                else
                    ASSERT_TRUE(zip.Add(name, bytes, true));
            }
    }
};
