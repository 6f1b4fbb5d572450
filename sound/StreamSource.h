#pragma once
#include "core/String.h"
#include "sound/Source.h"

#include <memory>
#include <vector>

class MemoryFile;
struct OggVorbis_File;

namespace sound {

// Music streamed from an Ogg Vorbis file held whole in memory: four OpenAL
// buffers queued on the stream's own source, each refilled with up to
// 128 KiB of 16-bit PCM as OpenAL finishes with it. The owner calls Update
// once per frame and resumes a stream that ran dry with Pause(false).
class StreamSource : public Source {
public:
    // Bytes decoded into one buffer at most.
    static constexpr int kFillBytes = 131072;
    static constexpr int kBufferCount = 4;

    // A new stream, not yet playing, or null: without a ready sound device
    // (silently), for a file that cannot be read, an OpenAL failure, or data
    // that is not a mono or stereo Ogg Vorbis stream (each logged).
    static std::unique_ptr<StreamSource> Create(const String& file);
    ~StreamSource() override;

    // Whether the stream starts again at its beginning when it ends.
    void SetLooping(bool looping) override;
    bool IsLooping() const { return m_loop; }
    // Starts from the beginning, also while playing.
    void Play() override;
    virtual void Pause(bool pause);

    // The per-frame refill of the buffers OpenAL has played; never starts
    // the source.
    void Update();
    // Decodes the next part of the stream into the buffer; false when
    // nothing was left to decode (the buffer is untouched).
    bool Fill(unsigned buffer);
    // Unqueues every buffer queued on the source.
    void UnqueueAll();

    // AL_FORMAT_MONO16 or AL_FORMAT_STEREO16, and the sample rate.
    int GetFormat() const { return m_format; }
    int GetRate() const { return m_rate; }

private:
    StreamSource();
    void Rewind();
    // Fill, and for a looping stream at its end a second try from the start.
    bool FillLooping(unsigned buffer);

    bool m_loop = false;
    unsigned m_buffers[kBufferCount] = {};
    // The whole file, read by the decoder through its callbacks.
    std::unique_ptr<MemoryFile> m_file;
    std::unique_ptr<OggVorbis_File> m_decoder;
    bool m_opened = false;
    int m_format = 0;
    int m_rate = 0;
    std::vector<char> m_pcm;
};

} // namespace sound
