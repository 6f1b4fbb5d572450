#pragma once
#include "core/String.h"

#include <memory>

namespace sound {

class StreamSource;

// One looping music stream by file name, whose gain can fade in from
// silence at one volume unit a second. The owner calls Update every frame:
// it steps the fade, refills the stream and, when its source stopped (it
// ran dry between refills, or a dialog paused it), plays it on where it
// stopped.
class MusicFader {
public:
    MusicFader();
    ~MusicFader();
    MusicFader(const MusicFader&) = delete;
    MusicFader& operator=(const MusicFader&) = delete;

    // Drops the stream held, then opens `file` looping and plays it at
    // `gain`, not fading; false, without a stream, when it does not open
    // (StreamSource logs why).
    bool Open(const String& file, float gain);
    void Close();

    // Whether a stream is held, and the file it was opened from (empty
    // without one).
    bool IsOpen() const { return m_stream != nullptr; }
    const String& GetFile() const { return m_file; }
    StreamSource* GetStream() const { return m_stream.get(); }

    // Silent now, then rising by Update towards `target`.
    void FadeIn(float target);
    // A new target volume: a fade under way climbs on to it, otherwise the
    // stream plays at it at once.
    void SetTarget(float target);
    bool IsFading() const { return m_fading; }
    float GetVolume() const { return m_volume; }

    void Update(float dt);
    // Silent and paused; the fade's volume and target are kept.
    void Pause();
    // Playing again, at the target volume when `restoreGain`, otherwise at
    // the gain it had.
    void Resume(bool restoreGain);

private:
    std::unique_ptr<StreamSource> m_stream;
    String m_file;
    float m_target = 0.0f;
    float m_volume = 1.0f;
    bool m_fading = false;
};

} // namespace sound
