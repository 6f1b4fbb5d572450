#include "SoundTestSupport.h"

#include "sound/StreamSource.h"

#include <memory>

using sound_test::SoundTest;

namespace {

// The mixer plays in real time on a thread of its own: each wait is for a
// state of the source, with a bound that only a hung mixer exceeds, however
// loaded the machine.
constexpr double kMixerBound = 60.0;

class StreamSourceTest : public SoundTest {
protected:
    std::unique_ptr<sound::StreamSource> Open(int rate, int channels, double seconds)
    {
        const std::string path = Write("music/tune.ogg", sound_test::MakeOgg(rate, channels, seconds));
        return std::unique_ptr<sound::StreamSource>(sound::StreamSource::Create(path.c_str()));
    }
    static ALint Value(const sound::StreamSource& stream, ALenum what)
    {
        ALint value = -1;
        alGetSourcei(stream.GetId(), what, &value);
        return value;
    }
    // One frame of an owner: refill, and resume a stream that ran dry.
    static void Frame(sound::StreamSource& stream)
    {
        stream.Update();
        if (stream.IsStopped())
            stream.Pause(false);
    }
};

struct Layout {
    const char* name;
    int rate;
    int channels;
    ALenum format;
};

class StreamLayoutTest : public StreamSourceTest, public ::testing::WithParamInterface<Layout> {};

TEST_P(StreamLayoutTest, IsUploadedAsSixteenBitAtItsOwnRate)
{
    const Layout& layout = GetParam();
    auto stream = Open(layout.rate, layout.channels, 0.5);
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(stream->GetFormat(), layout.format);
    EXPECT_EQ(stream->GetRate(), layout.rate);
    EXPECT_TRUE(stream->IsStopped());
    EXPECT_EQ(Value(*stream, AL_SOURCE_RELATIVE), AL_TRUE);
    EXPECT_EQ(Value(*stream, AL_LOOPING), AL_FALSE);
    stream->Play();
    EXPECT_EQ(alGetError(), AL_NO_ERROR);
    // Stopped, every queued buffer counts as played and can be taken off.
    stream->Stop();
    ALuint buffer = 0;
    alSourceUnqueueBuffers(stream->GetId(), 1, &buffer);
    ALint rate = 0;
    ALint channels = 0;
    alGetBufferi(static_cast<ALuint>(buffer), AL_FREQUENCY, &rate);
    alGetBufferi(static_cast<ALuint>(buffer), AL_CHANNELS, &channels);
    EXPECT_EQ(rate, layout.rate);
    EXPECT_EQ(channels, layout.channels);
    EXPECT_EQ(alGetError(), AL_NO_ERROR);
}

INSTANTIATE_TEST_SUITE_P(Layouts, StreamLayoutTest,
                         ::testing::Values(Layout{"Mono", 8000, 1, AL_FORMAT_MONO16},
                                           Layout{"Stereo", 22050, 2, AL_FORMAT_STEREO16}),
                         [](const ::testing::TestParamInfo<Layout>& info) { return info.param.name; });

TEST_F(StreamSourceTest, LongStreamIsRefilledThroughTheQueueUntilItEnds)
{
    // 48 kHz stereo: 0.68 s per buffer, so 4 s of music needs six fills;
    // played four times as fast to keep the test short.
    auto stream = Open(48000, 2, 4.0);
    ASSERT_NE(stream, nullptr);
    stream->SetPitch(4.0f);
    stream->Play();
    EXPECT_EQ(Value(*stream, AL_BUFFERS_QUEUED), 4);
    EXPECT_FALSE(stream->IsStopped());
    int refilled = 0;
    ASSERT_TRUE(sound_test::WaitFor([&] { return Value(*stream, AL_BUFFERS_QUEUED) == 0; }, kMixerBound, [&] {
        const ALint before = Value(*stream, AL_BUFFERS_PROCESSED);
        stream->Update();
        if (before > 0 && Value(*stream, AL_BUFFERS_QUEUED) > 0)
            ++refilled;
        if (stream->IsStopped() && Value(*stream, AL_BUFFERS_QUEUED) > 0)
            stream->Pause(false);
    }));
    EXPECT_GE(refilled, 2);
    EXPECT_TRUE(stream->IsStopped());
    EXPECT_EQ(alGetError(), AL_NO_ERROR);
}

TEST_F(StreamSourceTest, ShortLoopingStreamKeepsPlaying)
{
    // 0.2 s of mono music, far less than one buffer.
    auto stream = Open(8000, 1, 0.2);
    ASSERT_NE(stream, nullptr);
    stream->SetLooping(true);
    EXPECT_TRUE(stream->IsLooping());
    stream->SetPitch(2.0f);
    stream->Play();
    EXPECT_EQ(Value(*stream, AL_BUFFERS_QUEUED), 4);
    // Each buffer holds one pass of the music: two whole queues refilled
    // have gone past its end eight times, and the queue never shrank.
    int refilled = 0;
    int shrank = 0;
    ASSERT_TRUE(sound_test::WaitFor([&] { return refilled >= 8 || shrank > 0; }, kMixerBound, [&] {
        refilled += Value(*stream, AL_BUFFERS_PROCESSED);
        Frame(*stream);
        if (Value(*stream, AL_BUFFERS_QUEUED) != 4)
            ++shrank;
    }));
    EXPECT_EQ(shrank, 0);
    EXPECT_EQ(alGetError(), AL_NO_ERROR);
}

TEST_F(StreamSourceTest, ShortStreamThatDoesNotLoopFallsSilent)
{
    auto stream = Open(8000, 1, 0.2);
    ASSERT_NE(stream, nullptr);
    stream->SetPitch(2.0f);
    stream->Play();
    // Only the buffer that holds the music is queued.
    EXPECT_EQ(Value(*stream, AL_BUFFERS_QUEUED), 1);
    EXPECT_TRUE(sound_test::WaitFor([&] { return stream->IsStopped(); }, kMixerBound, [&] { stream->Update(); }));
    // An owner's frames find nothing left to play: the stream falls silent
    // again.
    for (int i = 0; i < 5; ++i)
        Frame(*stream);
    EXPECT_TRUE(sound_test::WaitFor([&] { return stream->IsStopped(); }, kMixerBound));
    EXPECT_EQ(Value(*stream, AL_BUFFERS_QUEUED), 0);
}

TEST_F(StreamSourceTest, StarvedStreamIsResumedByItsOwner)
{
    auto stream = Open(48000, 2, 6.0);
    ASSERT_NE(stream, nullptr);
    stream->SetPitch(4.0f);
    stream->Play();
    // No refills: the four buffers run out and the source stops.
    ASSERT_TRUE(sound_test::WaitFor([&] { return stream->IsStopped(); }, kMixerBound));
    EXPECT_EQ(Value(*stream, AL_BUFFERS_PROCESSED), 4);
    Frame(*stream);
    EXPECT_FALSE(stream->IsStopped());
    EXPECT_EQ(Value(*stream, AL_BUFFERS_QUEUED), 4);
    EXPECT_EQ(alGetError(), AL_NO_ERROR);
}

TEST_F(StreamSourceTest, PlayRestartsAStreamThatIsPlaying)
{
    auto stream = Open(22050, 2, 2.0);
    ASSERT_NE(stream, nullptr);
    stream->Play();
    stream->Play();
    EXPECT_FALSE(stream->IsStopped());
    EXPECT_EQ(Value(*stream, AL_BUFFERS_QUEUED), 2);
    EXPECT_EQ(alGetError(), AL_NO_ERROR);
    stream->Pause(true);
    EXPECT_EQ(Value(*stream, AL_SOURCE_STATE), AL_PAUSED);
    stream->Pause(false);
    EXPECT_EQ(Value(*stream, AL_SOURCE_STATE), AL_PLAYING);
}

TEST_F(StreamSourceTest, MissingFileIsLogged)
{
    const std::string path = m_folder / "none.ogg";
    EXPECT_EQ(sound::StreamSource::Create(path.c_str()), nullptr);
    EXPECT_EQ(m_log.Count("sound::StreamSource::Create : Could not read file " + path), 1);
}

struct BadStream {
    const char* name;
    std::function<std::string()> bytes;
};

class BadStreamTest : public StreamSourceTest, public ::testing::WithParamInterface<BadStream> {};

TEST_P(BadStreamTest, IsLoggedAndLeavesEverySourceFree)
{
    const std::string path = Write("bad.ogg", GetParam().bytes());
    // Failed opens must give back their OpenAL source each time.
    for (int i = 0; i < 300; ++i)
        ASSERT_EQ(sound::StreamSource::Create(path.c_str()), nullptr);
    EXPECT_EQ(m_log.Count("Could not open ogg stream from file '" + path + "'"), 300);
    ALuint probe = 0;
    alGetError();
    alGenSources(1, &probe);
    EXPECT_EQ(alGetError(), AL_NO_ERROR);
    alDeleteSources(1, &probe);
}

INSTANTIATE_TEST_SUITE_P(Files, BadStreamTest,
                         ::testing::Values(BadStream{"Wave", [] { return sound_test::MakeWave(8000, 1, 0.2); }},
                                           BadStream{"Empty", [] { return std::string(); }},
                                           BadStream{"CutHeader",
                                                     [] { return sound_test::MakeOgg(8000, 1, 0.5).substr(0, 60); }}),
                         [](const ::testing::TestParamInfo<BadStream>& info) { return info.param.name; });

TEST_F(StreamSourceTest, MoreThanTwoChannelsAreRefused)
{
    const std::string ogg = sound_test::MakeOgg(22050, 3, 0.3);
    ASSERT_FALSE(ogg.empty());
    const std::string path = Write("surround.ogg", ogg);
    EXPECT_EQ(sound::StreamSource::Create(path.c_str()), nullptr);
    EXPECT_EQ(m_log.Count("sound::StreamSource::Create : Only mono and stereo streams can be played: '" + path + "'"), 1);
}

TEST_F(StreamSourceTest, CutStreamPlaysWhatItHolds)
{
    const std::string whole = sound_test::MakeOgg(22050, 1, 8.0);
    const std::string path = Write("cut.ogg", whole.substr(0, whole.size() * 2 / 3));
    std::unique_ptr<sound::StreamSource> stream(sound::StreamSource::Create(path.c_str()));
    ASSERT_NE(stream, nullptr);
    stream->SetLooping(true);
    stream->Play();
    EXPECT_FALSE(stream->IsStopped());
    EXPECT_GE(Value(*stream, AL_BUFFERS_QUEUED), 1);
}

TEST_F(StreamSourceTest, WithoutDeviceNoStreamAndNoLog)
{
    const std::string path = Write("tune.ogg", sound_test::MakeOgg(8000, 1, 0.2));
    SoundDevice::Get().Close();
    EXPECT_EQ(sound::StreamSource::Create(path.c_str()), nullptr);
    EXPECT_EQ(m_log.Text(), "");
}

} // namespace
