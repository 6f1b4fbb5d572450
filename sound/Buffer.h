#pragma once
#include "core/NamedResource.h"
#include "core/RefPtr.h"
#include "core/String.h"

namespace sound {

// How a wave file is to be loaded and played.
struct BufferDescription {
    String file;
    float pitch = 1.0f;
    float rolloff = 1.0f;
    bool looping = false;
};

// One RIFF WAVE sound decoded into an OpenAL buffer, with the pitch, rolloff
// and looping to play it with. Counted: the last holder's release deletes
// it. Named by its file path in the BufferRegistry.
class Buffer : public NamedResource {
public:
    // Takes a buffer name when an OpenAL context is current, else keeps 0.
    explicit Buffer(const BufferDescription& description);
    ~Buffer() override;

    // The buffer of the file, or null: without a current context
    // (silently), for a file that cannot be read ("Could not load wave:
    // '%s'") or one that is not a RIFF WAVE sound ("Could not load wave from
    // memory: '%s'"), held for the caller. The newest live buffer of the
    // file is itself the answer when it plays with the same pitch, rolloff
    // and looping; with other values a new buffer shares its decoded sound.
    // Only a file without a live buffer is read and decoded. A new buffer
    // takes the file's name in the registry.
    static RefPtr<Buffer> Load(const BufferDescription& description);

    // The OpenAL buffer holding the sound, shared by the buffers of a file.
    unsigned GetId() const { return m_id; }
    float GetPitch() const { return m_pitch; }
    float GetRolloff() const { return m_rolloff; }
    bool IsLooping() const { return m_looping; }

private:
    struct Samples;
    // Shares the decoded sound of `samples`.
    Buffer(const BufferDescription& description, Samples* samples);

    RefPtr<Samples> m_samples;
    float m_pitch;
    float m_rolloff;
    bool m_looping;
    unsigned m_id = 0;
};

} // namespace sound
