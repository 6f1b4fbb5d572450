#pragma once
#include "core/XMLSerializable.h"
#include "sound/SoundBuffer.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace sound {
class BufferSource;
}

// A list of sounds of which one, chosen at random, plays each time (element
// "SoundBuffers"; the entries are the "buffer" elements of its child
// "soundBuffers"). Loading it also loads every entry's sound.
class SoundBuffers : public XMLSerializable {
public:
    SoundBuffers();
    SoundBuffers(const SoundBuffers& other);
    // Copies of the other's entries, sharing their buffers.
    SoundBuffers& operator=(const SoundBuffers& other);
    ~SoundBuffers() override;

    // LoadAll.
    bool Load(const String& key, const XMLNode* node) override;
    // Reads the list, then loads every entry's sound, whatever the reading
    // answered; the answer is the reading's.
    bool LoadAll(const String& key, const XMLNode* node);
    // Every entry lets go of its sound; the entries stay.
    void ReleaseAll();
    // Loads the file with the default pitch, rolloff and looping and
    // appends it; false, appending nothing, when it cannot be loaded.
    bool AddBuffer(const String& file);

    // Takes a free source from the sound manager and binds a random entry's
    // sound (an entry without one leaves the source with no sound). Null
    // when there are no entries or no free source; the caller gives the
    // source back with SoundManager::ReleaseSource.
    std::unique_ptr<sound::BufferSource> PickRandom();
    // Plays a random entry once, on a source that goes straight back to the
    // pool and stays busy until the sound ends. A looping entry plays once:
    // nobody could stop it.
    void Play();

    const std::vector<SoundBuffer>& GetEntries() const { return m_entries; }
    std::size_t GetCount() const { return m_entries.size(); }

private:
    void Bind();

    std::vector<SoundBuffer> m_entries;
};
