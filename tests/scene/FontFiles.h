#pragma once
#include "core/Log.h"
#include "game/WorkingFolder.h"
#include "render/Image.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

// A log and font files in a scratch per-user folder, which is the working
// folder while the test runs: names in the files are relative, as data names
// must be, and "$" in written text stands for the folder (".").
class FontFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        Log::Create(LogPath().c_str());
        m_working = std::make_unique<WorkingFolder>(m_user.Path());
    }
    void TearDown() override { m_working.reset(); }

    std::string Write(const std::string& name, std::string text)
    {
        for (size_t at = text.find('$'); at != std::string::npos; at = text.find('$', at))
            text.replace(at, 1, ".");
        const std::string path = m_user / name;
        testing_support::WriteWholeFile(path, text);
        return path;
    }
    std::string LogPath() const { return m_user / "Vorlix.log"; }
    bool Logged(const std::string& line) const
    {
        return testing_support::ReadWholeFile(LogPath()).find(line + "\r\n") != std::string::npos;
    }

    testing_support::TempFolder m_user{true};
    std::unique_ptr<WorkingFolder> m_working;
};

// Sets the alpha of the pixel (x, y) (row 0 at the bottom) of an RGBA image.
inline void SetAlpha(Image& image, uint32_t x, uint32_t y, unsigned char alpha)
{
    image.Data()[(size_t(y) * image.Width() + x) * 4 + 3] = alpha;
}
