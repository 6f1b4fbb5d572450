#include "sound/StreamSource.h"

#include "core/Log.h"
#include "core/MemoryFile.h"
#include "sound/SoundDevice.h"
#include "sound/VorbisHeaderCheck.h"

#include <AL/al.h>
#include <vorbis/vorbisfile.h>

#include <climits>
#include <cstdint>
#include <memory>
#include <string>

namespace sound {

namespace {

size_t ReadCallback(void* destination, size_t size, size_t count, void* source)
{
    auto* file = static_cast<MemoryFile*>(source);
    if (size == 0 || count == 0)
        return 0;
    size_t wanted = count > SIZE_MAX / size ? SIZE_MAX : size * count;
    if (wanted > UINT_MAX)
        wanted = UINT_MAX;
    const unsigned copied = file->Read(destination, static_cast<unsigned>(wanted));
    // Whole items, as fread answers; vorbisfile reads single bytes.
    return copied / size;
}

int SeekCallback(void* source, ogg_int64_t offset, int origin)
{
    auto* file = static_cast<MemoryFile*>(source);
    int64_t position = 0;
    switch (origin) {
    case SEEK_SET:
        position = offset;
        break;
    case SEEK_CUR:
        position = static_cast<int64_t>(file->GetPosition()) + offset;
        break;
    case SEEK_END:
        position = static_cast<int64_t>(file->Size()) + offset;
        break;
    default:
        return -1;
    }
    // A damaged stream may ask for a place outside the file.
    if (position < 0 || position > file->Size())
        return -1;
    file->SetPosition(static_cast<unsigned>(position));
    return 0;
}

long TellCallback(void* source)
{
    return static_cast<long>(static_cast<MemoryFile*>(source)->GetPosition());
}

// No close: the stream holds the file and outlives the decoder's use of it.
const ov_callbacks kCallbacks = {ReadCallback, SeekCallback, nullptr, TellCallback};

// A run of holes this long in one fill is taken as the end of the data.
constexpr int kMaxHolesPerFill = 64;

} // namespace

std::unique_ptr<StreamSource> StreamSource::Create(const String& file)
{
    if (!SoundDevice::Get().IsReady())
        return nullptr;
    auto memory = std::make_unique<MemoryFile>();
    if (!memory->Open(file)) {
        Log::Printf("sound::StreamSource::Create : Could not read file %s", file.c_str());
        return nullptr;
    }
    // libvorbis trusts some setup parameters while it decodes: a stream it
    // would divide by zero on, or loop in for ever, is refused first.
    std::string fault;
    if (VorbisHeaderCheck::Check(memory->Data(), memory->Size(), fault) == VorbisHeaderCheck::kUndecodable) {
        Log::Printf("sound::StreamSource::Create : Undecodable Vorbis stream in '%s' (%s)", file.c_str(),
                    fault.c_str());
        return nullptr;
    }
    alGetError();
    std::unique_ptr<StreamSource> stream(new StreamSource);
    if (alGetError() != AL_NO_ERROR || stream->GetId() == 0) {
        Log::Write("sound::StreamSource::Create : Error in OpenAL during construction");
        return nullptr;
    }
    stream->m_file = std::move(memory);
    if (ov_open_callbacks(stream->m_file.get(), stream->m_decoder.get(), nullptr, 0, kCallbacks) < 0) {
        Log::Printf("Could not open ogg stream from file '%s'", file.c_str());
        return nullptr;
    }
    stream->m_opened = true;
    const vorbis_info* info = ov_info(stream->m_decoder.get(), -1);
    if (!info || info->channels < 1 || info->channels > 2) {
        Log::Printf("sound::StreamSource::Create : Only mono and stereo streams can be played: '%s'", file.c_str());
        return nullptr;
    }
    stream->m_format = info->channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16;
    stream->m_rate = static_cast<int>(info->rate);
    return stream;
}

StreamSource::StreamSource() : m_decoder(new OggVorbis_File()), m_pcm(kFillBytes)
{
    ALuint names[kBufferCount] = {};
    alGenBuffers(kBufferCount, names);
    for (int i = 0; i < kBufferCount; ++i)
        m_buffers[i] = names[i];
    alSource3f(m_source, AL_POSITION, 0.0f, 0.0f, 0.0f);
    alSource3f(m_source, AL_VELOCITY, 0.0f, 0.0f, 0.0f);
    alSource3f(m_source, AL_DIRECTION, 0.0f, 0.0f, 0.0f);
    alSourcef(m_source, AL_ROLLOFF_FACTOR, 0.0f);
    alSourcei(m_source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSourcei(m_source, AL_LOOPING, AL_FALSE);
}

StreamSource::~StreamSource()
{
    if (IsCurrent()) {
        Stop();
        UnqueueAll();
        ALuint names[kBufferCount];
        for (int i = 0; i < kBufferCount; ++i)
            names[i] = m_buffers[i];
        alDeleteBuffers(kBufferCount, names);
    }
    // The decoder lets go of the file before the file goes.
    if (m_opened)
        ov_clear(m_decoder.get());
}

void StreamSource::SetLooping(bool looping)
{
    m_loop = looping;
}

void StreamSource::Rewind()
{
    ov_time_seek(m_decoder.get(), 0.0);
}

void StreamSource::Play()
{
    // Stopped first: OpenAL neither unqueues nor refills buffers it is
    // still playing.
    Stop();
    Rewind();
    UnqueueAll();
    for (unsigned buffer : m_buffers) {
        if (!FillLooping(buffer))
            break;
        ALuint name = buffer;
        alSourceQueueBuffers(m_source, 1, &name);
    }
    alSourcePlay(m_source);
}

void StreamSource::Pause(bool pause)
{
    if (pause)
        alSourcePause(m_source);
    else
        alSourcePlay(m_source);
}

bool StreamSource::FillLooping(unsigned buffer)
{
    if (Fill(buffer))
        return true;
    if (!m_loop)
        return false;
    Rewind();
    return Fill(buffer);
}

void StreamSource::Update()
{
    bool active = true;
    ALint processed = 0;
    alGetSourcei(m_source, AL_BUFFERS_PROCESSED, &processed);
    while (processed > 0 && active) {
        ALuint buffer = 0;
        alSourceUnqueueBuffers(m_source, 1, &buffer);
        // A buffer that could not be refilled is not queued again: it would
        // play its old sound once more.
        active = FillLooping(buffer);
        if (active)
            alSourceQueueBuffers(m_source, 1, &buffer);
        --processed;
    }
}

bool StreamSource::Fill(unsigned buffer)
{
    if (!m_opened)
        return false;
    int count = 0;
    int holes = 0;
    int section = 0;
    while (count < kFillBytes) {
        const long read = ov_read(m_decoder.get(), m_pcm.data() + count, kFillBytes - count, 0, 2, 1, &section);
        if (read == OV_HOLE && ++holes < kMaxHolesPerFill)
            continue;
        if (read <= 0)
            break;
        count += static_cast<int>(read);
    }
    if (count == 0)
        return false;
    alBufferData(buffer, m_format, m_pcm.data(), count, m_rate);
    return true;
}

void StreamSource::UnqueueAll()
{
    ALint queued = 0;
    alGetSourcei(m_source, AL_BUFFERS_QUEUED, &queued);
    for (ALint i = 0; i < queued; ++i) {
        ALuint buffer = 0;
        alSourceUnqueueBuffers(m_source, 1, &buffer);
    }
}

} // namespace sound
