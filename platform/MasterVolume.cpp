/*
 * Reads and sets the playback volume of the default ALSA card through the simple mixer. Open must
 * succeed first, then FindVolumeControl picks the element that GetVolume and SetVolume work on;
 * until then both return false. The element belongs to the open mixer, so Close forgets it
 * together with the handle, and GetVolume looks it up again by the name remembered from the
 * search.
 */
#include "platform/MasterVolume.h"

#include "platform/LastError.h"

#include <alsa/asoundlib.h>

#include <memory>

namespace platform {

// An open ALSA mixer, closed as its holder lets go of it.
struct AlsaMasterVolume::Handle {
    explicit Handle(snd_mixer_t* open) : mixer(open) {}
    ~Handle()
    {
        if (mixer)
            snd_mixer_close(mixer);
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;

    snd_mixer_t* const mixer;
};

AlsaMasterVolume::~AlsaMasterVolume()
{
    Close();
}

unsigned AlsaMasterVolume::DeviceCount() const
{
    unsigned count = 0;
    int card = -1;
    // Card numbers come in rising order; the bound keeps a broken driver list
    // from looping.
    while (count < 64 && snd_card_next(&card) == 0 && card >= 0)
        ++count;
    return count;
}

bool AlsaMasterVolume::Open()
{
    Close();
    snd_mixer_t* mixer = nullptr;
    int result = snd_mixer_open(&mixer, 0);
    // Owned from here on, so the failure return below closes a mixer that opened but could not be
    // set up; m_handle is filled only once every step has succeeded.
    auto handle = std::make_unique<Handle>(mixer);
    if (result == 0)
        result = snd_mixer_attach(mixer, "default");
    if (result == 0)
        result = snd_mixer_selem_register(mixer, nullptr, nullptr);
    if (result == 0)
        result = snd_mixer_load(mixer);
    if (result != 0) {
        // ALSA reports failure as a negative code; the sign is turned, so -2 is stored as 2, along
        // with ALSA's own text.
        LastError::SetWithText(-result, snd_strerror(result));
        return false;
    }
    m_handle = std::move(handle);
    return true;
}

bool AlsaMasterVolume::FindVolumeControl(std::string& lineName, std::string& controlName, int64_t& minimum,
                                         int64_t& maximum)
{
    // A failed search leaves no element behind, so a later GetVolume or SetVolume returns false
    // instead of using the one found before.
    m_element = nullptr;
    if (!m_handle)
        return false;
    snd_mixer_selem_id_t* id = nullptr;
    snd_mixer_selem_id_alloca(&id);
    for (const char* name : {"Master", "PCM"}) {
        snd_mixer_selem_id_set_index(id, 0);
        snd_mixer_selem_id_set_name(id, name);
        snd_mixer_elem_t* element = snd_mixer_find_selem(m_handle->mixer, id);
        // A "Master" that is missing, has no playback volume or gives no range passes the search
        // on to "PCM".
        if (!element || !snd_mixer_selem_has_playback_volume(element))
            continue;
        long low = 0;
        long high = 0;
        if (snd_mixer_selem_get_playback_volume_range(element, &low, &high) != 0)
            continue;
        m_element = element;
        m_elementName = name;
        lineName = name;
        controlName = std::string(name) + " Playback Volume";
        minimum = low;
        maximum = high;
        return true;
    }
    return false;
}

bool AlsaMasterVolume::GetVolume(int64_t& value)
{
    if (!m_handle || !m_element)
        return false;
    // The mixer keeps the values it last heard of: take in changes made by
    // other programs since then. That may also drop the element (the card
    // went away), so it is looked up again.
    snd_mixer_handle_events(m_handle->mixer);
    snd_mixer_selem_id_t* id = nullptr;
    snd_mixer_selem_id_alloca(&id);
    snd_mixer_selem_id_set_index(id, 0);
    snd_mixer_selem_id_set_name(id, m_elementName.c_str());
    m_element = snd_mixer_find_selem(m_handle->mixer, id);
    if (!m_element)
        return false;
    long read = 0;
    auto* element = static_cast<snd_mixer_elem_t*>(m_element);
    if (snd_mixer_selem_get_playback_volume(element, SND_MIXER_SCHN_FRONT_LEFT, &read) != 0)
        return false;
    value = read;
    return true;
}

bool AlsaMasterVolume::SetVolume(int64_t value)
{
    if (!m_handle || !m_element)
        return false;
    // The caller keeps the value within the bounds FindVolumeControl gave; nothing here clamps it.
    auto* element = static_cast<snd_mixer_elem_t*>(m_element);
    return snd_mixer_selem_set_playback_volume_all(element, static_cast<long>(value)) == 0;
}

void AlsaMasterVolume::Close()
{
    m_element = nullptr;
    m_handle.reset();
}

AlsaMasterVolume& AlsaMasterVolume::Instance()
{
    static AlsaMasterVolume mixer;
    return mixer;
}

} // namespace platform
