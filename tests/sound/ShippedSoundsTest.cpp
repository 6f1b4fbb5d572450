/*
 * Checks the sound files in the generated data folder, both as the engine loads them and as raw
 * samples decoded here. One group of tests goes through sound::Buffer and sound::StreamSource and
 * expects an empty log, which needs the device that SoundTest sets up. The other group derives
 * from plain TestWithParam, reads the samples with DecodeWave or DecodeOgg into one list per
 * channel, and measures loudness, steps and the loop seam. The lists kEffects and kTracks feed
 * both groups, so a file added there is picked up by the loading tests and the shape tests alike.
 */
#include "SoundTestSupport.h"

#include "core/RefCounted.h"
#include "sound/Buffer.h"
#include "sound/StreamSource.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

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
    const RefPtr<sound::Buffer> buffer = sound::Buffer::Load(description);
    ASSERT_NE(buffer, nullptr);
    ALint size = 0;
    alGetBufferi(buffer->GetId(), AL_SIZE, &size);
    // AL_SIZE is in bytes, so this asks for more than 500 samples of 16-bit mono. A file with a
    // valid header but next to no data fails here.
    EXPECT_GT(size, 1000);
    EXPECT_EQ(m_log.Text(), "");
}

// Every effect sound the build synthesises.
const char* const kEffects[] = {
    "data/sound/ball/pad.wav",           "data/sound/ball/wall.wav",           "data/sound/ball/lost.wav",
    "data/sound/ball/new.wav",           "data/sound/ball/fire.wav",           "data/sound/ball/acid.wav",
    "data/sound/ball/heavy.wav",         "data/sound/bricks/plain_hit.wav",    "data/sound/bricks/tough_hit.wav",
    "data/sound/bricks/steel_hit.wav",   "data/sound/bricks/glass_hit.wav",    "data/sound/bricks/orb_hit.wav",
    "data/sound/bricks/bomb_hit.wav",    "data/sound/bricks/cube_hit.wav",     "data/sound/bricks/wedge_hit.wav",
    "data/sound/bricks/plain_break.wav", "data/sound/bricks/tough_break.wav",  "data/sound/bricks/steel_break.wav",
    "data/sound/bricks/glass_break.wav", "data/sound/bricks/orb_break.wav",    "data/sound/bricks/bomb_break.wav",
    "data/sound/bricks/cube_break.wav",  "data/sound/bricks/wedge_break.wav",  "data/sound/explosion.wav",
    "data/sound/weapons/gun.wav",        "data/sound/weapons/missile.wav",     "data/sound/items/good.wav",
    "data/sound/items/bad.wav",          "data/sound/items/points.wav",        "data/sound/items/weapon.wav",
    "data/sound/items/extralife.wav",    "data/sound/jingles/levelcomplete.wav", "data/sound/jingles/gameover.wav",
    "data/sound/menu/focus.wav",         "data/sound/menu/click.wav"};

// The music: the menu's own track and the level tracks.
const char* const kTracks[] = {"data/sound/music/omd06_16_22.ogg", "data/sound/music/drift.ogg",
                               "data/sound/music/drive.ogg", "data/sound/music/tension.ogg"};

// These two loops are named only here and not in kEffects, so they are loaded but do not go
// through the shape test, which takes its files from kEffects and kTracks.
INSTANTIATE_TEST_SUITE_P(Effects, ShippedSoundsTest,
                         ::testing::Values("data/sound/pad/gravityloop.wav", "data/sound/pad/flameloop.wav"));
INSTANTIATE_TEST_SUITE_P(Shots, ShippedSoundsTest, ::testing::ValuesIn(kEffects));

// The samples of each channel of a shipped sound, as 16-bit values.
using Channels = std::vector<std::vector<int>>;

// Walks the chunks of a RIFF file from byte 12, past the "RIFF" tag, the size and the "WAVE" tag.
// The samples are taken as 16-bit without looking at the format's bit depth. Without a data chunk
// that follows a format chunk the result is empty, which the caller's ASSERT_FALSE catches.
Channels DecodeWave(const std::string& bytes)
{
    Channels channels;
    int count = 0;
    for (size_t at = 12; at + 8 <= bytes.size();) {
        uint32_t length = 0;
        std::memcpy(&length, bytes.data() + at + 4, 4);
        const std::string id = bytes.substr(at, 4);
        // The channel count sits two bytes into the chunk's body, after the format tag: 8 bytes of
        // chunk header plus 2 gives offset 10. Its low byte is enough for the mono and stereo
        // files read here.
        if (id == "fmt ")
            count = static_cast<unsigned char>(bytes[at + 10]);
        if (id == "data" && count > 0) {
            channels.assign(size_t(count), {});
            // Bounded by the declared length and by the bytes really present, so a cut-off file
            // yields fewer samples and no read past the end. In stereo, i = 0, 2, 4 lands in
            // channels 0, 1, 0.
            for (size_t i = 0; i + 2 <= length && at + 8 + i + 2 <= bytes.size(); i += 2) {
                int16_t v;
                std::memcpy(&v, bytes.data() + at + 8 + i, 2);
                channels[(i / 2) % size_t(count)].push_back(v);
            }
            break;
        }
        // RIFF pads chunks to an even length without counting the pad byte: a body of 5 bytes
        // moves on by 8 + 5 + 1 = 14.
        at += 8 + length + (length & 1);
    }
    return channels;
}

// Decodes a whole track into memory. A file that does not open gives an empty result, and nothing
// has to be cleared then, because ov_clear is only due after a successful open.
Channels DecodeOgg(const std::string& path)
{
    Channels channels;
    OggVorbis_File file;
    if (ov_fopen(path.c_str(), &file) < 0)
        return channels;
    const int count = ov_info(&file, -1)->channels;
    channels.assign(size_t(count), {});
    std::vector<int16_t> pcm(4096);
    int section = 0;
    // Counts across reads, not within one, so the channel of a sample stays right wherever a read
    // happens to end.
    size_t sample = 0;
    // ov_read takes and returns bytes: 8192 fills the 4096 values of pcm, and read / 2 is the
    // number of samples. The arguments 0, 2, 1 ask for little-endian, 16-bit, signed. Zero is the
    // end and a negative value an error; both end the loop.
    for (long read; (read = ov_read(&file, reinterpret_cast<char*>(pcm.data()), 8192, 0, 2, 1, &section)) > 0;)
        for (long i = 0; i < read / 2; ++i, ++sample)
            channels[sample % size_t(count)].push_back(pcm[size_t(i)]);
    ov_clear(&file);
    return channels;
}

struct ShippedSound {
    const char* file;
    bool loops;
};

class ShippedSoundShapeTest : public ::testing::TestWithParam<ShippedSound> {};

// Each sound is heard, starts and ends at silence, and never jumps from one
// sample to the next (a jump is a click); the music's end also meets its
// beginning. Steps above a quarter of full scale are no sound's own motion.
TEST_P(ShippedSoundShapeTest, IsHeardAndHasNoClick)
{
    const std::string path = std::string(VORLIX_GENERATED_DATA) + "/" + GetParam().file;
    const bool ogg = path.size() > 4 && path.compare(path.size() - 4, 4, ".ogg") == 0;
    const Channels channels = ogg ? DecodeOgg(path) : DecodeWave(testing_support::ReadWholeFile(path));
    ASSERT_FALSE(channels.empty()) << path;
    // A quarter of full scale is 8192. The silence limits below come to 655 for Ogg and 327 for
    // wave.
    const int kMaxStep = 32768 / 4;
    // Lossy coding leaves a trace of noise where the input was silent.
    const int kSilence = ogg ? 32768 / 50 : 32768 / 100;
    for (size_t c = 0; c < channels.size(); ++c) {
        const std::vector<int>& s = channels[c];
        // Must stay an ASSERT: front() and back() below are undefined on an empty channel.
        ASSERT_GT(s.size(), 1000u);
        int peak = 0, step = 0;
        size_t at = 0;
        for (size_t i = 0; i < s.size(); ++i) {
            peak = std::max(peak, std::abs(s[i]));
            // Strictly greater, so the reported position is the first place where the largest step
            // occurs.
            if (i > 0 && std::abs(s[i] - s[i - 1]) > step) {
                step = std::abs(s[i] - s[i - 1]);
                at = i;
            }
        }
        EXPECT_GT(peak, 32768 / 5) << "channel " << c;
        EXPECT_LE(step, kMaxStep) << "channel " << c << " at sample " << at;
        EXPECT_LE(std::abs(s.front()), kSilence) << "channel " << c;
        EXPECT_LE(std::abs(s.back()), kSilence) << "channel " << c;
        if (GetParam().loops) {
            EXPECT_LE(std::abs(s.front() - s.back()), kMaxStep) << "channel " << c;
        }
    }
}

std::vector<ShippedSound> AllShapes()
{
    std::vector<ShippedSound> sounds;
    for (const char* file : kEffects)
        sounds.push_back({file, false});
    for (const char* file : kTracks)
        sounds.push_back({file, true});
    return sounds;
}

// Test names may hold only letters, digits and underscores, and must differ within the suite.
// "data/sound/ball/pad.wav" loses its prefix and extension and becomes "ball_pad"; keeping the
// folder tells apart files of the same name.
std::string ShapeName(const ::testing::TestParamInfo<ShippedSound>& info)
{
    std::string name = info.param.file;
    name = name.substr(std::string("data/sound/").size());
    name = name.substr(0, name.find('.'));
    std::replace(name.begin(), name.end(), '/', '_');
    return name;
}

INSTANTIATE_TEST_SUITE_P(Sounds, ShippedSoundShapeTest, ::testing::ValuesIn(AllShapes()), ShapeName);

class ShippedTrackTest : public ::testing::TestWithParam<const char*> {};

// Played round, a track goes on from its last sample into its first with no
// step: across a window of the seam no sample jumps further than it does
// anywhere inside the track, and the seam is no louder than the track.
TEST_P(ShippedTrackTest, LoopsWithoutAStepAtItsSeam)
{
    const Channels channels = DecodeOgg(std::string(VORLIX_GENERATED_DATA) + "/" + GetParam());
    ASSERT_EQ(channels.size(), 2u);
    const size_t window = 1024;
    for (size_t c = 0; c < channels.size(); ++c) {
        const std::vector<int>& s = channels[c];
        // 22050 * 8 is 176400 samples per channel. The length also makes the two windows of 1024
        // samples below valid to cut.
        ASSERT_GT(s.size(), 22050u * 8) << "a loop of at least eight seconds";
        int inside = 0;
        for (size_t i = 1; i < s.size(); ++i)
            inside = std::max(inside, std::abs(s[i] - s[i - 1]));
        // The last 1024 samples followed by the first 1024, as a player hears them when the track
        // wraps. The join lies between indexes 1023 and 1024. The other steps of this window were
        // already measured in the loop above, so only the join can push across beyond inside.
        std::vector<int> seam(s.end() - long(window), s.end());
        seam.insert(seam.end(), s.begin(), s.begin() + long(window));
        int across = 0, loudest = 0;
        for (size_t i = 1; i < seam.size(); ++i) {
            across = std::max(across, std::abs(seam[i] - seam[i - 1]));
            loudest = std::max(loudest, std::abs(seam[i]));
        }
        EXPECT_LE(std::abs(s.back() - s.front()), 32768 / 50) << "channel " << c;
        EXPECT_LE(across, inside) << "channel " << c;
        // Eight tenths of full scale, 26214.
        EXPECT_LT(loudest, 32768 * 8 / 10) << "channel " << c;
    }
}

INSTANTIATE_TEST_SUITE_P(Music, ShippedTrackTest, ::testing::ValuesIn(kTracks),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             // "data/sound/music/drift.ogg" becomes "drift".
                             std::string name = info.param;
                             name = name.substr(name.rfind('/') + 1);
                             return name.substr(0, name.find('.'));
                         });

TEST_F(SoundTest, EveryShippedTrackStreamsInStereo)
{
    for (const char* track : kTracks) {
        SCOPED_TRACE(track);
        const std::string path = std::string(VORLIX_GENERATED_DATA) + "/" + track;
        // The stream is owned by this pass of the loop, so its source is given up before the next
        // track opens.
        std::unique_ptr<sound::StreamSource> music(sound::StreamSource::Create(path.c_str()));
        ASSERT_NE(music, nullptr);
        EXPECT_EQ(music->GetFormat(), AL_FORMAT_STEREO16);
        EXPECT_EQ(music->GetRate(), 22050);
        music->SetLooping(true);
        music->Play();
        EXPECT_FALSE(music->IsStopped());
    }
    EXPECT_EQ(m_log.Text(), "");
}

} // namespace
