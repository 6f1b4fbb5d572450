/*
 * Holds the verdict of the Vorbis header check against what libvorbisfile does with the same
 * bytes. Streams are encoded on the spot, read from data files, or made by Repacked, which alters
 * one packet and lets libogg build the pages again. Check hands the bytes to VorbisHeaderCheck,
 * while DecodeAll plays them through the real decoder inside a child process, because some of them
 * end the process that decodes them. The last test follows a refusal through StreamSource::Create
 * to the log.
 */
#include "SoundTestSupport.h"

#include "sound/StreamSource.h"
#include "sound/VorbisHeaderCheck.h"

#include <ogg/ogg.h>
#include <vorbis/vorbisfile.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>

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
    // The whole file goes into one buffer, so the page loop never has to stop for more input.
    char* buffer = ogg_sync_buffer(&sync, long(ogg.size()));
    std::copy(ogg.begin(), ogg.end(), buffer);
    ogg_sync_wrote(&sync, long(ogg.size()));
    ogg_stream_state stream;
    bool started = false;
    std::string found;
    ogg_page page;
    // Packets count from 0: identification, comment and setup header, then audio, so n = 2 gives
    // the setup header. The result is empty when the pages run out first.
    for (int seen = 0; found.empty() && ogg_sync_pageout(&sync, &page) == 1;) {
        // The serial number is known only once a page has been read. Pages with another serial are
        // refused by ogg_stream_pagein, which keeps later links of a chained file out.
        if (!started) {
            ogg_stream_init(&stream, ogg_page_serialno(&page));
            started = true;
        }
        ogg_stream_pagein(&stream, &page);
        ogg_packet packet;
        // A page may complete several packets or none, so this takes whatever is whole before the
        // next page is read.
        while (found.empty() && ogg_stream_packetout(&stream, &packet) == 1)
            if (seen++ == n)
                found.assign(reinterpret_cast<const char*>(packet.packet), size_t(packet.bytes));
    }
    // Without a page the stream state was never initialised and must not be cleared.
    if (started)
        ogg_stream_clear(&stream);
    ogg_sync_clear(&sync);
    return found;
}

// The first stream again, paged anew by libogg, with packet n changed.
std::string Repacked(const std::string& ogg, int n, const std::function<void(std::string&)>& change)
{
    ogg_sync_state sync;
    ogg_sync_init(&sync);
    char* buffer = ogg_sync_buffer(&sync, long(ogg.size()));
    std::copy(ogg.begin(), ogg.end(), buffer);
    ogg_sync_wrote(&sync, long(ogg.size()));
    ogg_stream_state in, out;
    bool started = false;
    std::string result;
    auto append = [&result](const ogg_page& page) {
        result.append(reinterpret_cast<const char*>(page.header), size_t(page.header_len));
        result.append(reinterpret_cast<const char*>(page.body), size_t(page.body_len));
    };
    ogg_page page;
    int seen = 0;
    while (ogg_sync_pageout(&sync, &page) == 1) {
        if (!started) {
            ogg_stream_init(&in, ogg_page_serialno(&page));
            ogg_stream_init(&out, ogg_page_serialno(&page));
            started = true;
        }
        // The page's data is copied into the stream here, so the same variable can carry output
        // pages further down.
        ogg_stream_pagein(&in, &page);
        ogg_packet packet;
        while (ogg_stream_packetout(&in, &packet) == 1) {
            // The packet points into libogg's own memory. The change works on a copy and may also
            // alter its length.
            std::string bytes(reinterpret_cast<const char*>(packet.packet), size_t(packet.bytes));
            if (seen == n)
                change(bytes);
            // Only the data and the length are replaced; the granule position and the
            // end-of-stream flag go over from the source packet.
            packet.packet = reinterpret_cast<unsigned char*>(bytes.data());
            packet.bytes = long(bytes.size());
            // Packets are paged again rather than patched in the file because each Ogg page
            // carries a checksum, and a page that fails it is skipped. The bytes are copied here,
            // so the local string may go away afterwards.
            ogg_stream_packetin(&out, &packet);
            // Headers on pages of their own, as an encoder writes them.
            while (seen <= 2 ? ogg_stream_flush(&out, &page) : ogg_stream_pageout(&out, &page))
                append(page);
            ++seen;
        }
    }
    if (started) {
        // Writes out packets still waiting for a page to fill.
        while (ogg_stream_flush(&out, &page))
            append(page);
        ogg_stream_clear(&in);
        ogg_stream_clear(&out);
    }
    ogg_sync_clear(&sync);
    return result;
}

// Decodes a whole stream held in memory with libvorbisfile.
void DecodeAll(const std::string& ogg)
{
    struct Cursor {
        const std::string* bytes;
        size_t at;
    } cursor{&ogg, 0};
    ov_callbacks callbacks = {
        [](void* to, size_t size, size_t count, void* source) -> size_t {
            auto* c = static_cast<Cursor*>(source);
            // Never reads past the end: the last call gets what is left, and the one after it gets
            // 0, which means end of file.
            const size_t n = std::min(size * count, c->bytes->size() - c->at);
            std::copy_n(c->bytes->data() + c->at, n, static_cast<char*>(to));
            c->at += n;
            return n / size;
        },
        nullptr, nullptr, nullptr};
    OggVorbis_File file;
    // A failed open has already released what it allocated, so there is nothing to clear.
    if (ov_open_callbacks(&cursor, &file, nullptr, 0, callbacks) < 0)
        return;
    char pcm[4096];
    int section = 0;
    // Only 0 means the end. Negative results report a gap or a bad section, and decoding goes on
    // past them.
    while (ov_read(&file, pcm, sizeof pcm, 0, 2, 1, &section) != 0) {
    }
    ov_clear(&file);
}

// The stream ended the process that decoded it (killed by a signal, or
// stopped by a sanitizer's report).
bool EndedAbnormally(int status)
{
    return WIFSIGNALED(status) || (WIFEXITED(status) && WEXITSTATUS(status) != 0);
}

VorbisHeaderCheck::Result Check(const std::string& bytes, std::string& fault)
{
    return VorbisHeaderCheck::Check(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), fault);
}

struct FileRow {
    const char* name;
    // A function rather than a string, so a stream is encoded or read only when its own test runs.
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
    // The fault text is compared only for an undecodable stream; the other rows leave it
    // unchecked.
    if (GetParam().result == VorbisHeaderCheck::kUndecodable) {
        EXPECT_EQ(fault, GetParam().fault);
    }
}

// Six channels count as decodable here, since the limit to mono and stereo belongs to
// StreamSource. The 60 bytes of CutHeader hold the first page, 27 + 1 + 30 = 58 bytes, and two
// bytes of the next, so the setup header is never reached.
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
    // Makes sure there is enough to cut, and that the byte changed further down exists.
    ASSERT_GT(setup.size(), 100u);
    auto check = [](const std::string& packet, int channels, std::string& fault) {
        return VorbisHeaderCheck::IsDecodableSetup(reinterpret_cast<const unsigned char*>(packet.data()),
                                                   packet.size(), channels, fault);
    };
    std::string fault;
    // The untouched header must pass first, or the refusals below would say nothing about the
    // damage.
    EXPECT_TRUE(check(setup, 2, fault)) << fault;
    // Every cut, wherever it falls, is found before a field is read past the end.
    for (size_t length = 0; length < setup.size(); length += 7) {
        // Tries lengths 0, 7, 14 and so on, stopping short of the full length, which is the one
        // that passes.
        EXPECT_FALSE(check(setup.substr(0, length), 2, fault)) << length;
        EXPECT_FALSE(fault.empty());
    }
    std::string comment = Packet(ogg, 1);
    // The comment header carries the same "vorbis" mark but another packet type, so the type byte
    // has to be looked at too.
    EXPECT_FALSE(check(comment, 2, fault));
    EXPECT_EQ(fault, "no setup header");
    EXPECT_FALSE(check(setup, 0, fault));
    std::string noSync = setup;
    // One type byte, six for "vorbis" and one for the codebook count come first, so offset 8 is
    // where the first codebook starts.
    noSync[8] ^= 0x01; // the first codebook's sync pattern
    EXPECT_FALSE(check(noSync, 2, fault));
    EXPECT_EQ(fault, "codebook without its sync pattern");
}

struct FatalRow {
    const char* name;
    std::function<std::string()> bytes;
    const char* fault;
};

class FatalStreamTest : public ::testing::TestWithParam<FatalRow> {};

// Streams that end the decoding process are the ones the check refuses.
TEST_P(FatalStreamTest, IsRefusedAndWouldEndTheDecoder)
{
    const std::string bytes = GetParam().bytes();
    std::string fault;
    EXPECT_EQ(Check(bytes, fault), VorbisHeaderCheck::kUndecodable);
    EXPECT_EQ(fault, GetParam().fault);
    // In this style the child starts the test program afresh instead of continuing from a fork, so
    // threads left by other tests cannot disturb it. The stream is therefore built again in the
    // child.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // A decoder that survives reaches _Exit(0), which EndedAbnormally rejects, so the test fails
    // if the stream turns out to be harmless. The empty pattern accepts whatever is printed on the
    // way down.
    EXPECT_EXIT(
        {
            DecodeAll(bytes);
            std::_Exit(0);
        },
        EndedAbnormally, "");
}

INSTANTIATE_TEST_SUITE_P(
    Streams, FatalStreamTest,
    ::testing::Values(
        FatalRow{"BookWithoutDimensions", BookWithoutDimensions, "codebook of no dimensions"},
        // One codeword length of the first codebook a step longer: the
        // lengths no longer make a complete code.
        FatalRow{"IncompleteCode",
                 [] {
                     // Packet 2 is the setup header. Eight bytes precede the first codebook, and
                     // its sync pattern, dimensions and entry count take 3 + 2 + 3 more, so byte
                     // 16 opens with two flag bits and 0x04 is the lowest bit of the first
                     // codeword length.
                     return Repacked(sound_test::MakeOgg(22050, 2, 0.5), 2,
                                     [](std::string& setup) { setup[16] ^= 0x04; });
                 },
                 "codebook lengths are no complete code"}),
    [](const ::testing::TestParamInfo<FatalRow>& info) { return info.param.name; });

// The same stream paged anew, unchanged, passes and decodes to its end.
TEST(VorbisRepackTest, AStreamPagedAnewStillDecodes)
{
    // The control for IncompleteCode: with a change that does nothing, the result shows that
    // repaging alone neither upsets the check nor the decoder.
    const std::string again = Repacked(sound_test::MakeOgg(22050, 2, 0.5), 2, [](std::string&) {});
    std::string fault;
    EXPECT_EQ(Check(again, fault), VorbisHeaderCheck::kDecodable);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            DecodeAll(again);
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(SoundTest, StreamTheDecoderWouldDivideByZeroOnIsRefusedAtOpen)
{
    const std::string path = Write("bad.ogg", BookWithoutDimensions());
    // The refusal has to come before any decoding, which here would take place in the test process
    // itself.
    EXPECT_EQ(sound::StreamSource::Create(path.c_str()), nullptr);
    EXPECT_EQ(m_log.Count("sound::StreamSource::Create : Undecodable Vorbis stream in '" + path +
                          "' (codebook of no dimensions)"),
              1);
    // The same stream before it was damaged plays.
    const std::string good = Write("good.ogg", sound_test::MakeOgg(8000, 1, 0.5));
    // Owned by the test body, so the source is released before TearDown closes the device.
    std::unique_ptr<sound::StreamSource> stream(sound::StreamSource::Create(good.c_str()));
    ASSERT_NE(stream, nullptr);
    stream->Play();
    EXPECT_FALSE(stream->IsStopped());
}

} // namespace
