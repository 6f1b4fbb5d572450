#pragma once
#include "sound/SystemMixer.h"

#include <cstddef>
#include <list>
#include <memory>

namespace platform {
class MasterVolume;
}
namespace sound {
class BufferSource;
}

// The one sound manager: the pool of effect sources with their effects gain,
// and the system master volume.
class SoundManager {
public:
    // Creates the instance once, over the given system mixer (the system's
    // own when null); later calls do nothing.
    static void Create(platform::MasterVolume* mixer = nullptr);
    // The instance, or null before Create and after Destroy.
    static SoundManager* Get();
    // Restores the saved master volume and deletes the instance with every
    // pooled source.
    static void Destroy();

    virtual ~SoundManager();
    SoundManager(const SoundManager&) = delete;
    SoundManager& operator=(const SoundManager&) = delete;

    // Opens the mixer, then fills the pool with every source OpenAL gives.
    // False when the device is not ready. A mixer that cannot be opened is
    // logged and treated as no mixer, so the effects still play.
    bool Init(void* window);

    // Takes out the first pooled source that is not playing; null when all
    // are playing or the pool is empty. A source not given back is deleted
    // by its holder and is gone from the pool for good.
    std::unique_ptr<sound::BufferSource> AcquireSource();
    // Puts a source back at the end of the pool, where it stays busy until
    // it stops. Null is ignored.
    void ReleaseSource(std::unique_ptr<sound::BufferSource> source);

    // Sets the gain of every pooled source (sources taken out keep theirs).
    void SetGain(float gain);
    float GetGain() const { return m_gain; }

    void SetMasterVolume(float volume);
    float GetMasterVolume();

    std::size_t GetPoolSize() const { return m_pool.size(); }

private:
    explicit SoundManager(platform::MasterVolume& mixer);

    std::list<std::unique_ptr<sound::BufferSource>> m_pool;
    float m_gain = 1.0f;
    sound::SystemMixer m_mixer;
};
