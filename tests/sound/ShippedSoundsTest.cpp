#include "SoundTestSupport.h"

#include "core/RefCounted.h"
#include "sound/Buffer.h"
#include "sound/StreamSource.h"

#include <memory>

using sound_test::SoundTest;

namespace {

class ShippedSoundsTest : public SoundTest, public ::testing::WithParamInterface<const char*> {
protected:
    static std::string Path(const char* name) { return std::string(VORLIX_GENERATED_DATA) + "/" + name; }
};

TEST_P(ShippedSoundsTest, EffectLoadsWithoutALogLine)
{
    sound::BufferDescription description;
    description.file = Path(GetParam()).c_str();
    sound::Buffer* buffer = sound::Buffer::Load(description);
    ASSERT_NE(buffer, nullptr);
    buffer->Acquire();
    ALint size = 0;
    alGetBufferi(buffer->GetId(), AL_SIZE, &size);
    EXPECT_GT(size, 1000);
    buffer->Release();
    EXPECT_EQ(m_log.Text(), "");
}

INSTANTIATE_TEST_SUITE_P(Effects, ShippedSoundsTest,
                         ::testing::Values("data/sound/bounce.wav", "data/sound/hit.wav", "data/sound/pickup.wav",
                                           "data/sound/jingles/levelcomplete.wav",
                                           "data/sound/jingles/gameover.wav", "data/sound/pad/gravityloop.wav",
                                           "data/sound/pad/flameloop.wav"));

TEST_F(SoundTest, ShippedMenuMusicStreamsInStereo)
{
    const std::string path = std::string(VORLIX_GENERATED_DATA) + "/data/sound/music/omd06_16_22.ogg";
    std::unique_ptr<sound::StreamSource> music(sound::StreamSource::Create(path.c_str()));
    ASSERT_NE(music, nullptr);
    EXPECT_EQ(music->GetFormat(), AL_FORMAT_STEREO16);
    EXPECT_EQ(music->GetRate(), 22050);
    music->SetLooping(true);
    music->Play();
    EXPECT_FALSE(music->IsStopped());
    EXPECT_EQ(m_log.Text(), "");
}

} // namespace
