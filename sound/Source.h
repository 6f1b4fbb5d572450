#pragma once

namespace sound {

// One OpenAL source. The name is 0 when OpenAL gave none.
class Source {
public:
    Source();
    // Stops and deletes the source; an OpenAL error on the way is logged.
    virtual ~Source();
    Source(const Source&) = delete;
    Source& operator=(const Source&) = delete;

    virtual void SetLooping(bool looping);
    virtual void SetGain(float gain);
    virtual void Play() = 0;

    void Stop();
    // True unless the source is playing: a paused or never started source
    // counts as stopped.
    bool IsStopped() const;
    void SetPitch(float pitch);
    void SetRolloff(float rolloff);

    unsigned GetId() const { return m_source; }

protected:
    // True while the opening of the device this source was made in is the
    // current one, so its name still means this source.
    bool IsCurrent() const;

    unsigned m_source = 0;

private:
    unsigned m_generation = 0;
};

} // namespace sound
