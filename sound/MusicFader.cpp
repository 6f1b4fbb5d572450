/*
 * Plays one looping stream and raises its gain to a target. The fade's volume and target live
 * apart from the stream, so they can be set while none is held, and Update carries a running fade
 * to it. A pause lasts only until the next Update, which restarts a source that is not playing.
 */
#include "sound/MusicFader.h"

#include "sound/StreamSource.h"

namespace sound {

MusicFader::MusicFader() = default;

MusicFader::~MusicFader() = default;

bool MusicFader::Open(const String& file, float gain)
{
    Close();
    m_stream = StreamSource::Create(file);
    if (!m_stream)
        return false;
    m_file = file;
    m_fading = false;
    m_volume = gain;
    m_stream->SetGain(gain);
    m_stream->SetLooping(true);
    m_stream->Play();
    return true;
}

void MusicFader::Close()
{
    m_stream.reset();
    m_file = "";
}

void MusicFader::FadeIn(float target)
{
    m_target = target;
    m_volume = 0.0f;
    m_fading = true;
    if (m_stream)
        m_stream->SetGain(0.0f);
}

void MusicFader::SetTarget(float target)
{
    m_target = target;
    if (!m_fading)
        m_volume = target;
    if (m_stream)
        m_stream->SetGain(m_volume);
}

void MusicFader::Update(float dt)
{
    if (!m_stream)
        return;
    if (m_fading) {
        m_volume += dt;
        // From 0.4 with dt 0.2 and target 0.5, the sum 0.6 is cut to 0.5 and the fade ends. A
        // target lowered below the volume is likewise taken in one step.
        if (m_volume > m_target) {
            m_volume = m_target;
            m_fading = false;
        }
        m_stream->SetGain(m_volume);
    }
    // Refilled before the restart: a stopped source plays its queue from the head, so used buffers
    // would sound again.
    m_stream->Update();
    if (m_stream->IsStopped())
        m_stream->Pause(false);
}

void MusicFader::Pause()
{
    if (!m_stream)
        return;
    m_stream->SetGain(0.0f);
    m_stream->Pause(true);
}

void MusicFader::Resume(bool restoreGain)
{
    if (!m_stream)
        return;
    m_stream->Pause(false);
    if (restoreGain)
        m_stream->SetGain(m_target);
}

} // namespace sound
