#include "sound/Buffer.h"

#include "core/Log.h"
#include "core/MemoryFile.h"
#include "core/RefCounted.h"
#include "sound/BufferRegistry.h"
#include "sound/SoundDevice.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alut.h>

#include <cstdlib>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <algorithm>
#include <vector>

namespace sound {

namespace {

uint32_t Read32(const unsigned char* bytes)
{
    return bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) | (static_cast<uint32_t>(bytes[3]) << 24);
}

uint16_t Read16(const unsigned char* bytes)
{
    return static_cast<uint16_t>(bytes[0] | (bytes[1] << 8));
}

void Write32(unsigned char* bytes, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[i] = static_cast<unsigned char>(value >> (8 * i));
}

// Readies a RIFF WAVE file for the decoder, which trusts the sizes it reads:
// every chunk up to the sound data must lie within the bytes held, with a
// format chunk of at least 16 bytes before the data. A data chunk that
// claims more than the file holds is cut to the whole frames that are
// there, as common players do. False when the file is no such sound.
bool PrepareWave(std::vector<unsigned char>& bytes, uint32_t& rate)
{
    const size_t size = bytes.size();
    if (size < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        return false;
    bool format = false;
    size_t frame = 1;
    size_t at = 12;
    while (at + 8 <= size) {
        unsigned char* chunk = bytes.data() + at;
        size_t length = Read32(chunk + 4);
        const size_t held = size - at - 8;
        if (std::memcmp(chunk, "data", 4) == 0) {
            if (!format)
                return false;
            if (length > held) {
                length = held - held % frame;
                Write32(chunk + 4, static_cast<uint32_t>(length));
                Write32(bytes.data() + 4, static_cast<uint32_t>(at + 8 + length - 8));
            }
            return length > 0;
        }
        if (length > held)
            return false;
        if (std::memcmp(chunk, "fmt ", 4) == 0 && length >= 16) {
            format = true;
            rate = Read32(chunk + 12);
            frame = std::max<size_t>(1, Read16(chunk + 20));
        }
        at += 8 + length + (length & 1);
    }
    return false;
}

// OpenAL takes a positive int rate; the decoder carries it as a float.
bool IsPlayableRate(double rate)
{
    return rate >= 1.0 && rate <= static_cast<double>(std::numeric_limits<int32_t>::max());
}

// Room after the file's bytes: the decoder copies a few bytes ahead of its
// own end check.
constexpr size_t kDecoderSlack = 64;

} // namespace

// One OpenAL buffer with a decoded sound, held by every buffer of the file
// that plays it; the last holder's release deletes it.
struct Buffer::Samples : RefCounted {
    Samples() : generation(SoundDevice::Generation())
    {
        if (alcGetCurrentContext()) {
            ALuint name = 0;
            alGenBuffers(1, &name);
            id = name;
        }
    }
    ~Samples() override
    {
        // A buffer of a closed device is gone with that device; its number
        // may name another buffer now.
        if (id != 0 && alcGetCurrentContext() && generation == SoundDevice::Generation()) {
            ALuint name = id;
            alDeleteBuffers(1, &name);
        }
    }
    unsigned id = 0;
    unsigned generation = 0;
};

Buffer::Buffer(const BufferDescription& description) : Buffer(description, new Samples) {}

Buffer::Buffer(const BufferDescription& description, Samples* samples)
    : m_samples(samples),
      m_pitch(description.pitch),
      m_rolloff(description.rolloff),
      m_looping(description.looping),
      m_id(samples->id)
{
    BufferRegistry::Get().Add(this, description.file);
}

Buffer::~Buffer() = default;

RefPtr<Buffer> Buffer::Load(const BufferDescription& description)
{
    if (!alcGetCurrentContext())
        return nullptr;
    // A level names the same few sounds for dozens of users, at many
    // pitches: the file is decoded once and its sound shared.
    if (Buffer* live = BufferRegistry::Get().Get(description.file))
        if (live->m_samples->generation == SoundDevice::Generation() && live->m_id != 0) {
            if (live->m_pitch == description.pitch && live->m_rolloff == description.rolloff &&
                live->m_looping == description.looping)
                return RefPtr<Buffer>(live);
            return RefPtr<Buffer>(new Buffer(description, live->m_samples.Get()));
        }
    MemoryFile file;
    if (!file.Open(description.file)) {
        Log::Printf("Could not load wave: '%s'", description.file.c_str());
        return nullptr;
    }
    std::vector<unsigned char> bytes(file.Data(), file.Data() + file.Size());
    uint32_t rate = 0;
    const bool wave = PrepareWave(bytes, rate);
    if (wave && !IsPlayableRate(rate)) {
        Log::Printf("sound::Buffer::Load : Sample rate %u is not playable: '%s'", rate, description.file.c_str());
        return nullptr;
    }
    // Deleted by its holder on every failure below; handed out once filled.
    auto buffer = std::make_unique<Buffer>(description);
    ALenum format = 0;
    ALsizei size = 0;
    ALfloat frequency = 0.0f;
    void* data = nullptr;
    if (wave) {
        const size_t held = bytes.size();
        bytes.resize(held + kDecoderSlack, 0);
        alGetError();
        data = alutLoadMemoryFromFileImage(bytes.data(), static_cast<ALsizei>(held), &format, &size, &frequency);
    }
    if (data && !IsPlayableRate(frequency)) {
        Log::Printf("sound::Buffer::Load : Sample rate %g is not playable: '%s'", double(frequency),
                    description.file.c_str());
        std::free(data);
        return nullptr;
    }
    if (!data) {
        Log::Printf("Could not load wave from memory: '%s'", description.file.c_str());
        return nullptr;
    }
    alGetError();
    alBufferData(buffer->m_id, format, data, size, static_cast<ALsizei>(frequency));
    std::free(data);
    if (alGetError() != AL_NO_ERROR) {
        Log::Printf("Could not load wave from memory: '%s'", description.file.c_str());
        return nullptr;
    }
    return RefPtr<Buffer>(buffer.release());
}

} // namespace sound
