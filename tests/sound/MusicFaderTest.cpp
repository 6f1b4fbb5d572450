// The level music's fader on real OpenAL (null output): the gain it gives
// the stream as a fade runs by time, a new target during and after a fade,
// pausing and resuming around dialogs, what it does with a stream that
// stopped, and a file that does not open.
#include "SoundTestSupport.h"

#include "sound/MusicFader.h"
#include "sound/StreamSource.h"

#include <functional>
#include <string>

using sound::MusicFader;
using sound_test::SoundTest;

namespace {

constexpr double kMixerBound = 60.0;

class MusicFaderTest : public SoundTest {
protected:
    // Mono at 8 kHz: one buffer holds eight seconds, so the source's sample
    // offset counts from the start of the music.
    std::string Tune(const char* name = "music/tune.ogg", double seconds = 10.0)
    {
        return Write(name, sound_test::MakeOgg(8000, 1, seconds));
    }
    static float Gain(const MusicFader& fader)
    {
        ALfloat gain = -1.0f;
        alGetSourcef(fader.GetStream()->GetId(), AL_GAIN, &gain);
        return gain;
    }
    static ALint Value(const MusicFader& fader, ALenum what)
    {
        ALint value = -1;
        alGetSourcei(fader.GetStream()->GetId(), what, &value);
        return value;
    }
};

TEST_F(MusicFaderTest, AFadeRisesOneUnitASecondToItsTargetAndANewTargetTakesItsTurn)
{
    MusicFader fader;
    ASSERT_TRUE(fader.Open(Tune().c_str(), 0.0f));
    EXPECT_TRUE(fader.GetStream()->IsLooping());
    EXPECT_EQ(Value(fader, AL_SOURCE_STATE), AL_PLAYING);
    struct Step {
        const char* what;
        std::function<void()> act;
        float gain;
        bool fading;
    };
    const Step steps[] = {
        {"fade in to a half", [&] { fader.FadeIn(0.5f); }, 0.0f, true},
        {"a fifth of a second", [&] { fader.Update(0.2f); }, 0.2f, true},
        {"two fifths", [&] { fader.Update(0.2f); }, 0.4f, true},
        {"past the target", [&] { fader.Update(0.2f); }, 0.5f, false},
        {"a frame after the fade", [&] { fader.Update(0.2f); }, 0.5f, false},
        {"a new target once faded plays at once", [&] { fader.SetTarget(0.8f); }, 0.8f, false},
        {"fading in again starts silent", [&] { fader.FadeIn(0.8f); }, 0.0f, true},
        {"three tenths in", [&] { fader.Update(0.3f); }, 0.3f, true},
        {"a lower target keeps the fade's gain", [&] { fader.SetTarget(0.4f); }, 0.3f, true},
        {"the fade stops at the lower target", [&] { fader.Update(0.3f); }, 0.4f, false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.act();
        EXPECT_NEAR(Gain(fader), step.gain, 1e-5f);
        EXPECT_NEAR(fader.GetVolume(), step.gain, 1e-5f);
        EXPECT_EQ(fader.IsFading(), step.fading);
    }
    EXPECT_EQ(alGetError(), AL_NO_ERROR);
}

TEST_F(MusicFaderTest, PausedItIsSilentAndResumesAtItsTargetOnlyWhenAsked)
{
    MusicFader fader;
    ASSERT_TRUE(fader.Open(Tune().c_str(), 0.0f));
    fader.FadeIn(0.6f);
    fader.Update(0.2f);
    fader.Pause();
    EXPECT_EQ(Value(fader, AL_SOURCE_STATE), AL_PAUSED);
    EXPECT_EQ(Gain(fader), 0.0f);
    // The fade is only held up, not lost.
    EXPECT_NEAR(fader.GetVolume(), 0.2f, 1e-5f);
    EXPECT_TRUE(fader.IsFading());

    fader.Resume(false);
    EXPECT_EQ(Value(fader, AL_SOURCE_STATE), AL_PLAYING);
    EXPECT_EQ(Gain(fader), 0.0f);
    fader.Pause();
    fader.Resume(true);
    EXPECT_EQ(Value(fader, AL_SOURCE_STATE), AL_PLAYING);
    EXPECT_NEAR(Gain(fader), 0.6f, 1e-5f);
    EXPECT_EQ(alGetError(), AL_NO_ERROR);
}

// A dialog pauses the music and the frame still updates it: the stream
// goes on where it stopped, not rewound to its start.
TEST_F(MusicFaderTest, AStoppedStreamPlaysOnWhereItStopped)
{
    MusicFader fader;
    ASSERT_TRUE(fader.Open(Tune().c_str(), 1.0f));
    // Half a second played, well inside the first buffer.
    ASSERT_TRUE(sound_test::WaitFor([&] { return Value(fader, AL_SAMPLE_OFFSET) >= 4000; }, kMixerBound));
    fader.Pause();
    const ALint stoppedAt = Value(fader, AL_SAMPLE_OFFSET);
    ASSERT_TRUE(fader.GetStream()->IsStopped());

    fader.Update(0.0f);
    EXPECT_EQ(Value(fader, AL_SOURCE_STATE), AL_PLAYING);
    EXPECT_GE(Value(fader, AL_SAMPLE_OFFSET), stoppedAt);
    EXPECT_EQ(alGetError(), AL_NO_ERROR);
}

TEST_F(MusicFaderTest, AFileThatDoesNotOpenLeavesItWithoutMusic)
{
    MusicFader fader;
    const std::string tune = Tune();
    ASSERT_TRUE(fader.Open(tune.c_str(), 1.0f));
    EXPECT_EQ(fader.GetFile(), String(tune.c_str()));

    // Another file replaces the stream held even when it does not open.
    const std::string missing = m_folder / "music/none.ogg";
    EXPECT_FALSE(fader.Open(missing.c_str(), 1.0f));
    EXPECT_FALSE(fader.IsOpen());
    EXPECT_EQ(fader.GetStream(), nullptr);
    EXPECT_EQ(fader.GetFile(), String(""));
    EXPECT_EQ(m_log.Count("sound::StreamSource::Create : Could not read file " + missing), 1);

    // Without a stream every frame's call does nothing; the next stream
    // plays at the gain it opens with, not fading.
    fader.FadeIn(0.5f);
    fader.Update(0.1f);
    fader.Pause();
    fader.Resume(true);
    fader.SetTarget(0.7f);
    EXPECT_FALSE(fader.IsOpen());

    ASSERT_TRUE(fader.Open(tune.c_str(), 0.25f));
    EXPECT_NEAR(Gain(fader), 0.25f, 1e-5f);
    EXPECT_FALSE(fader.IsFading());
}

} // namespace
