/*
 * Checks how wave files become OpenAL buffers and how long these live. A description with a file
 * and playing values goes to Buffer::Load, which decodes the file, uploads the sound and enters
 * the buffer in a registry under its name. Buffers of one file with different playing values share
 * the decoded sound, and sources hold the buffer they play. The tests compare reference counts,
 * OpenAL's own view of the ids, the log and a record of opened files, using waves built in memory,
 * some of them cut or altered byte by byte.
 */
#include "SoundTestSupport.h"

#include "core/FileLoadListener.h"
#include "core/RefCounted.h"
#include "sound/Buffer.h"
#include "sound/BufferRegistry.h"
#include "sound/BufferSource.h"

#include <AL/alc.h>

using sound_test::SoundTest;

namespace {

class BufferTest : public SoundTest {
protected:
    // Every file opened, as the loading screen is told of it.
    struct OpenRecorder final : FileLoadListener {
        // A reference to the fixture's list, so the test can read and clear the names while the
        // recorder stays installed.
        std::vector<std::string>& names;
        explicit OpenRecorder(std::vector<std::string>& n) : names(n) {}
        void OnFileLoad(const String& fileName) override { names.push_back(fileName.c_str()); }
    };
    void SetUp() override
    {
        SoundTest::SetUp();
        // The listener is one for the whole program and points into this fixture, so TearDown has
        // to unset it before the recorder is destroyed.
        FileLoadListener::Set(&m_recorder);
    }
    void TearDown() override
    {
        FileLoadListener::Set(nullptr);
        SoundTest::TearDown();
    }
    // Declared before the recorder, whose initializer binds a reference to it.
    std::vector<std::string> m_opened;
    OpenRecorder m_recorder{m_opened};

    // The defaults are the same for every call, so two descriptions made from the same path alone
    // ask for the same playing values and can share one buffer.
    sound::BufferDescription Describe(const std::string& path, float pitch = 1.0f, float rolloff = 1.0f,
                                      bool looping = false)
    {
        sound::BufferDescription description;
        description.file = path.c_str();
        description.pitch = pitch;
        description.rolloff = rolloff;
        description.looping = looping;
        return description;
    }
    ALint BufferValue(const sound::Buffer* buffer, ALenum what)
    {
        // OpenAL leaves the value untouched when a query fails, so a bad id shows up as -1 instead
        // of a plausible number.
        ALint value = -1;
        alGetBufferi(buffer->GetId(), what, &value);
        return value;
    }
    ALint SourceValue(const sound::BufferSource* source, ALenum what)
    {
        ALint value = -1;
        alGetSourcei(source->GetId(), what, &value);
        return value;
    }
};

TEST_F(BufferTest, WaveMadeInMemoryIsUploadedWithItsFormat)
{
    const std::string path = Write("sound/stereo.wav", sound_test::MakeWave(11025, 2, 0.5));
    // None of the three playing values is the default of Describe, so a value that was not carried
    // over would be noticed.
    RefPtr<sound::Buffer> buffer = sound::Buffer::Load(Describe(path, 1.5f, 0.25f, true));
    ASSERT_NE(buffer, nullptr);
    EXPECT_EQ(buffer->Count(), 1);
    EXPECT_NE(buffer->GetId(), 0u);
    EXPECT_EQ(BufferValue(buffer.Get(), AL_FREQUENCY), 11025);
    EXPECT_EQ(BufferValue(buffer.Get(), AL_CHANNELS), 2);
    EXPECT_EQ(BufferValue(buffer.Get(), AL_BITS), 16);
    // Half a second at 11025 Hz is 5512 whole frames, the division rounding down. Two channels of
    // 16 bits take 4 bytes a frame, which makes 22048 bytes.
    EXPECT_EQ(BufferValue(buffer.Get(), AL_SIZE), 11025 / 2 * 4);
    EXPECT_FLOAT_EQ(buffer->GetPitch(), 1.5f);
    EXPECT_FLOAT_EQ(buffer->GetRolloff(), 0.25f);
    EXPECT_TRUE(buffer->IsLooping());
    EXPECT_EQ(buffer->GetName(), String(path.c_str()));
    EXPECT_EQ(sound::BufferRegistry::Get().Get(path.c_str()), buffer);
    // Kept aside because the buffer is gone after the reset, while OpenAL can still be asked about
    // the number.
    const unsigned id = buffer->GetId();
    buffer.Reset();
    EXPECT_EQ(sound::BufferRegistry::Get().Get(path.c_str()), nullptr);
    EXPECT_FALSE(alIsBuffer(id));
    EXPECT_EQ(m_log.Text(), "");
}

TEST_F(BufferTest, ChunksAroundTheSoundAreSkipped)
{
    // A list chunk before the format, and a cut chunk after the data.
    std::string wave = sound_test::MakeWave(8000, 1, 0.1);
    // The chunk claims 5 bytes, an odd size, so a padding byte follows that the size does not
    // count. A reader that forgets it looks for the next chunk one byte too early. The explicit
    // length 4 keeps the zero bytes of the size field.
    const std::string list = std::string("LIST", 4) + std::string("\x05\0\0\0", 4) + "INFOx" + std::string(1, '\0');
    // The first 12 bytes are the file header, after which chunks may start. The three letters at
    // the end are too short for the 8 bytes of a chunk header and must be ignored without a log
    // line.
    wave = wave.substr(0, 12) + list + wave.substr(12) + "LIS";
    const std::string path = Write("listed.wav", wave);
    RefPtr<sound::Buffer> buffer = sound::Buffer::Load(Describe(path));
    ASSERT_NE(buffer, nullptr);
    EXPECT_EQ(BufferValue(buffer.Get(), AL_SIZE), 800 * 2);
    buffer.Reset();
    EXPECT_EQ(m_log.Text(), "");
}

TEST_F(BufferTest, AFileIsDecodedOnceWhileABufferOfItLivesAndTheRegistryNamesTheNewest)
{
    const std::string path = Write("a.wav", sound_test::MakeWave(8000, 1, 0.1));
    RefPtr<sound::Buffer> first = sound::Buffer::Load(Describe(path, 1.0f));
    ASSERT_NE(first, nullptr);
    // The same file and playing values: the same buffer, one more holder,
    // and the file is not read again.
    m_opened.clear();
    RefPtr<sound::Buffer> again = sound::Buffer::Load(Describe(path, 1.0f));
    EXPECT_EQ(again, first);
    EXPECT_EQ(first->Count(), 2);
    // Back to one holder, so that resetting first further down really destroys that buffer.
    again.Reset();

    // Another pitch, rolloff or looping: a buffer of its own with its own
    // values, playing the same decoded sound; still nothing read.
    RefPtr<sound::Buffer> second = sound::Buffer::Load(Describe(path, 2.0f, 0.5f, true));
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    // The same OpenAL id under two buffer objects: pitch, rolloff and looping belong to the
    // objects, the samples are shared.
    EXPECT_EQ(second->GetId(), first->GetId());
    EXPECT_FLOAT_EQ(second->GetPitch(), 2.0f);
    EXPECT_FLOAT_EQ(second->GetRolloff(), 0.5f);
    EXPECT_TRUE(second->IsLooping());
    EXPECT_FLOAT_EQ(first->GetPitch(), 1.0f);
    EXPECT_FALSE(first->IsLooping());
    EXPECT_EQ(sound::BufferRegistry::Get().Get(path.c_str()), second);
    EXPECT_TRUE(m_opened.empty());

    // The sound lives while any buffer plays it.
    const unsigned id = first->GetId();
    // The first buffer object dies here, but the id must stay valid because second still uses the
    // same sound.
    first.Reset();
    EXPECT_TRUE(alIsBuffer(id));
    EXPECT_EQ(BufferValue(second.Get(), AL_FREQUENCY), 8000);
    second.Reset();
    EXPECT_FALSE(alIsBuffer(id));
    EXPECT_EQ(sound::BufferRegistry::Get().Get(path.c_str()), nullptr);
    // Once the last holder let go, a load reads the file again.
    RefPtr<sound::Buffer> fresh = sound::Buffer::Load(Describe(path, 1.0f));
    ASSERT_NE(fresh, nullptr);
    // The list was cleared after the very first load, so exactly one entry means that only this
    // last load opened the file.
    EXPECT_EQ(m_opened, std::vector<std::string>{path});
}

TEST_F(BufferTest, MissingFileIsLoggedAndGivesNoBuffer)
{
    const std::string path = m_folder / "nothing.wav";
    EXPECT_EQ(sound::Buffer::Load(Describe(path)), nullptr);
    EXPECT_EQ(m_log.Count("Could not load wave: '" + path + "'"), 1);
}

TEST_F(BufferTest, WithoutContextNothingLoadsAndNothingIsLogged)
{
    const std::string path = Write("a.wav", sound_test::MakeWave(8000, 1, 0.1));
    // The file exists and is a good wave, so the null result and the silent log come from the
    // closed device alone.
    SoundDevice::Get().Close();
    EXPECT_EQ(sound::Buffer::Load(Describe(path)), nullptr);
    EXPECT_EQ(m_log.Text(), "");
}

struct BadWave {
    // Becomes part of the test's name, so it may hold only letters and digits and must differ from
    // the others in the suite.
    const char* name;
    // A function, so the bytes are made when the test runs and not when the suite is registered.
    std::function<std::string()> bytes;
};

class BadWaveTest : public BufferTest, public ::testing::WithParamInterface<BadWave> {};

TEST_P(BadWaveTest, IsLoggedAndLeavesNoBufferBehind)
{
    const std::string path = Write("bad.wav", GetParam().bytes());
    EXPECT_EQ(sound::Buffer::Load(Describe(path)), nullptr);
    // A file that opens but cannot be decoded gives another message than a missing one, and gives
    // it once.
    EXPECT_EQ(m_log.Count("Could not load wave from memory: '" + path + "'"), 1);
    EXPECT_EQ(sound::BufferRegistry::Get().Get(path.c_str()), nullptr);
}

// The cuts follow from a 44-byte header. 12 bytes hold no chunk at all. 30 bytes leave 10 of the
// 16 format bytes that start at offset 20. 47 bytes leave 3 of sound, where a stereo frame needs
// 4.
INSTANTIATE_TEST_SUITE_P(
    Files, BadWaveTest,
    ::testing::Values(BadWave{"Empty", [] { return std::string(); }},
                      BadWave{"Text", [] { return std::string("<xml>not a sound</xml>"); }},
                      BadWave{"HeaderOnly", [] { return sound_test::MakeWave(8000, 1, 0.1).substr(0, 12); }},
                      // The format chunk claims more bytes than the file holds.
                      BadWave{"CutFormat", [] { return sound_test::MakeWave(8000, 1, 0.5).substr(0, 30); }},
                      // Not one whole frame of sound is there.
                      BadWave{"NoFrame", [] { return sound_test::MakeWave(8000, 2, 0.5).substr(0, 47); }},
                      BadWave{"OggNotWave", [] { return sound_test::MakeOgg(8000, 1, 0.1); }}),
    [](const ::testing::TestParamInfo<BadWave>& info) { return info.param.name; });

// A data chunk that claims more bytes than the file holds: the whole frames
// that are there are played.
struct CutWave {
    const char* name;
    std::string bytes;
    int size; // bytes of sound uploaded
};

// Here a damaged file still loads and logs nothing, unlike the files of BadWaveTest, because at
// least one whole frame is present.
class CutWaveTest : public BufferTest, public ::testing::WithParamInterface<CutWave> {};

TEST_P(CutWaveTest, PlaysTheFramesThatAreThere)
{
    const std::string path = Write("cut.wav", GetParam().bytes);
    RefPtr<sound::Buffer> buffer = sound::Buffer::Load(Describe(path));
    ASSERT_NE(buffer, nullptr);
    EXPECT_EQ(BufferValue(buffer.Get(), AL_SIZE), GetParam().size);
    EXPECT_EQ(BufferValue(buffer.Get(), AL_FREQUENCY), 8000);
    buffer.Reset();
    EXPECT_EQ(m_log.Text(), "");
}

// Overwrites the size field of the data chunk, at offset 40 of the 44-byte header, lowest byte
// first: 0x7fffffff becomes FF FF FF 7F. The sound itself is left as it is.
std::string WithDataSize(std::string wave, uint32_t size)
{
    for (int i = 0; i < 4; ++i)
        wave[40 + i] = static_cast<char>(size >> (8 * i));
    return wave;
}

// Sizes are what follows the 44-byte header, rounded down to whole frames: 100 - 44 = 56, and 57
// gives 56 too. In stereo, 9 frames of 4 bytes and 3 spare ones give 36. The last two hold 80
// frames, 160 bytes, while claiming the largest signed size and one that would be -1 if read as
// signed.
INSTANTIATE_TEST_SUITE_P(
    Files, CutWaveTest,
    ::testing::Values(CutWave{"Truncated", sound_test::MakeWave(8000, 1, 0.5).substr(0, 100), 56},
                      CutWave{"HalfFrame", sound_test::MakeWave(8000, 1, 0.5).substr(0, 101), 56},
                      CutWave{"StereoHalfFrame", sound_test::MakeWave(8000, 2, 0.5).substr(0, 44 + 4 * 9 + 3), 36},
                      CutWave{"HugeChunk", WithDataSize(sound_test::MakeWave(8000, 1, 0.01), 0x7fffffff), 160},
                      CutWave{"AllOnes", WithDataSize(sound_test::MakeWave(8000, 1, 0.01), 0xffffffff), 160}),
    [](const ::testing::TestParamInfo<CutWave>& info) { return info.param.name; });

TEST_F(BufferTest, RatesOpenAlCannotPlayAreRefused)
{
    // OpenAL takes the rate as a signed 32-bit number, so anything above 2147483647 would arrive
    // as negative; 3000000000 is such a value. Zero is refused as well.
    for (const uint32_t rate : {0u, 0x80000000u, 0xffffffffu, 3000000000u}) {
        std::string wave = sound_test::MakeWave(8000, 1, 0.1);
        // The sample rate sits at offset 24 of the header, lowest byte first.
        for (int i = 0; i < 4; ++i)
            wave[24 + i] = static_cast<char>(rate >> (8 * i));
        const std::string path = Write("rate.wav", wave);
        EXPECT_EQ(sound::Buffer::Load(Describe(path)), nullptr) << rate;
        EXPECT_EQ(m_log.Count("sound::Buffer::Load : Sample rate " + std::to_string(rate) + " is not playable: '" +
                              path + "'"),
                  1)
            << rate;
        EXPECT_EQ(sound::BufferRegistry::Get().Get(path.c_str()), nullptr);
    }
    // A refused rate must not leave an error pending in OpenAL, where a later check would find it.
    EXPECT_EQ(alGetError(), AL_NO_ERROR);
}

TEST_F(BufferTest, SourceKeepsItsBufferAliveAfterTheLastDefinitionLetsGo)
{
    const std::string first = Write("a.wav", sound_test::MakeWave(8000, 1, 0.1));
    const std::string second = Write("b.wav", sound_test::MakeWave(16000, 1, 0.1));
    std::unique_ptr<sound::BufferSource> source = sound::BufferSource::Create();
    ASSERT_NE(source, nullptr);
    // Its pitch and looping differ from those of the second buffer, so the checks below show whose
    // values the source has taken over.
    RefPtr<sound::Buffer> a = sound::Buffer::Load(Describe(first, 0.5f, 0.0f, true));
    RefPtr<sound::Buffer> b = sound::Buffer::Load(Describe(second));
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    const unsigned aId = a->GetId();
    // Watched after the test lets go of it: the source holds it.
    sound::Buffer* const held = a.Get();

    source->SetBuffer(held);
    a.Reset();
    // The count was 2 with the test's own hold; the one left is the source's.
    EXPECT_EQ(held->Count(), 1);
    EXPECT_TRUE(alIsBuffer(aId));
    EXPECT_EQ(SourceValue(source.get(), AL_BUFFER), static_cast<ALint>(aId));
    EXPECT_EQ(SourceValue(source.get(), AL_LOOPING), 1);
    float pitch = 0.0f;
    alGetSourcef(source->GetId(), AL_PITCH, &pitch);
    EXPECT_FLOAT_EQ(pitch, 0.5f);

    // The same buffer again keeps it, and the source as it was.
    source->SetBuffer(held);
    EXPECT_EQ(held->Count(), 1);
    EXPECT_EQ(SourceValue(source.get(), AL_BUFFER), static_cast<ALint>(aId));

    // Null leaves the binding alone.
    source->SetBuffer(nullptr);
    EXPECT_EQ(source->GetBuffer(), held);

    // Binding another buffer, even while playing, lets the first go.
    source->Play();
    // OpenAL refuses to change the buffer of a playing source and to delete a buffer still
    // attached to one. So the source has to stop and switch before the old buffer is released;
    // held must not be used after this.
    source->SetBuffer(b.Get());
    EXPECT_FALSE(alIsBuffer(aId));
    EXPECT_EQ(SourceValue(source.get(), AL_BUFFER), static_cast<ALint>(b->GetId()));
    EXPECT_EQ(SourceValue(source.get(), AL_LOOPING), 0);
    // One count is the test's and one the source's; destroying the source below has to give its
    // own back.
    EXPECT_EQ(b->Count(), 2);
    EXPECT_EQ(alGetError(), AL_NO_ERROR);

    source.reset();
    EXPECT_EQ(b->Count(), 1);
}

TEST_F(BufferTest, BufferOfAClosedDeviceDeletesNothingInTheNextOne)
{
    const std::string path = Write("a.wav", sound_test::MakeWave(8000, 1, 0.1));
    RefPtr<sound::Buffer> old = sound::Buffer::Load(Describe(path));
    ASSERT_NE(old, nullptr);
    SoundDevice::Get().Close();
    ASSERT_TRUE(SoundDevice::Get().Open());
    // Loaded while old is still held. A new device can hand out the same id numbers again, so old
    // may carry the number that now belongs to this sound.
    RefPtr<sound::Buffer> fresh = sound::Buffer::Load(Describe(path));
    ASSERT_NE(fresh, nullptr);
    // Letting go of old must not pass its number to OpenAL for deletion, or the fresh sound could
    // disappear.
    old.Reset();
    EXPECT_TRUE(alIsBuffer(fresh->GetId()));
    EXPECT_EQ(BufferValue(fresh.Get(), AL_FREQUENCY), 8000);
}

} // namespace
