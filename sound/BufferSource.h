#pragma once
#include "core/RefPtr.h"
#include "sound/Source.h"

#include <memory>

namespace sound {

class Buffer;

// A source that plays one buffer; the sound manager's pool is made of them.
class BufferSource : public Source {
public:
    // A new source, or null when OpenAL refuses one.
    static std::unique_ptr<BufferSource> Create();
    // Releases the buffer it holds.
    ~BufferSource() override;

    // Binds the buffer and sets pitch, looping and rolloff from it; a source
    // that is still playing or paused is stopped first, since OpenAL binds
    // buffers to stopped sources only. Null is ignored.
    void SetBuffer(Buffer* buffer);
    // Binds no buffer, so the source plays nothing.
    void ClearBuffer();
    Buffer* GetBuffer() const { return m_buffer.Get(); }

    void Play() override;

private:
    BufferSource();
    void StopUnlessIdle();

    RefPtr<Buffer> m_buffer;
};

} // namespace sound
