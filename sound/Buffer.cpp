#include "sound/Buffer.h"

#include "core/Log.h"
#include "core/MemoryFile.h"
#include "sound/BufferRegistry.h"
#include "sound/SoundDevice.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alut.h>

#include <cstdlib>
#include <cstring>

namespace sound {

namespace {

bool IsRiffWave(const MemoryFile& file)
{
    const unsigned char* bytes = file.Data();
    return file.Size() >= 12 && std::memcmp(bytes, "RIFF", 4) == 0 && std::memcmp(bytes + 8, "WAVE", 4) == 0;
}

} // namespace

Buffer::Buffer(const BufferDescription& description)
    : m_pitch(description.pitch),
      m_rolloff(description.rolloff),
      m_looping(description.looping),
      m_generation(SoundDevice::Generation())
{
    BufferRegistry::Get().Add(this, description.file);
    if (alcGetCurrentContext()) {
        ALuint name = 0;
        alGenBuffers(1, &name);
        m_id = name;
    }
}

Buffer::~Buffer()
{
    // A buffer of a closed device is gone with that device; its number may
    // name another buffer now.
    if (m_id != 0 && alcGetCurrentContext() && m_generation == SoundDevice::Generation()) {
        ALuint name = m_id;
        alDeleteBuffers(1, &name);
    }
}

Buffer* Buffer::Load(const BufferDescription& description)
{
    if (!alcGetCurrentContext())
        return nullptr;
    MemoryFile file;
    if (!file.Open(description.file)) {
        Log::Printf("Could not load wave: '%s'", description.file.c_str());
        return nullptr;
    }
    Buffer* buffer = new Buffer(description);
    // Decoded from the bytes held and no further: a truncated or damaged
    // file fails here instead of being read past its end.
    ALenum format = 0;
    ALsizei size = 0;
    ALfloat frequency = 0.0f;
    void* data = nullptr;
    if (IsRiffWave(file)) {
        alGetError();
        data = alutLoadMemoryFromFileImage(file.Data(), file.Size(), &format, &size, &frequency);
    }
    if (!data) {
        Log::Printf("Could not load wave from memory: '%s'", description.file.c_str());
        delete buffer;
        return nullptr;
    }
    alBufferData(buffer->m_id, format, data, size, static_cast<ALsizei>(frequency));
    std::free(data);
    return buffer;
}

} // namespace sound
