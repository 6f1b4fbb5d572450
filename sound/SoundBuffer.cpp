/*
 * Ties a wave file's name and play settings to a counted buffer. Bind connects the settings to
 * their XML keys, and Load turns them into a description for sound::Buffer. Reading the settings
 * does not fetch the sound, so Load() must follow.
 */
#include "sound/SoundBuffer.h"

#include "core/PathNames.h"
#include "sound/Buffer.h"

SoundBuffer::SoundBuffer() : XMLSerializable("SoundBuffer")
{
    Bind();
}

SoundBuffer::SoundBuffer(const SoundBuffer& other) : XMLSerializable(other)
{
    // Bind hands out member addresses, so each copy binds its own members.
    Bind();
    *this = other;
}

SoundBuffer& SoundBuffer::operator=(const SoundBuffer& other)
{
    if (this == &other)
        return *this;
    XMLSerializable::operator=(other);
    m_file = other.m_file;
    m_looping = other.m_looping;
    m_rolloff = other.m_rolloff;
    m_pitch = other.m_pitch;
    m_buffer = other.m_buffer;
    return *this;
}

SoundBuffer::~SoundBuffer() = default;

void SoundBuffer::Bind()
{
    AddString("file", &m_file, "no_file");
    AddBool("looping", &m_looping, false);
    AddFloat("rolloff", &m_rolloff, 1.0f);
    AddFloat("pitch", &m_pitch, 1.0f);
}

sound::Buffer* SoundBuffer::Load()
{
    sound::BufferDescription description;
    description.file = m_file;
    description.pitch = m_pitch;
    description.rolloff = m_rolloff;
    description.looping = m_looping;
    // Let go first, so a refused or failed load leaves no earlier sound behind. If this was the
    // last holder, the buffer is deleted and even the same file is decoded again.
    Release();
    // The name comes from a data file, which may be a per-user copy.
    if (!CheckDataPath(m_file, "SoundBuffer::Load"))
        return nullptr;
    m_buffer = sound::Buffer::Load(description);
    return m_buffer.Get();
}

void SoundBuffer::Release()
{
    m_buffer.Reset();
}
