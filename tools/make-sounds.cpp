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

// 0 to 1 along a half cosine: no corner where a sound starts or stops.
double Smooth(double x)
{
    return x <= 0.0 ? 0.0 : x >= 1.0 ? 1.0 : 0.5 - 0.5 * std::cos(kPi * x);
}

// A note's loudness at t seconds after its start: a smooth attack, an
// exponential decay, and a release that reaches silence at `length`.
double Envelope(double t, double attack, double decay, double length, double release)
{
    if (t <= 0.0 || t >= length)
        return 0.0;
    return Smooth(t / attack) * std::exp(-t * decay) * Smooth((length - t) / release);
}

// Every sound begins and ends at silence, whatever its voices do.
void FadeEnds(Samples& samples, int rate, double seconds)
{
    const size_t n = std::min(samples.size() / 2, static_cast<size_t>(rate * seconds));
    for (size_t i = 0; i < n; ++i) {
        const double gain = Smooth(static_cast<double>(i) / n);
        samples[i] *= gain;
        samples[samples.size() - 1 - i] *= gain;
    }
    if (!samples.empty())
        samples.front() = samples.back() = 0.0;
}

// A two-pole low-pass on noise: a soft rush instead of a harsh hiss.
class SoftNoise {
public:
    SoftNoise(Noise& noise, double cutoff) : m_noise(noise), m_a(cutoff) {}
    double Next()
    {
        m_first += m_a * (m_noise.Next() - m_first);
        m_second += m_a * (m_first - m_second);
        return m_second;
    }

private:
    Noise& m_noise;
    double m_a;
    double m_first = 0.0;
    double m_second = 0.0;
};

double Note(int semitonesFromA4)
{
    return 440.0 * std::pow(2.0, semitonesFromA4 / 12.0);
}

// A soft bell-like tone: a sine with two quieter partials that fade faster.
double Bell(double f, double t)
{
    return std::sin(2 * kPi * f * t) + 0.25 * std::sin(2 * kPi * 2 * f * t) * std::exp(-t * 6.0) +
           0.1 * std::sin(2 * kPi * 3 * f * t) * std::exp(-t * 12.0);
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

// A short run of bell notes, each left to ring out under the next; the
// last one rings for `tail` seconds and everything fades to silence.
Samples Jingle(int rate, const std::vector<int>& notes, double noteSeconds, double tail, double loudness)
{
    const double total = notes.size() * noteSeconds + tail;
    const double ring = noteSeconds * 3.0;
    Samples out = Render(rate, total, [&](double t) {
        double v = 0.0;
        for (size_t n = 0; n < notes.size(); ++n) {
            const double local = t - n * noteSeconds;
            if (local <= 0.0)
                break;
            const bool last = n + 1 == notes.size();
            const double length = last ? tail : ring;
            v += Bell(Note(notes[n]), local) * Envelope(local, 0.006, last ? 3.0 : 5.0, length, length * 0.5);
        }
        return loudness * v;
    });
    FadeEnds(out, rate, 0.005);
    return out;
}

// Adds a note into a loop of `samples`; a note that runs past the loop's
// end goes on at its beginning, so the loop has no seam.
void AddNote(Samples& loop, int rate, double start, double length, const std::function<double(double)>& voice)
{
    const size_t first = static_cast<size_t>(std::lround(start * rate));
    const size_t count = static_cast<size_t>(length * rate);
    for (size_t i = 0; i < count; ++i)
        loop[(first + i) % loop.size()] += voice(static_cast<double>(i) / rate);
}

// The menu music: eight bars at 120 beats per minute in A minor (Am, F, C,
// G, twice, the second time with a higher arpeggio), with a plucked bass,
// an arpeggio, a breathing pad and soft drums. Every note has an attack and
// a release, and the loop is rendered round, so it plays without a click.
void Music(int rate, Samples& left, Samples& right)
{
    const double beat = 0.5;
    const int bars = 8;
    // Chord tones in semitones from A4.
    const int chords[4][3] = {{-12, -9, -5}, {-16, -12, -9}, {-9, -5, -2}, {-14, -10, -7}};
    const size_t length = static_cast<size_t>(bars * 4 * beat * rate);
    left.assign(length, 0.0);
    right.assign(length, 0.0);
    Noise noise;
    SoftNoise hiss(noise, 0.35);
    for (int bar = 0; bar < bars; ++bar) {
        const int* chord = chords[bar % 4];
        const double barStart = bar * 4 * beat;
        // Pad: the chord, slightly detuned between the ears.
        for (int side = 0; side < 2; ++side) {
            Samples& out = side == 0 ? left : right;
            const double detune = side == 0 ? 0.998 : 1.002;
            AddNote(out, rate, barStart, 4 * beat, [&](double t) {
                double v = 0.0;
                for (int k = 0; k < 3; ++k)
                    v += std::sin(2 * kPi * Note(chord[k]) * detune * t);
                return 0.035 * v * Envelope(t, 0.35, 0.0, 4 * beat, 0.45);
            });
        }
        for (int b = 0; b < 4; ++b) {
            const double at = barStart + b * beat;
            // Bass: the chord's root, an octave or two down, on every beat.
            const double root = Note(chord[0] - (chord[0] > -12 ? 24 : 12));
            auto bass = [root](double f) {
                return [f](double t) {
                    const double v = std::sin(2 * kPi * f * t) + 0.2 * std::sin(4 * kPi * f * t) * std::exp(-t * 8.0);
                    return 0.22 * v * Envelope(t, 0.008, 3.0, 0.45, 0.06);
                };
            };
            AddNote(left, rate, at, 0.45, bass(root));
            AddNote(right, rate, at, 0.45, bass(root));
            // Kick on beats 1 and 3: a falling sine.
            if (b % 2 == 0) {
                auto kick = [](double t) {
                    const double phase = 2 * kPi * (45.0 * t + 70.0 / 25.0 * (1.0 - std::exp(-25.0 * t)));
                    return 0.3 * std::sin(phase) * Envelope(t, 0.003, 18.0, 0.18, 0.05);
                };
                AddNote(left, rate, at, 0.18, kick);
                AddNote(right, rate, at, 0.18, kick);
            }
            // Hats on the off-beats: a short soft rush, a little to the right.
            std::vector<double> hat(static_cast<size_t>(0.06 * rate));
            for (double& v : hat)
                v = hiss.Next();
            auto hatVoice = [&hat, rate](double gain) {
                return [&hat, rate, gain](double t) {
                    const size_t i = std::min(hat.size() - 1, static_cast<size_t>(t * rate));
                    return gain * hat[i] * Envelope(t, 0.002, 40.0, 0.06, 0.02);
                };
            };
            AddNote(left, rate, at + beat / 2, 0.06, hatVoice(0.12));
            AddNote(right, rate, at + beat / 2, 0.06, hatVoice(0.2));
            // Arpeggio: eighth notes up the chord, panned from side to side.
            for (int e = 0; e < 2; ++e) {
                const int step = b * 2 + e;
                const int octave = bar >= 4 ? 24 : 12;
                const int which = step % 4 == 3 ? 1 : step % 4;
                const double f = Note(chord[which] + octave);
                const double pan = (step % 2 == 0) ? 0.35 : 0.65;
                auto arp = [f](double gain) {
                    return [f, gain](double t) { return gain * Bell(f, t) * Envelope(t, 0.004, 7.0, 0.24, 0.08); };
                };
                const double start = at + e * beat / 2;
                AddNote(left, rate, start, 0.24, arp(0.11 * (1.0 - pan) * 2.0));
                AddNote(right, rate, start, 0.24, arp(0.11 * pan * 2.0));
            }
        }
    }
    // The same gain on both sides keeps the loudest sample below full scale.
    double peak = 0.0;
    for (size_t i = 0; i < length; ++i)
        peak = std::max({peak, std::fabs(left[i]), std::fabs(right[i])});
    const double gain = peak > 0.0 ? 0.8 / peak : 1.0;
    for (size_t i = 0; i < length; ++i) {
        left[i] *= gain;
        right[i] *= gain;
    }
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

    // A ball bouncing off the pad or a wall: a short rounded "bop" whose
    // pitch falls quickly, with a touch of its octave.
    Samples bounce = Render(rate, 0.14, [](double t) {
        const double phase = 2 * kPi * (260.0 * t + 340.0 / 30.0 * (1.0 - std::exp(-30.0 * t)));
        return 0.7 * (std::sin(phase) + 0.15 * std::sin(2 * phase)) * Envelope(t, 0.002, 22.0, 0.14, 0.04);
    });
    FadeEnds(bounce, rate, 0.002);
    ok &= WriteFile(root / "bounce.wav", Wave(rate, bounce));
    // A brick hit: a wooden knock (two partials) under a short soft rush.
    SoftNoise rush(noise, 0.3);
    Samples hit = Render(rate, 0.2, [&rush](double t) {
        const double knock = std::sin(2 * kPi * 190.0 * t) + 0.5 * std::sin(2 * kPi * 487.0 * t) * std::exp(-t * 30.0);
        return 0.45 * knock * Envelope(t, 0.002, 24.0, 0.2, 0.05) + 1.2 * rush.Next() * Envelope(t, 0.001, 45.0, 0.12, 0.04);
    });
    FadeEnds(hit, rate, 0.002);
    ok &= WriteFile(root / "hit.wav", Wave(rate, hit));
    // A power-up caught: three quick rising bell notes that ring out.
    ok &= WriteFile(root / "pickup.wav", Wave(rate, Jingle(rate, {3, 10, 15}, 0.06, 0.3, 0.25)));
    // Level complete: a bright fanfare up the major chord.
    ok &= WriteFile(root / "jingles" / "levelcomplete.wav",
                    Wave(rate, Jingle(rate, {0, 4, 7, 12, 7, 12, 16}, 0.13, 0.9, 0.28)));
    // Game over: a slow fall to a low note.
    ok &= WriteFile(root / "jingles" / "gameover.wav", Wave(rate, Jingle(rate, {7, 6, 5, 4, -8}, 0.24, 1.2, 0.3)));

    // The pad's loops, one second each; whole periods of every tone so they
    // join without a click. The gravity beam hums and beats slowly.
    ok &= WriteFile(root / "pad" / "gravityloop.wav", Wave(rate, Render(rate, 1.0, [](double t) {
                        const double tremolo = 0.75 + 0.25 * std::sin(2 * kPi * 4.0 * t);
                        return 0.5 * tremolo * (std::sin(2 * kPi * 110.0 * t) + 0.5 * std::sin(2 * kPi * 221.0 * t));
                    })));
    // The flame thrower roars: noise smoothed into a low rumble.
    double roar = 0.0;
    ok &= WriteFile(root / "pad" / "flameloop.wav", Wave(rate, Render(rate, 1.0, [&noise, &roar](double t) {
                        roar += 0.08 * (noise.Next() - roar);
                        return 2.5 * roar * (0.85 + 0.15 * std::sin(2 * kPi * 6.0 * t));
                    })));
    // The menu: a soft glassy tick when the pointer reaches a button, and a
    // brighter two-step blip when one is clicked, each note rising from and
    // falling to silence.
    Samples focus = Render(rate, 0.09, [](double t) {
        const double tone = std::sin(2 * kPi * 1320.0 * t) + 0.4 * std::sin(2 * kPi * 1980.0 * t);
        return 0.3 * tone * Envelope(t, 0.004, 30.0, 0.09, 0.03);
    });
    FadeEnds(focus, rate, 0.002);
    ok &= WriteFile(root / "menu" / "focus.wav", Wave(rate, focus));
    Samples click = Render(rate, 0.16, [](double t) {
        const auto blip = [](double f, double local) {
            return std::sin(2 * kPi * f * local) + 0.25 * std::sin(2 * kPi * 3 * f * local);
        };
        return 0.32 * (blip(880.0, t) * Envelope(t, 0.003, 20.0, 0.06, 0.015) +
                      blip(1320.0, t - 0.05) * Envelope(t - 0.05, 0.003, 22.0, 0.11, 0.04));
    });
    FadeEnds(click, rate, 0.002);
    ok &= WriteFile(root / "menu" / "click.wav", Wave(rate, click));

    Samples left, right;
    Music(rate, left, right);
    const std::string music = Ogg(rate, left, right);
    ok &= !music.empty() && WriteFile(root / "music" / "omd06_16_22.ogg", music);
    if (!ok)
        std::fprintf(stderr, "make-sounds: could not write the sounds under %s\n", root.string().c_str());
    return ok ? 0 : 1;
}
