#include "sound/SoundDevice.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alut.h>

namespace {
// A plain number, so that objects destroyed after the device at exit can
// still read it.
unsigned g_generation = 0;
} // namespace

SoundDevice& SoundDevice::Get()
{
    static SoundDevice device;
    return device;
}

SoundDevice::~SoundDevice()
{
    Close();
}

unsigned SoundDevice::Generation()
{
    return g_generation;
}

bool SoundDevice::Open()
{
    Close();
    // The system's default output; the Windows name "DirectSound3D" meant
    // just that.
    m_device = alcOpenDevice(nullptr);
    if (!m_device)
        return false;
    m_context = alcCreateContext(m_device, nullptr);
    if (!m_context)
        return false;
    ++g_generation;
    alcMakeContextCurrent(m_context);
    alDistanceModel(AL_INVERSE_DISTANCE);
    m_ready = alGetError() == AL_NO_ERROR;
    // The wave decoder reads only within the bytes it is given; it needs
    // its library started.
    if (m_ready)
        m_alut = alutInitWithoutContext(nullptr, nullptr) == AL_TRUE;
    return m_ready;
}

void SoundDevice::Close()
{
    if (m_alut) {
        alutExit();
        m_alut = false;
    }
    if (m_context) {
        if (alcGetCurrentContext() == m_context)
            alcMakeContextCurrent(nullptr);
        alcDestroyContext(m_context);
        m_context = nullptr;
    }
    if (m_device) {
        alcCloseDevice(m_device);
        m_device = nullptr;
    }
    m_ready = false;
}
