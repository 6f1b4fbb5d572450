/*
 * Tests SoundDevice and SoundManager: opening and closing the OpenAL device, the pool of effect
 * sources and the master volume. Sources leave the pool through AcquireSource as unique pointers
 * and return through ReleaseSource, and one that is still playing is held back until it stops. The
 * master volume goes to a FakeMasterVolume, whose public fields let a test choose how the mixer
 * behaves and read what was written to it. Those fields have to be set before Init, which is where
 * the manager opens the mixer.
 */
#include "SoundTestSupport.h"

#include "sound/Buffer.h"
#include "sound/BufferSource.h"
#include "sound/SoundManager.h"

#include <AL/alc.h>

#include <memory>
#include <set>
#include <vector>

using sound_test::SoundTest;

namespace {

using sound_test::FakeMasterVolume;

class SoundManagerTest : public SoundTest {
protected:
    void TearDown() override
    {
        // Comes before the base fixture's own teardown, and while m_mixer is alive, since Destroy
        // writes the old volume back to it. Tests that have destroyed the manager themselves lose
        // nothing, as a second Destroy does nothing.
        SoundManager::Destroy();
        SoundTest::TearDown();
    }
    // Creates the manager on first use, which leaves a test time to set up m_mixer or close the
    // device. Later calls reach the same object, because Create keeps an existing instance.
    SoundManager& Manager()
    {
        SoundManager::Create(&m_mixer);
        return *SoundManager::Get();
    }
    // A source playing a short tone, taken out of the pool.
    std::unique_ptr<sound::BufferSource> PlayTone(double seconds)
    {
        // Needs an initialised manager, as it asks SoundManager::Get() directly. Null means that
        // the wave did not load or that no source was free.
        sound::BufferDescription description;
        description.file = Write("tone.wav", sound_test::MakeWave(22050, 1, seconds));
        const RefPtr<sound::Buffer> buffer = sound::Buffer::Load(description);
        std::unique_ptr<sound::BufferSource> source = SoundManager::Get()->AcquireSource();
        if (!buffer || !source)
            return nullptr;
        source->SetBuffer(buffer.Get());
        source->Play();
        return source;
    }
    float Gain(const sound::BufferSource* source) const
    {
        // Starts at a value that no gain can have, so a failed query does not pass for a real
        // result.
        float gain = -1.0f;
        alGetSourcef(source->GetId(), AL_GAIN, &gain);
        return gain;
    }

    FakeMasterVolume m_mixer;
};

TEST_F(SoundManagerTest, DeviceOpensWithCurrentContextAndClosesIt)
{
    EXPECT_TRUE(SoundDevice::Get().IsReady());
    EXPECT_NE(alcGetCurrentContext(), nullptr);
    ALint model = 0;
    model = alGetInteger(AL_DISTANCE_MODEL);
    // OpenAL starts with the clamped inverse model, so the plain one shows that opening the device
    // has set it.
    EXPECT_EQ(model, AL_INVERSE_DISTANCE);
    SoundDevice::Get().Close();
    EXPECT_FALSE(SoundDevice::Get().IsReady());
    EXPECT_EQ(alcGetCurrentContext(), nullptr);
    // Opening again, and again while open, gives a working device each time.
    EXPECT_TRUE(SoundDevice::Get().Open());
    EXPECT_TRUE(SoundDevice::Get().Open());
    EXPECT_NE(alcGetCurrentContext(), nullptr);
}

TEST_F(SoundManagerTest, CreateKeepsTheFirstInstanceUntilDestroyed)
{
    SoundManager::Create(&m_mixer);
    SoundManager* first = SoundManager::Get();
    FakeMasterVolume other;
    // The second mixer is ignored along with the call; the first instance keeps m_mixer.
    SoundManager::Create(&other);
    EXPECT_EQ(SoundManager::Get(), first);
    SoundManager::Destroy();
    EXPECT_EQ(SoundManager::Get(), nullptr);
    SoundManager::Destroy();
}

TEST_F(SoundManagerTest, PoolHoldsEverySourceOpenAlGivesButFourForTheMusic)
{
    ASSERT_TRUE(Manager().Init(nullptr));
    EXPECT_GT(Manager().GetPoolSize(), 2u);
    // OpenAL has four sources left beyond the pool, for music streams, and
    // no more.
    std::vector<std::unique_ptr<sound::BufferSource>> extra;
    // Asks OpenAL directly, past the pool. Four succeed and the fifth must give null, which shows
    // that the pool took all the rest.
    for (int i = 0; i < 5; ++i)
        extra.emplace_back(sound::BufferSource::Create());
    for (int i = 0; i < 4; ++i)
        EXPECT_NE(extra[size_t(i)], nullptr) << i;
    EXPECT_EQ(extra[4], nullptr);
    // Frees the four sources before the pool itself is counted.
    extra.clear();
    std::vector<std::unique_ptr<sound::BufferSource>> taken;
    std::set<const sound::BufferSource*> distinct;
    const size_t size = Manager().GetPoolSize();
    for (size_t i = 0; i < size; ++i) {
        taken.push_back(Manager().AcquireSource());
        distinct.insert(taken.back().get());
    }
    // Taking as many sources as the pool's size gives that many different ones, with no null among
    // them. One more gives null: the pool does not grow on demand.
    EXPECT_EQ(distinct.size(), size);
    EXPECT_EQ(distinct.count(nullptr), 0u);
    EXPECT_EQ(Manager().AcquireSource(), nullptr);
    for (std::unique_ptr<sound::BufferSource>& source : taken)
        Manager().ReleaseSource(std::move(source));
    // Giving back null, as a caller may after a failed acquire, adds no entry.
    Manager().ReleaseSource(nullptr);
    EXPECT_EQ(Manager().GetPoolSize(), size);
}

TEST_F(SoundManagerTest, SourceGivenBackWhilePlayingIsBusyUntilItsSoundEnds)
{
    ASSERT_TRUE(Manager().Init(nullptr));
    const size_t size = Manager().GetPoolSize();
    std::unique_ptr<sound::BufferSource> tone = PlayTone(0.3);
    ASSERT_NE(tone, nullptr);
    ASSERT_FALSE(tone->IsStopped());
    // The pool keeps it alive from here on.
    const sound::BufferSource* const playing = tone.get();
    Manager().ReleaseSource(std::move(tone));

    std::vector<std::unique_ptr<sound::BufferSource>> others;
    // Starts at 1 because one of the pool's sources is the playing tone. The others are all free,
    // and then the pool answers null although it still holds one.
    for (size_t i = 1; i < size; ++i) {
        others.push_back(Manager().AcquireSource());
        ASSERT_NE(others.back(), nullptr);
        EXPECT_NE(others.back().get(), playing);
    }
    EXPECT_EQ(Manager().AcquireSource(), nullptr);
    for (std::unique_ptr<sound::BufferSource>& source : others)
        Manager().ReleaseSource(std::move(source));

    // Reading through the plain pointer is valid because the pool owns the source by now.
    ASSERT_TRUE(sound_test::WaitFor([&] { return playing->IsStopped(); }, 5.0));
    std::vector<std::unique_ptr<sound::BufferSource>> all;
    std::set<const sound::BufferSource*> seen;
    for (size_t i = 0; i < size; ++i) {
        all.push_back(Manager().AcquireSource());
        seen.insert(all.back().get());
    }
    // Once stopped, the tone's source is handed out like the rest, so taking the full size has to
    // turn it up.
    EXPECT_EQ(seen.count(playing), 1u);
    for (std::unique_ptr<sound::BufferSource>& source : all)
        Manager().ReleaseSource(std::move(source));
}

TEST_F(SoundManagerTest, EffectsGainReachesPooledSourcesOnly)
{
    ASSERT_TRUE(Manager().Init(nullptr));
    std::unique_ptr<sound::BufferSource> tone = PlayTone(1.0);
    ASSERT_NE(tone, nullptr);
    Manager().SetGain(0.3f);
    EXPECT_FLOAT_EQ(Manager().GetGain(), 0.3f);
    const sound::BufferSource* const out = tone.get();
    Manager().ReleaseSource(std::move(tone));
    // The source was out of the pool when the gain changed, and giving it back while it sounds
    // does not alter it: a sound already playing keeps its loudness.
    EXPECT_FLOAT_EQ(Gain(out), 1.0f);
    std::unique_ptr<sound::BufferSource> pooled = Manager().AcquireSource();
    ASSERT_NE(pooled, nullptr);
    // The tone lasts a second, so its source is still busy and a different one is handed out,
    // already at the new gain.
    EXPECT_NE(pooled.get(), out);
    EXPECT_FLOAT_EQ(Gain(pooled.get()), 0.3f);
    Manager().ReleaseSource(std::move(pooled));
}

TEST_F(SoundManagerTest, WithoutDeviceTheGameRunsSilently)
{
    SoundDevice::Get().Close();
    EXPECT_FALSE(Manager().Init(nullptr));
    EXPECT_EQ(Manager().GetPoolSize(), 0u);
    EXPECT_EQ(Manager().AcquireSource(), nullptr);
    // The mixer is opened even though Init fails, so the master volume does not depend on the
    // OpenAL device.
    EXPECT_TRUE(m_mixer.open);
}

TEST_F(SoundManagerTest, MixerThatWillNotOpenStillLeavesEffects)
{
    m_mixer.opens = false;
    EXPECT_TRUE(Manager().Init(nullptr));
    EXPECT_GT(Manager().GetPoolSize(), 0u);
    EXPECT_EQ(m_log.Count("SoundManager::Init : Could not open the mixer, the master volume stays as it is"), 1);
    EXPECT_FLOAT_EQ(Manager().GetMasterVolume(), 1.0f);
    Manager().SetMasterVolume(0.2f);
    // 40000 is the value the fake starts with: setting the volume without an open mixer writes
    // nothing, and reading it reports full volume.
    EXPECT_EQ(m_mixer.value, 40000);
}

TEST_F(SoundManagerTest, MasterVolumeMapsOntoTheControlAndIsPutBackAtTheEnd)
{
    ASSERT_TRUE(Manager().Init(nullptr));
    Manager().SetMasterVolume(0.5f);
    // 0.5 * 65535 is 32767.5, cut down to 32767. Reading back divides by the range, so the result
    // is 0.499992 and not the 0.5 that was set.
    EXPECT_EQ(m_mixer.value, 32767);
    EXPECT_EQ(m_log.Count("sound::WindowsAudioMixer::SetMasterVolume 0.500000"), 1);
    EXPECT_FLOAT_EQ(Manager().GetMasterVolume(), 32767.0f / 65535.0f);
    EXPECT_EQ(m_log.Count("sound::WindowsAudioMixer::GetMasterVolume 0.499992  ( 65535, 0 )"), 1);
    SoundManager::Destroy();
    // Destroy restores the value found at Init and closes the mixer.
    EXPECT_EQ(m_mixer.value, 40000);
    EXPECT_FALSE(m_mixer.open);
}

TEST_F(SoundManagerTest, NoMixerDeviceOnlyLogs)
{
    m_mixer.devices = 0;
    ASSERT_TRUE(Manager().Init(nullptr));
    EXPECT_FALSE(m_mixer.open);
    EXPECT_FLOAT_EQ(Manager().GetMasterVolume(), 1.0f);
    Manager().SetMasterVolume(0.25f);
    EXPECT_EQ(m_mixer.value, 40000);
    EXPECT_EQ(m_log.Count("sound::WindowsAudioMixer::SetMasterVolume 0.250000"), 1);
    // With no device the setter still logs its request, while the getter returns 1 without a line.
    EXPECT_EQ(m_log.Text().find("GetMasterVolume"), std::string::npos);
}

TEST_F(SoundManagerTest, UnreadableControlIsNeitherReportedNorRestored)
{
    m_mixer.reads = false;
    ASSERT_TRUE(Manager().Init(nullptr));
    EXPECT_FLOAT_EQ(Manager().GetMasterVolume(), 1.0f);
    // Changed after Init so that a write at the end would show. No starting value could be read,
    // so there is none to put back.
    m_mixer.value = 123;
    SoundManager::Destroy();
    EXPECT_EQ(m_mixer.value, 123);
}

struct VolumeCase {
    const char* name;
    int64_t minimum;
    int64_t maximum;
    float fraction;
    int64_t expected;
};

// SoundManagerTest is already a test fixture, so only the parameter interface is added.
class MasterVolumeRangeTest : public SoundManagerTest, public ::testing::WithParamInterface<VolumeCase> {};

TEST_P(MasterVolumeRangeTest, FractionIsClampedAndMappedWithoutWrapping)
{
    const VolumeCase& c = GetParam();
    m_mixer.minimum = c.minimum;
    m_mixer.maximum = c.maximum;
    // Starts inside the range under test, as the fake's own starting value would lie outside most
    // of them.
    m_mixer.value = c.minimum;
    ASSERT_TRUE(Manager().Init(nullptr));
    Manager().SetMasterVolume(c.fraction);
    // The fraction is clamped to 0..1 and then laid over the range from its minimum: for 10 to 110
    // and 0.25 that is 10 + 0.25 * 100 = 35, and for -100 to 0 and 0.5 it is -50.
    EXPECT_EQ(m_mixer.value, c.expected);
    const float back = Manager().GetMasterVolume();
    // Matters most for the empty range 5 to 5, where dividing by the width would be zero by zero:
    // a NaN fails both comparisons.
    EXPECT_GE(back, 0.0f);
    EXPECT_LE(back, 1.0f);
}

INSTANTIATE_TEST_SUITE_P(Ranges, MasterVolumeRangeTest,
                         ::testing::Values(VolumeCase{"Top", 0, 65535, 1.0f, 65535},
                                           VolumeCase{"Bottom", 0, 65535, 0.0f, 0},
                                           VolumeCase{"AboveOne", 0, 65535, 1.5f, 65535},
                                           VolumeCase{"BelowZero", 0, 65535, -0.5f, 0},
                                           VolumeCase{"NegativeRange", -100, 0, 0.5f, -50},
                                           VolumeCase{"OffsetRange", 10, 110, 0.25f, 35},
                                           VolumeCase{"EmptyRange", 5, 5, 0.5f, 5}),
                         [](const ::testing::TestParamInfo<VolumeCase>& info) { return info.param.name; });

} // namespace
