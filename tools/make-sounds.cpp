// make-sounds <generated root>
// Synthesises the game's effect sounds (RIFF WAVE, 16-bit mono) and its menu
// music loop (Ogg Vorbis) from tones, noise and envelopes. The same bytes
// come out on every run: the noise has its own fixed generator and the
// encoder is fed the same samples with the same stream serial number.
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979323846;

// Fixed noise: the same linear congruential rule every run.
class Noise {
public:
    double Next()
    {
        m_state = m_state * 1664525u + 1013904223u;
        return (static_cast<double>(m_state >> 8) / 8388608.0) - 1.0;
    }

private:
    uint32_t m_state = 12345;
};

using Samples = std::vector<double>;

Samples Render(int rate, double seconds, const std::function<double(double)>& voice)
{
    Samples out(static_cast<size_t>(rate * seconds));
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = voice(static_cast<double>(i) / rate);
    return out;
}

double Decay(double t, double rate)
{
    return std::exp(-t * rate);
}

double Attack(double t, double seconds)
{
    return t < seconds ? t / seconds : 1.0;
}

// Falls to silence over the last `seconds` of a sound `total` seconds long.
double Release(double t, double total, double seconds)
{
    return t > total - seconds ? std::max(0.0, (total - t) / seconds) : 1.0;
}

void Put(std::string& out, uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out += static_cast<char>((value >> (8 * i)) & 0xff);
}

bool WriteFile(const std::filesystem::path& path, const std::string& bytes)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

int16_t ToPcm(double v)
{
    if (v > 1.0)
        v = 1.0;
    if (v < -1.0)
        v = -1.0;
    return static_cast<int16_t>(std::lround(v * 32000.0));
}

std::string Wave(int rate, const Samples& samples)
{
    std::string data;
    for (double v : samples)
        Put(data, static_cast<uint16_t>(ToPcm(v)), 2);
    std::string out = "RIFF";
    Put(out, static_cast<uint32_t>(36 + data.size()), 4);
    out += "WAVEfmt ";
    Put(out, 16, 4);
    Put(out, 1, 2);
    Put(out, 1, 2);
    Put(out, static_cast<uint32_t>(rate), 4);
    Put(out, static_cast<uint32_t>(rate * 2), 4);
    Put(out, 2, 2);
    Put(out, 16, 2);
    out += "data";
    Put(out, static_cast<uint32_t>(data.size()), 4);
    return out + data;
}

std::string Ogg(int rate, const Samples& left, const Samples& right)
{
    std::string out;
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, 2, rate, 0.4f) != 0)
        return out;
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_comment_add_tag(&comment, "TITLE", "Vorlix menu loop");
    vorbis_dsp_state dsp;
    vorbis_block block;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 0x566f726c);
    ogg_packet header, headerComment, headerCode;
    vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &headerComment);
    ogg_stream_packetin(&stream, &headerCode);
    ogg_page page;
    auto append = [&out](const ogg_page& p) {
        out.append(reinterpret_cast<const char*>(p.header), static_cast<size_t>(p.header_len));
        out.append(reinterpret_cast<const char*>(p.body), static_cast<size_t>(p.body_len));
    };
    while (ogg_stream_flush(&stream, &page))
        append(page);
    size_t done = 0;
    bool end = false;
    while (!end) {
        const size_t chunk = std::min<size_t>(1024, left.size() - done);
        if (chunk > 0) {
            float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(chunk));
            for (size_t i = 0; i < chunk; ++i) {
                buffer[0][i] = static_cast<float>(left[done + i]);
                buffer[1][i] = static_cast<float>(right[done + i]);
            }
            vorbis_analysis_wrote(&dsp, static_cast<int>(chunk));
            done += chunk;
        } else {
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
                    end = ogg_page_eos(&page) != 0;
                }
            }
        }
    }
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}

double Note(int semitonesFromA4)
{
    return 440.0 * std::pow(2.0, semitonesFromA4 / 12.0);
}

// A short run of notes, each a decaying square-ish tone.
Samples Jingle(int rate, const std::vector<int>& notes, double noteSeconds, double tail)
{
    const double total = notes.size() * noteSeconds + tail;
    return Render(rate, total, [&](double t) {
        double v = 0.0;
        for (size_t n = 0; n < notes.size(); ++n) {
            const double start = n * noteSeconds;
            if (t < start)
                break;
            const double local = t - start;
            const double f = Note(notes[n]);
            const double tone = std::sin(2 * kPi * f * local) + 0.3 * std::sin(2 * kPi * 2 * f * local);
            v += 0.35 * tone * Attack(local, 0.005) * Decay(local, 4.0);
        }
        return v;
    });
}

// The menu music: eight bars of bass and arpeggio at 120 beats per minute,
// whose end meets its beginning so it loops without a click.
void Music(int rate, Samples& left, Samples& right)
{
    const double beat = 0.5;
    const int chords[4][3] = {{-12, -9, -5}, {-16, -12, -9}, {-19, -16, -12}, {-14, -10, -7}};
    const double seconds = 16 * beat * 2;
    left = Render(rate, seconds, [&](double t) {
        const int bar = static_cast<int>(t / (4 * beat)) % 4;
        const double inBeat = std::fmod(t, beat);
        const double bass = 0.3 * std::sin(2 * kPi * Note(chords[bar][0] - 12) * t) * Decay(inBeat, 3.0);
        const double step = std::fmod(t, beat / 2);
        const int which = static_cast<int>(t / (beat / 2)) % 3;
        const double arp = 0.2 * std::sin(2 * kPi * Note(chords[bar][which] + 12) * t) * Decay(step, 8.0) *
                           Attack(step, 0.003);
        return bass + arp;
    });
    right = Render(rate, seconds, [&](double t) {
        const int bar = static_cast<int>(t / (4 * beat)) % 4;
        const double inBeat = std::fmod(t, beat);
        const double bass = 0.3 * std::sin(2 * kPi * Note(chords[bar][0] - 12) * t) * Decay(inBeat, 3.0);
        const double pad = 0.08 * (std::sin(2 * kPi * Note(chords[bar][1]) * t) + std::sin(2 * kPi * Note(chords[bar][2]) * t));
        return bass + pad;
    });
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make-sounds <generated root>\n");
        return 2;
    }
    const std::filesystem::path root = std::filesystem::path(argv[1]) / "data" / "sound";
    const int rate = 22050;
    Noise noise;
    bool ok = true;

    // A ball bouncing off the pad or a wall: a short falling thump.
    ok &= WriteFile(root / "bounce.wav", Wave(rate, Render(rate, 0.12, [](double t) {
                        const double f = 520.0 - 1800.0 * t;
                        return 0.8 * std::sin(2 * kPi * f * t) * Decay(t, 35.0) * Attack(t, 0.002);
                    })));
    // A brick hit: a burst of noise over a low knock.
    ok &= WriteFile(root / "hit.wav", Wave(rate, Render(rate, 0.18, [&noise](double t) {
                        return (0.5 * noise.Next() * Decay(t, 40.0) + 0.5 * std::sin(2 * kPi * 180.0 * t) * Decay(t, 20.0)) *
                               Attack(t, 0.001);
                    })));
    // A power-up caught: two quick rising tones.
    ok &= WriteFile(root / "pickup.wav", Wave(rate, Jingle(rate, {3, 10, 15}, 0.06, 0.15)));
    ok &= WriteFile(root / "jingles" / "levelcomplete.wav", Wave(rate, Jingle(rate, {0, 4, 7, 12, 7, 12}, 0.14, 0.6)));
    ok &= WriteFile(root / "jingles" / "gameover.wav", Wave(rate, Jingle(rate, {7, 6, 5, 4, -8}, 0.22, 0.8)));
    // The menu: a soft glassy tick when the pointer reaches a button, and a
    // brighter two-step blip when one is clicked. Both start and end silent.
    ok &= WriteFile(root / "menu" / "focus.wav", Wave(rate, Render(rate, 0.09, [](double t) {
                        const double tone = std::sin(2 * kPi * 1760.0 * t) + 0.4 * std::sin(2 * kPi * 2640.0 * t);
                        return 0.22 * tone * Attack(t, 0.004) * Decay(t, 45.0) * Release(t, 0.09, 0.02);
                    })));
    ok &= WriteFile(root / "menu" / "click.wav", Wave(rate, Render(rate, 0.16, [](double t) {
                        const double f = t < 0.05 ? 880.0 : 1320.0;
                        const double local = t < 0.05 ? t : t - 0.05;
                        const double tone = std::sin(2 * kPi * f * t) + 0.25 * std::sin(2 * kPi * 3 * f * t);
                        return 0.35 * tone * Attack(local, 0.003) * Decay(local, 28.0) * Release(t, 0.16, 0.03);
                    })));

    Samples left, right;
    Music(rate, left, right);
    const std::string music = Ogg(rate, left, right);
    ok &= !music.empty() && WriteFile(root / "music" / "omd06_16_22.ogg", music);
    if (!ok)
        std::fprintf(stderr, "make-sounds: could not write the sounds under %s\n", root.string().c_str());
    return ok ? 0 : 1;
}
