#include "SoundTestSupport.h"

#include "sound/StreamSource.h"
#include "sound/VorbisHeaderCheck.h"

#include <ogg/ogg.h>

#include <memory>

using sound::VorbisHeaderCheck;
using sound_test::SoundTest;

namespace {

// A stream made by libvorbisenc whose setup header has one codebook more, of
// no dimensions, as the first cascade book of its residue, retyped to 0: the
// decoder divides by the book's dimensions in its first audio packet.
std::string BookWithoutDimensions()
{
    return testing_support::ReadWholeFile(std::string(VORLIX_SOUND_TEST_DATA) + "/residue-book-without-dimensions.ogg");
}

std::string ShippedMusic()
{
    return testing_support::ReadWholeFile(std::string(VORLIX_GENERATED_DATA) + "/data/sound/music/omd06_16_22.ogg");
}

// The n-th packet of the first stream, taken out with libogg.
std::string Packet(const std::string& ogg, int n)
{
    ogg_sync_state sync;
    ogg_sync_init(&sync);
    char* buffer = ogg_sync_buffer(&sync, long(ogg.size()));
    std::copy(ogg.begin(), ogg.end(), buffer);
    ogg_sync_wrote(&sync, long(ogg.size()));
    ogg_stream_state stream;
    bool started = false;
    std::string found;
    ogg_page page;
    for (int seen = 0; found.empty() && ogg_sync_pageout(&sync, &page) == 1;) {
        if (!started) {
            ogg_stream_init(&stream, ogg_page_serialno(&page));
            started = true;
        }
        ogg_stream_pagein(&stream, &page);
        ogg_packet packet;
        while (found.empty() && ogg_stream_packetout(&stream, &packet) == 1)
            if (seen++ == n)
                found.assign(reinterpret_cast<const char*>(packet.packet), size_t(packet.bytes));
    }
    if (started)
        ogg_stream_clear(&stream);
    ogg_sync_clear(&sync);
    return found;
}

VorbisHeaderCheck::Result Check(const std::string& bytes, std::string& fault)
{
    return VorbisHeaderCheck::Check(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), fault);
}

struct FileRow {
    const char* name;
    std::function<std::string()> bytes;
    VorbisHeaderCheck::Result result;
    const char* fault; // for kUndecodable
};

class VorbisFileCheckTest : public ::testing::TestWithParam<FileRow> {};

TEST_P(VorbisFileCheckTest, Result)
{
    const std::string bytes = GetParam().bytes();
    std::string fault;
    EXPECT_EQ(Check(bytes, fault), GetParam().result);
    if (GetParam().result == VorbisHeaderCheck::kUndecodable) {
        EXPECT_EQ(fault, GetParam().fault);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Files, VorbisFileCheckTest,
    ::testing::Values(
        FileRow{"Mono", [] { return sound_test::MakeOgg(8000, 1, 0.5); }, VorbisHeaderCheck::kDecodable, ""},
        FileRow{"Stereo", [] { return sound_test::MakeOgg(44100, 2, 0.5); }, VorbisHeaderCheck::kDecodable, ""},
        FileRow{"Surround", [] { return sound_test::MakeOgg(22050, 6, 0.2); }, VorbisHeaderCheck::kDecodable, ""},
        FileRow{"ShippedMusic", ShippedMusic, VorbisHeaderCheck::kDecodable, ""},
        FileRow{"BookWithoutDimensions", BookWithoutDimensions, VorbisHeaderCheck::kUndecodable,
                "codebook of no dimensions"},
        // The second link of a chained file is played as well.
        FileRow{"ChainedToABadLink", [] { return sound_test::MakeOgg(8000, 1, 0.3) + BookWithoutDimensions(); },
                VorbisHeaderCheck::kUndecodable, "codebook of no dimensions"},
        FileRow{"Wave", [] { return sound_test::MakeWave(8000, 1, 0.2); }, VorbisHeaderCheck::kNotVorbis, ""},
        FileRow{"Empty", [] { return std::string(); }, VorbisHeaderCheck::kNotVorbis, ""},
        FileRow{"CutHeader", [] { return sound_test::MakeOgg(8000, 1, 0.5).substr(0, 60); },
                VorbisHeaderCheck::kNotVorbis, ""}),
    [](const ::testing::TestParamInfo<FileRow>& info) { return info.param.name; });

TEST(VorbisSetupCheckTest, CutOrForeignSetupHeadersAreRefused)
{
    const std::string ogg = sound_test::MakeOgg(22050, 2, 0.3);
    const std::string setup = Packet(ogg, 2);
    ASSERT_GT(setup.size(), 100u);
    auto check = [](const std::string& packet, int channels, std::string& fault) {
        return VorbisHeaderCheck::IsDecodableSetup(reinterpret_cast<const unsigned char*>(packet.data()),
                                                   packet.size(), channels, fault);
    };
    std::string fault;
    EXPECT_TRUE(check(setup, 2, fault)) << fault;
    // Every cut, wherever it falls, is found before a field is read past the end.
    for (size_t length = 0; length < setup.size(); length += 7) {
        EXPECT_FALSE(check(setup.substr(0, length), 2, fault)) << length;
        EXPECT_FALSE(fault.empty());
    }
    std::string comment = Packet(ogg, 1);
    EXPECT_FALSE(check(comment, 2, fault));
    EXPECT_EQ(fault, "no setup header");
    EXPECT_FALSE(check(setup, 0, fault));
    std::string noSync = setup;
    noSync[8] ^= 0x01; // the first codebook's sync pattern
    EXPECT_FALSE(check(noSync, 2, fault));
    EXPECT_EQ(fault, "codebook without its sync pattern");
}

TEST_F(SoundTest, StreamTheDecoderWouldDivideByZeroOnIsRefusedAtOpen)
{
    const std::string path = Write("bad.ogg", BookWithoutDimensions());
    EXPECT_EQ(sound::StreamSource::Create(path.c_str()), nullptr);
    EXPECT_EQ(m_log.Count("sound::StreamSource::Create : Undecodable Vorbis stream in '" + path +
                          "' (codebook of no dimensions)"),
              1);
    // The same stream before it was damaged plays.
    const std::string good = Write("good.ogg", sound_test::MakeOgg(8000, 1, 0.5));
    std::unique_ptr<sound::StreamSource> stream(sound::StreamSource::Create(good.c_str()));
    ASSERT_NE(stream, nullptr);
    stream->Play();
    EXPECT_FALSE(stream->IsStopped());
}

} // namespace
