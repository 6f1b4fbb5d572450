#include "sound/SoundManager.h"

#include "core/Log.h"
#include "platform/MasterVolume.h"
#include "sound/BufferSource.h"
#include "sound/SoundDevice.h"

#include <algorithm>
#include <memory>

namespace {

// Made by Create and ended by Destroy, after the mixer is closed.
std::unique_ptr<SoundManager> g_instance;

// OpenAL refuses sources long before this; the bound only keeps a library
// that never refuses from filling memory.
constexpr std::size_t kMaxPooledSources = 1024;
// Sources left to OpenAL for the music streams, which make their own: a
// pool of every source there is would leave none for the music.
constexpr std::size_t kStreamSources = 4;

} // namespace

void SoundManager::Create(platform::MasterVolume* mixer)
{
    if (g_instance)
        return;
    g_instance.reset(new SoundManager(mixer ? *mixer : platform::AlsaMasterVolume::Instance()));
}

SoundManager* SoundManager::Get()
{
    return g_instance.get();
}

void SoundManager::Destroy()
{
    if (!g_instance)
        return;
    g_instance->m_mixer.Close();
    g_instance.reset();
}

SoundManager::SoundManager(platform::MasterVolume& mixer) : m_mixer(mixer) {}

SoundManager::~SoundManager() = default;

bool SoundManager::Init(void* window)
{
    if (!m_mixer.Open(window))
        Log::Write("SoundManager::Init : Could not open the mixer, the master volume stays as it is");
    if (!SoundDevice::Get().IsReady())
        return false;
    while (m_pool.size() < kMaxPooledSources) {
        std::unique_ptr<sound::BufferSource> source = sound::BufferSource::Create();
        if (!source)
            break;
        source->SetGain(m_gain);
        m_pool.push_back(std::move(source));
    }
    for (std::size_t i = 0; i < kStreamSources && !m_pool.empty(); ++i)
        m_pool.pop_back();
    return true;
}

std::unique_ptr<sound::BufferSource> SoundManager::AcquireSource()
{
    for (auto it = m_pool.begin(); it != m_pool.end(); ++it) {
        if ((*it)->IsStopped()) {
            std::unique_ptr<sound::BufferSource> source = std::move(*it);
            m_pool.erase(it);
            return source;
        }
    }
    return nullptr;
}

void SoundManager::ReleaseSource(std::unique_ptr<sound::BufferSource> source)
{
    if (source)
        m_pool.push_back(std::move(source));
}

void SoundManager::SetGain(float gain)
{
    m_gain = gain;
    for (const std::unique_ptr<sound::BufferSource>& source : m_pool)
        source->SetGain(gain);
}

void SoundManager::SetMasterVolume(float volume)
{
    m_mixer.SetMasterVolume(volume);
}

float SoundManager::GetMasterVolume()
{
    return m_mixer.GetMasterVolume();
}
