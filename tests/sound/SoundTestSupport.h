#pragma once
#include "core/Log.h"
#include "platform/MasterVolume.h"
#include "sound/SoundDevice.h"
#include "support/TempFolder.h"

#include <AL/al.h>
#include <gtest/gtest.h>
#include <vorbis/vorbisenc.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace sound_test {

// The global log pointed at a file of the test's own, read back as lines.
class LogLines {
public:
    LogLines() : m_path(m_folder / "Vorlix.log")
    {
        Log::Create(m_path.c_str());
        Log::Clear();
    }
    // The body runs before the members are destroyed, so the log gets its new path while m_folder
    // still exists.
    ~LogLines() { Log::Create(""); }

    std::string Text() const { return testing_support::ReadWholeFile(m_path); }
    int Count(const std::string& line) const
    {
        const std::string text = Text();
        int n = 0;
        // Only whole lines count: the match must end in CR LF and start the text or follow a line
        // feed. In "ab\r\nb\r\n" a search for "b" matches at 1, after an 'a', and is passed over,
        // then at 4, after a line feed, and counts, giving 1.
        for (size_t at = text.find(line + "\r\n"); at != std::string::npos; at = text.find(line + "\r\n", at + 1))
            if (at == 0 || text[at - 1] == '\n')
                ++n;
        return n;
    }

private:
    // Must stay declared before m_path, which is built from it in the constructor.
    testing_support::TempFolder m_folder;
    std::string m_path;
};

// Low byte first, as RIFF stores numbers: 0x1234 becomes 34 12. Bits above the sixteenth are
// dropped.
inline void Put16(std::string& out, unsigned v)
{
    out += static_cast<char>(v & 0xff);
    out += static_cast<char>((v >> 8) & 0xff);
}
inline void Put32(std::string& out, uint32_t v)
{
    Put16(out, v & 0xffff);
    Put16(out, v >> 16);
}

// A RIFF WAVE file of 16-bit PCM: a sine tone of the given length.
inline std::string MakeWave(int rate, int channels, double seconds, double frequency = 440.0)
{
    const int frames = static_cast<int>(rate * seconds);
    std::string samples;
    for (int i = 0; i < frames; ++i) {
        // The peak of 12000 stays well inside the 16-bit range. Negative values keep their two's
        // complement bits when masked below, so -1 is written as ff ff.
        const int value = static_cast<int>(12000.0 * std::sin(2.0 * M_PI * frequency * i / rate));
        for (int c = 0; c < channels; ++c)
            Put16(samples, static_cast<unsigned>(value) & 0xffff);
    }
    std::string out = "RIFF";
    // The RIFF size leaves out its own 8 leading bytes: 4 for "WAVE", 24 for the format chunk and
    // 8 for the data chunk's head make 36. At 8000 Hz mono, 0.2 s is 1600 frames or 3200 bytes, so
    // 3236 is written.
    Put32(out, static_cast<uint32_t>(36 + samples.size()));
    out += "WAVEfmt ";
    Put32(out, 16);
    Put16(out, 1);
    Put16(out, channels);
    Put32(out, rate);
    Put32(out, rate * channels * 2);
    Put16(out, channels * 2);
    Put16(out, 16);
    out += "data";
    Put32(out, static_cast<uint32_t>(samples.size()));
    return out + samples;
}

// An Ogg Vorbis stream of a tone, encoded with libvorbisenc.
inline std::string MakeOgg(int rate, int channels, double seconds)
{
    std::string out;
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, channels, rate, 0.3f) != 0) {
        vorbis_info_clear(&info);
        // An empty string tells the caller that the encoder refused this rate and channel count.
        return out;
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_block block;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 1);
    ogg_packet header, headerComment, headerCode;
    vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &headerComment);
    ogg_stream_packetin(&stream, &headerCode);
    ogg_page page;
    auto append = [&out](const ogg_page& p) {
        out.append(reinterpret_cast<const char*>(p.header), p.header_len);
        out.append(reinterpret_cast<const char*>(p.body), p.body_len);
    };
    // Flushing forces the three headers out even on part-filled pages, because Vorbis audio has to
    // begin on a fresh page.
    while (ogg_stream_flush(&stream, &page))
        append(page);
    const long frames = static_cast<long>(rate * seconds);
    long done = 0;
    bool end = false;
    while (!end) {
        // 4000 frames go in as 1024, 1024, 1024 and 928; the next chunk is 0 and takes the other
        // branch.
        const long chunk = std::min(1024L, frames - done);
        if (chunk > 0) {
            float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(chunk));
            for (long i = 0; i < chunk; ++i)
                for (int c = 0; c < channels; ++c)
                    buffer[c][i] = 0.3f * static_cast<float>(std::sin(2.0 * M_PI * (330.0 + 110.0 * c) * (done + i) / rate));
            vorbis_analysis_wrote(&dsp, static_cast<int>(chunk));
            done += chunk;
        } else {
            // Writing zero frames declares the end of input. The encoder then marks its last
            // packet, and the page carrying that mark is what ends the outer loop.
            vorbis_analysis_wrote(&dsp, 0);
        }
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
                ogg_stream_packetin(&stream, &packet);
                while (!end && ogg_stream_pageout(&stream, &page)) {
                    append(page);
                    if (ogg_page_eos(&page))
                        end = true;
                }
            }
        }
    }
    // Cleared in the reverse order of setup, since the block refers to the dsp state and that to
    // info.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}

// Waits up to `seconds` of real time for the condition, calling `step`
// between checks.
inline bool WaitFor(const std::function<bool()>& condition, double seconds,
                    const std::function<void()>& step = [] {})
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    // The condition is tested before the deadline, so one that already holds succeeds even with a
    // bound of zero, and one met during the last sleep still counts.
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        step();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// A system mixer whose control the test sets up and reads back.
class FakeMasterVolume : public platform::MasterVolume {
public:
    unsigned devices = 1;
    bool opens = true;
    bool hasControl = true;
    bool reads = true;
    int64_t minimum = 0;
    int64_t maximum = 65535;
    int64_t value = 40000;
    bool open = false;

    unsigned DeviceCount() const override { return devices; }
    // The assignment is intended: it records the state and returns it, so a refused open leaves
    // `open` false.
    bool Open() override { return open = opens; }
    bool FindVolumeControl(std::string& line, std::string& control, int64_t& low, int64_t& high) override
    {
        if (!hasControl)
            return false;
        line = "Master";
        control = "Master Playback Volume";
        low = minimum;
        high = maximum;
        return true;
    }
    bool GetVolume(int64_t& v) override
    {
        if (!reads)
            return false;
        v = value;
        return true;
    }
    // Stores the value without clamping it to minimum and maximum, so a test sees exactly what was
    // asked for.
    bool SetVolume(int64_t v) override
    {
        value = v;
        return true;
    }
    void Close() override { open = false; }
};

// OpenAL Soft's silent output, which still plays sources in real time; set
// here so the tests hold wherever they run.
inline void UseSilentOutput()
{
    // OpenAL Soft reads this variable when it starts up, so it has to be set before the device is
    // opened. The 1 replaces a value already in the environment.
    setenv("ALSOFT_DRIVERS", "null", 1);
}

// A test with the sound device open, a log of its own and a temporary
// folder for the files it writes.
class SoundTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        UseSilentOutput();
        ASSERT_TRUE(SoundDevice::Get().Open());
    }
    // Runs after a failed SetUp too, and a test may have closed the device itself, so Close can
    // meet a device that is not open.
    void TearDown() override { SoundDevice::Get().Close(); }

    std::string Write(const std::string& name, const std::string& bytes)
    {
        const std::string path = m_folder / name;
        testing_support::WriteWholeFile(path, bytes);
        return path;
    }

    testing_support::TempFolder m_folder;
    LogLines m_log;
};

} // namespace sound_test
