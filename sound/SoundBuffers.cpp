/*
 * Keeps a list of sounds and plays a random one through a source borrowed from the SoundManager
 * pool. Loading reads the entries from XML first and then fetches their buffers. PickRandom lends
 * the source to its caller, while Play gives it back itself.
 */
#include "sound/SoundBuffers.h"

#include "core/Random.h"
#include "core/XMLObjectList.h"
#include "sound/BufferSource.h"
#include "sound/SoundManager.h"

SoundBuffers::SoundBuffers() : XMLSerializable("SoundBuffers")
{
    Bind();
}

SoundBuffers::SoundBuffers(const SoundBuffers& other) : XMLSerializable(other)
{
    Bind();
    m_entries = other.m_entries;
}

SoundBuffers& SoundBuffers::operator=(const SoundBuffers& other)
{
    if (this != &other) {
        XMLSerializable::operator=(other);
        m_entries = other.m_entries;
    }
    return *this;
}

SoundBuffers::~SoundBuffers() = default;

void SoundBuffers::Bind()
{
    AddProperty("soundBuffers", std::make_unique<XMLObjectList<SoundBuffer>>(&m_entries, "buffer"));
}

bool SoundBuffers::Load(const String& key, const XMLNode* node)
{
    return LoadAll(key, node);
}

bool SoundBuffers::LoadAll(const String& key, const XMLNode* node)
{
    const bool read = XMLSerializable::Load(key, node);
    // An entry that fails to load stays in the list without a buffer, so PickRandom can still
    // choose it.
    for (SoundBuffer& entry : m_entries)
        entry.Load();
    return read;
}

void SoundBuffers::ReleaseAll()
{
    for (SoundBuffer& entry : m_entries)
        entry.Release();
}

bool SoundBuffers::AddBuffer(const String& file)
{
    SoundBuffer entry;
    entry.SetFile(file);
    if (!entry.Load())
        return false;
    // The stored copy shares the loaded buffer, which therefore outlives the local entry.
    m_entries.push_back(entry);
    return true;
}

std::unique_ptr<sound::BufferSource> SoundBuffers::PickRandom()
{
    // Without entries there is nothing to bind, and a source handed out as
    // it is would play whatever it played last.
    if (m_entries.empty())
        return nullptr;
    SoundManager* manager = SoundManager::Get();
    std::unique_ptr<sound::BufferSource> source = manager ? manager->AcquireSource() : nullptr;
    if (!source)
        return nullptr;
    // The list is not empty here, so the divisor is not zero. With 3 entries, a draw of 7 picks
    // index 1.
    const SoundBuffer& entry = m_entries[Random::Program().Next() % m_entries.size()];
    if (entry.GetBuffer())
        source->SetBuffer(entry.GetBuffer());
    else
        source->ClearBuffer();
    return source;
}

void SoundBuffers::Play()
{
    std::unique_ptr<sound::BufferSource> source = PickRandom();
    if (!source)
        return;
    // Must follow PickRandom, since SetBuffer applies the entry's own looping. A source that
    // looped for ever would never count as stopped, and AcquireSource would never hand it out
    // again.
    source->SetLooping(false);
    source->Play();
    // Returned while still playing, as AcquireSource passes over playing sources. The manager
    // exists, because the source came from it.
    SoundManager::Get()->ReleaseSource(std::move(source));
}
