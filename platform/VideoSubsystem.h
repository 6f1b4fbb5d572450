#pragma once

namespace platform {

// Holds SDL's video subsystem up for its lifetime (SDL counts the holders).
// A failure to bring it up sets the last error; so does a video driver that
// shows nothing (SDL's offscreen or dummy one, which it takes where no display
// can be reached) unless SDL_VIDEODRIVER asks for it: it is then not up.
class VideoSubsystem {
public:
    VideoSubsystem();
    ~VideoSubsystem();
    VideoSubsystem(const VideoSubsystem&) = delete;
    VideoSubsystem& operator=(const VideoSubsystem&) = delete;

    bool IsUp() const { return m_up; }

private:
    bool m_up = false;
};

} // namespace platform
