#include "fuzz/FuzzBodies.h"
#include "fuzz/FuzzDevices.h"
#include "fuzz/FuzzScratch.h"

#include "core/RefPtr.h"
#include "sound/Buffer.h"
#include "sound/SoundBuffers.h"
#include "sound/StreamSource.h"

#include <AL/al.h>

#include <memory>

namespace {

// Sound definitions stand inside the element of what makes the sound.
class SoundOwner : public XMLSerializable {
public:
    SoundOwner() : XMLSerializable("owner") { AddChild("sound", &sounds); }
    SoundBuffers sounds;
};

} // namespace

bool FuzzSoundDefinition(const uint8_t* data, size_t size)
{
    if (!FuzzSoundDevice())
        return false;
    SoundOwner owner;
    const bool read = owner.LoadFromFile(FuzzScratch::Get().Write("data/sound/fuzz.xml", data, size).c_str());
    const SoundBuffers copy = owner.sounds;
    owner.sounds.ReleaseAll();
    return read && copy.GetCount() > 0;
}

bool FuzzWave(const uint8_t* data, size_t size)
{
    if (!FuzzSoundDevice())
        return false;
    sound::BufferDescription description;
    description.file = FuzzScratch::Get().Write("data/sound/fuzz.wav", data, size).c_str();
    // The only holder: letting go frees the buffer again.
    const RefPtr<sound::Buffer> buffer(sound::Buffer::Load(description));
    return bool(buffer);
}

bool FuzzOgg(const uint8_t* data, size_t size)
{
    if (!FuzzSoundDevice())
        return false;
    std::unique_ptr<sound::StreamSource> stream(
        sound::StreamSource::Create(FuzzScratch::Get().Write("data/sound/music/fuzz.ogg", data, size).c_str()));
    if (!stream)
        return false;
    // The whole stream is decoded, as long music plays it buffer by buffer
    // (a bound keeps endless inputs short).
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    for (int fill = 0; fill < 64 && stream->Fill(buffer); ++fill) {
    }
    alDeleteBuffers(1, &buffer);
    return true;
}
