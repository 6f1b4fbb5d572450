#include "platform/DisplayModes.h"

#include "platform/LastError.h"
#include "platform/VideoSubsystem.h"

#include <SDL.h>

#include <cerrno>
#include <memory>

namespace platform {

namespace {

DisplayModeInfo FromSdl(const SDL_DisplayMode& mode)
{
    DisplayModeInfo info;
    info.bitsPerPixel = static_cast<uint32_t>(SDL_BYTESPERPIXEL(mode.format)) * 8u;
    info.width = static_cast<uint32_t>(mode.w);
    info.height = static_cast<uint32_t>(mode.h);
    info.frequency = mode.refresh_rate > 0 ? static_cast<uint32_t>(mode.refresh_rate) : 0u;
    return info;
}

// Keeps the video subsystem up from its first query on, so that walking the
// mode list does not reconnect to the display for every mode.
class SdlDisplayModes final : public DisplayModes {
public:
    bool HasPrimaryDevice() override
    {
        if (!VideoUp())
            return false;
        if (SDL_GetNumVideoDisplays() < 1) {
            LastError::SetWithText(ENODEV, SDL_GetError());
            return false;
        }
        return true;
    }
    bool RegistryMode(DisplayModeInfo& mode) override
    {
        return Query(mode, [](SDL_DisplayMode& m) { return SDL_GetDesktopDisplayMode(0, &m); });
    }
    bool CurrentMode(DisplayModeInfo& mode) override
    {
        return Query(mode, [](SDL_DisplayMode& m) { return SDL_GetCurrentDisplayMode(0, &m); });
    }
    bool Mode(uint32_t index, DisplayModeInfo& mode) override
    {
        if (!VideoUp())
            return false;
        const int count = SDL_GetNumDisplayModes(0);
        if (count < 0) {
            LastError::SetWithText(EIO, SDL_GetError());
            return false;
        }
        // The end of the list is no failure: every walk over the modes ends
        // there, and a stale error would show in the next unrelated log line.
        if (index >= static_cast<uint32_t>(count))
            return false;
        SDL_DisplayMode m{};
        if (SDL_GetDisplayMode(0, static_cast<int>(index), &m) != 0) {
            LastError::SetWithText(EIO, SDL_GetError());
            return false;
        }
        mode = FromSdl(m);
        return true;
    }

private:
    bool VideoUp()
    {
        if (!m_video || !m_video->IsUp())
            m_video = std::make_unique<VideoSubsystem>();
        return m_video->IsUp();
    }

    template <class Call>
    bool Query(DisplayModeInfo& mode, Call call)
    {
        if (!VideoUp())
            return false;
        SDL_DisplayMode m{};
        if (call(m) != 0) {
            LastError::SetWithText(EIO, SDL_GetError());
            return false;
        }
        mode = FromSdl(m);
        return true;
    }

    std::unique_ptr<VideoSubsystem> m_video;
};

} // namespace

bool DisplayModes::Offers(const DisplayModeInfo& wanted)
{
    DisplayModeInfo mode;
    // Display mode lists are short; the bound keeps a broken driver from
    // holding the start-up forever.
    for (uint32_t i = 0; i < 4096 && Mode(i, mode); ++i) {
        if (mode.bitsPerPixel == wanted.bitsPerPixel && mode.width == wanted.width &&
            mode.height == wanted.height && (wanted.frequency == 0 || mode.frequency == wanted.frequency))
            return true;
    }
    LastError::SetWithText(EINVAL, "The display does not offer that mode");
    return false;
}

DisplayModes& DisplayModes::System()
{
    static SdlDisplayModes modes;
    return modes;
}

} // namespace platform
