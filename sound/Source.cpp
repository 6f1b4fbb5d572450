/*
 * Owns one OpenAL source name together with the device opening it was made in. The destructor
 * compares that opening with the present one, because a later context may use the same number for
 * another object.
 */
#include "sound/Source.h"

#include "core/Log.h"
#include "sound/SoundDevice.h"

#include <AL/al.h>
#include <AL/alc.h>

namespace sound {

Source::Source() : m_generation(SoundDevice::Generation())
{
    ALuint name = 0;
    // Without a context the name stays 0, which the destructor skips.
    if (alcGetCurrentContext())
        alGenSources(1, &name);
    m_source = name;
}

Source::~Source()
{
    if (m_source == 0 || !IsCurrent())
        return;
    ALuint name = m_source;
    alSourceStop(name);
    // Clears any older error, so the check below reports only the deletion.
    alGetError();
    alDeleteSources(1, &name);
    if (alGetError() != AL_NO_ERROR)
        Log::Write("sound::Source::~Source : Error in destruction...");
}

bool Source::IsCurrent() const
{
    return alcGetCurrentContext() != nullptr && m_generation == SoundDevice::Generation();
}

void Source::SetLooping(bool looping)
{
    alSourcei(m_source, AL_LOOPING, looping ? 1 : 0);
}

void Source::SetGain(float gain)
{
    alSourcef(m_source, AL_GAIN, gain);
}

void Source::Stop()
{
    alSourceStop(m_source);
}

bool Source::IsStopped() const
{
    // Kept if the query fails, so such a source counts as stopped.
    ALint state = AL_STOPPED;
    alGetSourcei(m_source, AL_SOURCE_STATE, &state);
    return state != AL_PLAYING;
}

void Source::SetPitch(float pitch)
{
    alSourcef(m_source, AL_PITCH, pitch);
}

void Source::SetRolloff(float rolloff)
{
    alSourcef(m_source, AL_ROLLOFF_FACTOR, rolloff);
}

} // namespace sound
