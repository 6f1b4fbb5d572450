#include "sound/Buffer.h"

#include "core/Log.h"
#include "core/MemoryFile.h"
#include "sound/BufferRegistry.h"
#include "sound/SoundDevice.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alut.h>

#include <cstdlib>
#include <cstdint>
#include <cstring>
#include <vector>

namespace sound {

namespace {

uint32_t Read32(const unsigned char* bytes)
{
    return bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) | (static_cast<uint32_t>(bytes[3]) << 24);
}

// A RIFF WAVE file whose chunks up to its sound data all lie within the
// bytes held, with a format chunk of at least 16 bytes before the data.
// The decoder trusts the sizes it reads, so nothing else reaches it.
bool IsCompleteWave(const MemoryFile& file)
{
    const unsigned char* bytes = file.Data();
    const size_t size = static_cast<size_t>(file.Size());
    if (size < 12 || std::memcmp(bytes, "RIFF", 4) != 0 || std::memcmp(bytes + 8, "WAVE", 4) != 0)
        return false;
    bool format = false;
    size_t at = 12;
    while (at + 8 <= size) {
        const size_t length = Read32(bytes + at + 4);
        if (length > size - at - 8)
            return false;
        if (std::memcmp(bytes + at, "fmt ", 4) == 0)
            format = length >= 16;
        else if (std::memcmp(bytes + at, "data", 4) == 0)
            return format;
        at += 8 + length + (length & 1);
    }
    return false;
}

// Room after the file's bytes: the decoder copies a few bytes ahead of its
// own end check.
constexpr size_t kDecoderSlack = 64;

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
    // Only a complete file is decoded, and from the bytes held only: a
    // truncated or damaged file fails here instead of being read past its
    // end.
    ALenum format = 0;
    ALsizei size = 0;
    ALfloat frequency = 0.0f;
    void* data = nullptr;
    if (IsCompleteWave(file)) {
        std::vector<unsigned char> bytes(file.Data(), file.Data() + file.Size());
        bytes.resize(bytes.size() + kDecoderSlack, 0);
        alGetError();
        data = alutLoadMemoryFromFileImage(bytes.data(), file.Size(), &format, &size, &frequency);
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
