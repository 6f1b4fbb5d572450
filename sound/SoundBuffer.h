#pragma once
#include "core/RefPtr.h"
#include "core/String.h"
#include "core/XMLSerializable.h"

namespace sound {
class Buffer;
}

// One wave file with the pitch, rolloff and looping to play it with, as
// data files name it (element "SoundBuffer"; keys "file", "looping",
// "rolloff", "pitch"). A copy shares the loaded buffer.
class SoundBuffer : public XMLSerializable {
public:
    SoundBuffer();
    SoundBuffer(const SoundBuffer& other);
    SoundBuffer& operator=(const SoundBuffer& other);
    // Releases the buffer held.
    ~SoundBuffer() override;

    // Loads the file anew and holds the result; null (holding none) when it
    // cannot be loaded, which sound::Buffer::Load logs, or when the name is
    // refused as a data name (CheckDataPath logs that).
    sound::Buffer* Load();
    // Holds no buffer any more.
    void Release();
    sound::Buffer* GetBuffer() const { return m_buffer.Get(); }

    const String& GetFile() const { return m_file; }
    void SetFile(const String& file) { m_file = file; }
    bool IsLooping() const { return m_looping; }
    float GetRolloff() const { return m_rolloff; }
    float GetPitch() const { return m_pitch; }

    using XMLSerializable::Load;

private:
    void Bind();

    RefPtr<sound::Buffer> m_buffer;
    bool m_looping = false;
    String m_file;
    float m_rolloff = 1.0f;
    float m_pitch = 1.0f;
};
