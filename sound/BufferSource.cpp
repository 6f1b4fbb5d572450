#include "sound/BufferSource.h"

#include "sound/Buffer.h"

#include <AL/al.h>

namespace sound {

std::unique_ptr<BufferSource> BufferSource::Create()
{
    alGetError();
    std::unique_ptr<BufferSource> source(new BufferSource);
    if (alGetError() != AL_NO_ERROR || source->GetId() == 0)
        return nullptr;
    return source;
}

BufferSource::BufferSource() = default;

BufferSource::~BufferSource()
{
    // The source lets go of the buffer before the buffer can be deleted.
    if (m_source != 0 && IsCurrent()) {
        alSourceStop(m_source);
        alSourcei(m_source, AL_BUFFER, 0);
    }
}

void BufferSource::StopUnlessIdle()
{
    ALint state = AL_INITIAL;
    alGetSourcei(m_source, AL_SOURCE_STATE, &state);
    if (state == AL_PLAYING || state == AL_PAUSED)
        alSourceStop(m_source);
}

void BufferSource::SetBuffer(Buffer* buffer)
{
    if (!buffer)
        return;
    StopUnlessIdle();
    // Bound before the old buffer is released, so OpenAL never holds a
    // buffer that is being deleted.
    alSourcei(m_source, AL_BUFFER, static_cast<ALint>(buffer->GetId()));
    m_buffer.Reset(buffer);
    SetPitch(buffer->GetPitch());
    SetLooping(buffer->IsLooping());
    SetRolloff(buffer->GetRolloff());
}

void BufferSource::ClearBuffer()
{
    StopUnlessIdle();
    alSourcei(m_source, AL_BUFFER, 0);
    m_buffer.Reset();
}

void BufferSource::Play()
{
    alSourcePlay(m_source);
}

} // namespace sound
