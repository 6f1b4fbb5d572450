// make-sounds <generated root>
// Synthesises the game's effect sounds (RIFF WAVE, 16-bit mono) and its music
// loops (Ogg Vorbis) from tones, noise and envelopes. The same bytes
// come out on every run: the noise has its own fixed generator and the
// encoder is fed the same samples with the same stream serial number.
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <array>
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
    explicit Noise(uint32_t seed = 12345) : m_state(seed) {}
    double Next()
    {
        m_state = m_state * 1664525u + 1013904223u;
        return (static_cast<double>(m_state >> 8) / 8388608.0) - 1.0;
    }

private:
    uint32_t m_state;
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

std::string Ogg(int rate, const char* title, const Samples& left, const Samples& right)
{
    std::string out;
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, 2, rate, 0.4f) != 0)
        return out;
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_comment_add_tag(&comment, "TITLE", title);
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

// Exponential glide from f0 to f1 at rate k: the phase (in cycles) at t.
double Glide(double t, double f0, double f1, double k)
{
    return f1 * t + (f0 - f1) / k * (1.0 - std::exp(-k * t));
}

// A struck body: decaying sine partials, as wood, metal and glass ring.
struct Partial {
    double frequency;
    double gain;
    double decay;
};

double Struck(double t, const std::vector<Partial>& partials)
{
    double v = 0.0;
    for (const Partial& p : partials)
        v += p.gain * std::sin(2 * kPi * p.frequency * t) * std::exp(-t * p.decay);
    return v;
}

// Brings a sound to a common loudness: its peak to `level`, unless a step
// from one sample to the next would then be steep enough to click, and fades
// its ends so it starts and stops at silence.
Samples Finish(Samples samples, int rate, double level)
{
    FadeEnds(samples, rate, 0.003);
    double peak = 0.0, step = 0.0;
    for (size_t i = 0; i < samples.size(); ++i) {
        peak = std::max(peak, std::fabs(samples[i]));
        if (i > 0)
            step = std::max(step, std::fabs(samples[i] - samples[i - 1]));
    }
    double gain = peak > 0.0 ? level / peak : 1.0;
    if (step * gain > 0.24)
        gain = 0.24 / step;
    for (double& v : samples)
        v *= gain;
    return samples;
}

// The sounds of the game, each named by its file under data/sound.
struct Effect {
    const char* file;
    Samples samples;
};

std::vector<Effect> Effects(int rate)
{
    Noise noise;
    std::vector<Effect> out;
    auto add = [&out, rate](const char* file, double seconds, double level, const std::function<double(double)>& voice) {
        out.push_back({file, Finish(Render(rate, seconds, voice), rate, level)});
    };

    // The ball: a springy "bop" off the pad, a light tick off a wall.
    add("ball/pad.wav", 0.16, 0.75, [](double t) {
        const double phase = 2 * kPi * Glide(t, 620.0, 300.0, 28.0);
        return (std::sin(phase) + 0.2 * std::sin(2 * phase)) * Envelope(t, 0.002, 20.0, 0.16, 0.05);
    });
    add("ball/wall.wav", 0.09, 0.55, [](double t) {
        const double phase = 2 * kPi * Glide(t, 1100.0, 760.0, 40.0);
        return std::sin(phase) * Envelope(t, 0.0015, 42.0, 0.09, 0.03);
    });
    // A ball lost: a long falling whistle that sinks out of hearing.
    add("ball/lost.wav", 0.75, 0.7, [](double t) {
        const double vibrato = 0.02 * std::sin(2 * kPi * 7.0 * t);
        const double phase = 2 * kPi * Glide(t, 880.0, 110.0, 3.2) * (1.0 + vibrato);
        return (std::sin(phase) + 0.15 * std::sin(3 * phase)) * Envelope(t, 0.01, 1.8, 0.75, 0.25);
    });
    // A new ball: a rising glint.
    add("ball/new.wav", 0.4, 0.6, [](double t) {
        const double phase = 2 * kPi * Glide(t, 440.0, 1320.0, 14.0);
        return std::sin(phase) * Envelope(t, 0.004, 6.0, 0.4, 0.15) +
               0.5 * Bell(1760.0, t - 0.08) * Envelope(t - 0.08, 0.004, 9.0, 0.32, 0.12);
    });
    // What the fire, acid and heavy balls add to a brick hit.
    {
        // A sizzle: soft noise with crackles, each a pop that dies in a few
        // milliseconds.
        SoftNoise crackle(noise, 0.35);
        Noise pops(99);
        double pop = 0.0;
        add("ball/fire.wav", 0.3, 0.55, [&crackle, &pops, &pop](double t) {
            if (pops.Next() > 0.993)
                pop = 1.0;
            pop *= 0.992;
            return (0.4 + 2.0 * pop) * crackle.Next() * Envelope(t, 0.01, 8.0, 0.3, 0.1);
        });
    }
    add("ball/acid.wav", 0.35, 0.55, [](double t) {
        // Bubbles: a tone that jumps up in pitch, one short rise per bubble.
        const double bubble = std::fmod(t, 0.07) / 0.07;
        const double f = 380.0 + 260.0 * std::floor(t / 0.07) * 0.3 + 500.0 * bubble;
        return std::sin(2 * kPi * f * t) * Smooth(bubble * 4.0) * Smooth((1.0 - bubble) * 3.0) *
               Envelope(t, 0.005, 4.0, 0.35, 0.1);
    });
    {
        SoftNoise rumble(noise, 0.12);
        add("ball/heavy.wav", 0.3, 0.8, [&rumble](double t) {
            const double phase = 2 * kPi * Glide(t, 150.0, 55.0, 18.0);
            return std::sin(phase) * Envelope(t, 0.002, 10.0, 0.3, 0.08) +
                   1.5 * rumble.Next() * Envelope(t, 0.002, 25.0, 0.15, 0.05);
        });
    }

    // Brick hits, one voice per kind of brick.
    {
        SoftNoise rush(noise, 0.3);
        add("bricks/plain_hit.wav", 0.18, 0.7, [&rush](double t) {
            return Struck(t, {{340, 1.0, 26}, {865, 0.45, 42}, {1370, 0.2, 60}}) * Envelope(t, 0.0015, 0, 0.18, 0.05) +
                   0.9 * rush.Next() * Envelope(t, 0.001, 60.0, 0.08, 0.03);
        });
    }
    {
        SoftNoise thud(noise, 0.15);
        add("bricks/tough_hit.wav", 0.24, 0.8, [&thud](double t) {
            return Struck(t, {{165, 1.0, 17}, {392, 0.5, 28}, {705, 0.25, 40}}) * Envelope(t, 0.002, 0, 0.24, 0.06) +
                   1.4 * thud.Next() * Envelope(t, 0.001, 40.0, 0.1, 0.04);
        });
    }
    add("bricks/steel_hit.wav", 0.7, 0.6, [](double t) {
        return Struck(t, {{587, 1.0, 6}, {1334, 0.6, 8}, {2113, 0.35, 11}, {2991, 0.2, 15}}) *
               Envelope(t, 0.0015, 0, 0.7, 0.2);
    });
    add("bricks/glass_hit.wav", 0.45, 0.5, [](double t) {
        return Struck(t, {{1865, 1.0, 11}, {4410, 0.35, 18}, {5930, 0.15, 26}}) * Envelope(t, 0.001, 0, 0.45, 0.15);
    });
    add("bricks/orb_hit.wav", 0.22, 0.65, [](double t) {
        const double phase = 2 * kPi * Glide(t, 260.0, 720.0, 20.0);
        return std::sin(phase + 0.6 * std::sin(2 * kPi * 30.0 * t)) * Envelope(t, 0.003, 10.0, 0.22, 0.07);
    });
    {
        SoftNoise fuse(noise, 0.7);
        SoftNoise low(noise, 0.2);
        add("bricks/bomb_hit.wav", 0.32, 0.75, [&fuse, &low](double t) {
            const double hiss = fuse.Next() - low.Next();
            return Struck(t, {{118, 1.0, 20}, {262, 0.45, 30}}) * Envelope(t, 0.002, 0, 0.32, 0.06) +
                   0.8 * hiss * Envelope(t, 0.02, 7.0, 0.32, 0.1);
        });
    }
    add("bricks/cube_hit.wav", 0.35, 0.65, [](double t) {
        // A marimba bar: partials at 1, 3.9 and 9.2 times the note.
        return Struck(t, {{523, 1.0, 11}, {2040, 0.3, 30}, {4810, 0.08, 50}}) * Envelope(t, 0.0015, 0, 0.35, 0.1);
    });
    add("bricks/wedge_hit.wav", 0.15, 0.6, [](double t) {
        // A clave: one bright, quickly damped tone.
        return Struck(t, {{1480, 1.0, 30}, {3300, 0.15, 55}}) * Envelope(t, 0.001, 0, 0.15, 0.05);
    });

    // Bricks breaking, again one voice per kind.
    {
        SoftNoise crunch(noise, 0.25);
        add("bricks/plain_break.wav", 0.35, 0.8, [&crunch](double t) {
            const double phase = 2 * kPi * Glide(t, 420.0, 150.0, 12.0);
            return 0.7 * std::sin(phase) * Envelope(t, 0.002, 10.0, 0.35, 0.1) +
                   1.6 * crunch.Next() * Envelope(t, 0.002, 13.0, 0.35, 0.1);
        });
    }
    {
        SoftNoise crunch(noise, 0.14);
        add("bricks/tough_break.wav", 0.5, 0.85, [&crunch](double t) {
            const double phase = 2 * kPi * Glide(t, 230.0, 70.0, 8.0);
            return std::sin(phase) * Envelope(t, 0.002, 7.0, 0.5, 0.15) +
                   2.0 * crunch.Next() * Envelope(t, 0.002, 9.0, 0.5, 0.15);
        });
    }
    {
        SoftNoise grit(noise, 0.4);
        add("bricks/steel_break.wav", 1.0, 0.7, [&grit](double t) {
            return Struck(t, {{392, 1.0, 4}, {887, 0.7, 6}, {1405, 0.4, 8}, {1990, 0.25, 11}}) *
                       Envelope(t, 0.002, 0, 1.0, 0.3) +
                   grit.Next() * Envelope(t, 0.002, 20.0, 0.3, 0.1);
        });
    }
    {
        // Glass shattering: many small shards, each its own short ting.
        Noise shards(777);
        std::vector<std::pair<double, double>> at;
        for (int i = 0; i < 18; ++i)
            at.emplace_back(0.18 * (0.5 + 0.5 * shards.Next()) * (i / 18.0), 2000.0 + 1200.0 * (shards.Next() + 1.0));
        SoftNoise tinkle(noise, 0.8);
        add("bricks/glass_break.wav", 0.6, 0.55, [at, &tinkle](double t) {
            double v = 0.1 * tinkle.Next() * Envelope(t, 0.001, 14.0, 0.3, 0.1);
            for (const auto& shard : at)
                v += 0.25 * std::sin(2 * kPi * shard.second * (t - shard.first)) *
                     Envelope(t - shard.first, 0.001, 30.0, 0.3, 0.1);
            return v * Smooth((0.6 - t) / 0.2);
        });
    }
    add("bricks/orb_break.wav", 0.5, 0.65, [](double t) {
        const double phase = 2 * kPi * Glide(t, 500.0, 1500.0, 30.0);
        return std::sin(phase) * Envelope(t, 0.002, 14.0, 0.2, 0.06) +
               0.6 * Bell(Note(15), t - 0.06) * Envelope(t - 0.06, 0.003, 7.0, 0.44, 0.15);
    });
    {
        SoftNoise blast(noise, 0.5);
        add("bricks/bomb_break.wav", 0.3, 0.8, [&blast](double t) {
            return blast.Next() * Envelope(t, 0.001, 18.0, 0.3, 0.1) +
                   0.5 * std::sin(2 * kPi * Glide(t, 300.0, 90.0, 20.0)) * Envelope(t, 0.002, 14.0, 0.3, 0.1);
        });
    }
    add("bricks/cube_break.wav", 0.45, 0.65, [](double t) {
        // The marimba bar split: its note and a lower one, broken apart.
        return Struck(t, {{523, 1.0, 9}, {2040, 0.25, 26}}) * Envelope(t, 0.0015, 0, 0.45, 0.15) +
               Struck(t - 0.07, {{392, 0.9, 9}, {1530, 0.25, 26}}) * Envelope(t - 0.07, 0.0015, 0, 0.38, 0.15);
    });
    {
        SoftNoise snap(noise, 0.6);
        add("bricks/wedge_break.wav", 0.25, 0.6, [&snap](double t) {
            const double phase = 2 * kPi * Glide(t, 1400.0, 500.0, 16.0);
            return 0.6 * std::sin(phase) * Envelope(t, 0.001, 12.0, 0.25, 0.08) +
                   snap.Next() * Envelope(t, 0.001, 45.0, 0.1, 0.04);
        });
    }

    // An explosion: a crack, a low falling boom and a rumble that dies away.
    {
        SoftNoise crack(noise, 0.6);
        SoftNoise rumble(noise, 0.05);
        add("explosion.wav", 1.2, 0.9, [&crack, &rumble](double t) {
            const double boom = std::sin(2 * kPi * Glide(t, 120.0, 32.0, 6.0));
            return 0.8 * crack.Next() * Envelope(t, 0.001, 35.0, 0.15, 0.05) +
                   boom * Envelope(t, 0.003, 4.0, 1.2, 0.4) + 6.0 * rumble.Next() * Envelope(t, 0.01, 3.0, 1.2, 0.4);
        });
    }

    // The pad's weapons: a minigun's quick "pew" and a missile's whoosh. The
    // flame thrower fires fifty times a second; its sound is the pad's loop.
    add("weapons/gun.wav", 0.1, 0.45, [](double t) {
        const double phase = 2 * kPi * Glide(t, 1700.0, 420.0, 32.0);
        return (std::sin(phase) + 0.2 * std::sin(2 * phase)) * Envelope(t, 0.0015, 28.0, 0.1, 0.03);
    });
    {
        Noise local(4242);
        double low = 0.0, band = 0.0;
        add("weapons/missile.wav", 0.65, 0.7, [&local, &low, &band](double t) {
            // Noise through a filter that opens as the missile leaves.
            const double cut = 0.04 + 0.3 * Smooth(t / 0.4);
            low += cut * (local.Next() - low);
            band += cut * (low - band);
            const double thump = std::sin(2 * kPi * Glide(t, 160.0, 60.0, 25.0)) * Envelope(t, 0.002, 25.0, 0.15, 0.05);
            return 3.0 * band * Envelope(t, 0.03, 2.5, 0.65, 0.25) + 0.6 * thump;
        });
    }
    // Caught power-ups. Good ones rise in a bright major chord, bad ones
    // sag through a detuned minor fall; points ring like coins, a weapon
    // clacks into place, an extra life plays a little fanfare.
    out.push_back({"items/good.wav", Finish(Jingle(rate, {3, 7, 10, 15}, 0.055, 0.3, 0.3), rate, 0.7)});
    add("items/bad.wav", 0.6, 0.65, [](double t) {
        double v = 0.0;
        const int notes[] = {-2, -3, -8};
        for (int n = 0; n < 3; ++n) {
            const double local = t - n * 0.13;
            const double f = Note(notes[n]) * (1.0 - 0.03 * Smooth(local / 0.3));
            const double wah = 0.5 + 0.5 * std::sin(2 * kPi * 6.0 * local);
            v += (std::sin(2 * kPi * f * local) + 0.4 * wah * std::sin(2 * kPi * 2.01 * f * local)) *
                 Envelope(local, 0.01, 4.0, n == 2 ? 0.34 : 0.18, 0.08);
        }
        return v;
    });
    add("items/points.wav", 0.45, 0.6, [](double t) {
        const auto coin = [](double f, double local) {
            return (std::sin(2 * kPi * f * local) + 0.1 * std::sin(2 * kPi * 2 * f * local)) *
                   Envelope(local, 0.002, 7.0, 0.4, 0.12);
        };
        return coin(987.8, t) * Smooth((0.07 - t) / 0.01) + coin(1318.5, t - 0.07);
    });
    {
        SoftNoise clack(noise, 0.35);
        add("items/weapon.wav", 0.4, 0.65, [&clack](double t) {
            const double clicks = Envelope(t, 0.001, 60.0, 0.06, 0.02) + Envelope(t - 0.12, 0.001, 60.0, 0.06, 0.02);
            const double rise = std::sin(2 * kPi * Glide(t - 0.18, 300.0, 900.0, 12.0)) *
                                Envelope(t - 0.18, 0.004, 6.0, 0.22, 0.08);
            return 1.5 * clack.Next() * clicks + 0.6 * rise;
        });
    }
    out.push_back({"items/extralife.wav", Finish(Jingle(rate, {-5, 0, 4, 7, 12, 16}, 0.075, 0.6, 0.3), rate, 0.75)});
    return out;
}

// Adds a note into a loop of `samples`. A note that would run past the
// loop's end is faded out before it, so the loop's last sample meets its
// first at silence.
void AddNote(Samples& loop, int rate, double start, double length, const std::function<double(double)>& voice)
{
    const size_t first = static_cast<size_t>(std::lround(start * rate));
    if (first >= loop.size())
        return;
    const size_t room = loop.size() - first;
    const size_t wanted = static_cast<size_t>(length * rate);
    const size_t count = std::min(wanted, room);
    const double fade = 0.03 * rate;
    for (size_t i = 0; i < count; ++i) {
        const double cut = count < wanted ? Smooth((count - i) / fade) : 1.0;
        loop[first + i] += cut * voice(static_cast<double>(i) / rate);
    }
}

// A loop of music on a grid of sixteenth notes: a chord per bar under a
// breathing pad, a plucked bass, an arpeggio that climbs an octave in the
// second half, and drums. Drum and bass patterns are one bar of 16 steps,
// 'x' where a hit falls; the bass plays the root, 'o' the fifth.
struct Tune {
    const char* file;
    const char* title;
    double bpm;
    std::vector<std::array<int, 3>> chords; // semitones from A4, one chord per bar
    int bars;
    int arpEvery;                 // sixteenths between arpeggio notes
    std::vector<int> arpPattern;  // chord tones; 3 is the root an octave up
    int arpOctave;                // semitones above the chord
    double arpGain;
    double arpDecay;
    double padGain;
    const char* kick;
    const char* snare;
    const char* hat;
    const char* bass;
    double bassGain;
};

void Music(int rate, const Tune& tune, Samples& left, Samples& right)
{
    const double step = 60.0 / tune.bpm / 4.0;
    const size_t length = static_cast<size_t>(tune.bars * 16 * step * rate);
    left.assign(length, 0.0);
    right.assign(length, 0.0);
    Noise noise;
    SoftNoise hiss(noise, 0.35);
    SoftNoise rattle(noise, 0.3);
    auto both = [&](double at, double seconds, const std::function<double(double)>& voice, double pan) {
        AddNote(left, rate, at, seconds, [&](double t) { return 2.0 * (1.0 - pan) * voice(t); });
        AddNote(right, rate, at, seconds, [&](double t) { return 2.0 * pan * voice(t); });
    };
    for (int bar = 0; bar < tune.bars; ++bar) {
        const std::array<int, 3>& chord = tune.chords[size_t(bar) % tune.chords.size()];
        const double barStart = bar * 16 * step;
        const double barLength = 16 * step;
        // Pad: the chord, slightly detuned between the ears.
        for (int side = 0; side < 2; ++side) {
            Samples& out = side == 0 ? left : right;
            const double detune = side == 0 ? 0.998 : 1.002;
            AddNote(out, rate, barStart, barLength, [&](double t) {
                double v = 0.0;
                for (int k = 0; k < 3; ++k)
                    v += std::sin(2 * kPi * Note(chord[size_t(k)]) * detune * t);
                return tune.padGain * v * Envelope(t, barLength * 0.2, 0.0, barLength, barLength * 0.22);
            });
        }
        for (int s = 0; s < 16; ++s) {
            const double at = barStart + s * step;
            if (tune.kick[s] == 'x')
                both(at, 0.18, [](double t) {
                    const double phase = 2 * kPi * (45.0 * t + 70.0 / 25.0 * (1.0 - std::exp(-25.0 * t)));
                    return 0.3 * std::sin(phase) * Envelope(t, 0.003, 18.0, 0.18, 0.05);
                }, 0.5);
            if (tune.snare[s] == 'x') {
                std::vector<double> body(static_cast<size_t>(0.18 * rate));
                for (double& v : body)
                    v = rattle.Next();
                both(at, 0.18, [body, rate](double t) {
                    const size_t i = std::min(body.size() - 1, static_cast<size_t>(t * rate));
                    return (0.4 * body[i] + 0.1 * std::sin(2 * kPi * 185.0 * t)) * Envelope(t, 0.002, 20.0, 0.18, 0.05);
                }, 0.45);
            }
            if (tune.hat[s] == 'x') {
                std::vector<double> hat(static_cast<size_t>(0.06 * rate));
                for (double& v : hat)
                    v = hiss.Next();
                both(at, 0.06, [hat, rate](double t) {
                    const size_t i = std::min(hat.size() - 1, static_cast<size_t>(t * rate));
                    return 0.08 * hat[i] * Envelope(t, 0.002, 40.0, 0.06, 0.02);
                }, 0.62);
            }
            if (tune.bass[s] == 'x' || tune.bass[s] == 'o') {
                int held = 1;
                while (s + held < 16 && tune.bass[s + held] == '.')
                    ++held;
                const int tone = tune.bass[s] == 'x' ? chord[0] : chord[0] + 7;
                const double f = Note(tone - (chord[0] > -12 ? 24 : 12));
                const double seconds = std::min(held * step * 0.92, 0.9);
                const double gain = tune.bassGain;
                both(at, seconds, [f, seconds, gain](double t) {
                    const double v = std::sin(2 * kPi * f * t) + 0.2 * std::sin(4 * kPi * f * t) * std::exp(-t * 8.0);
                    return gain * v * Envelope(t, 0.008, 3.0, seconds, std::min(0.06, seconds * 0.4));
                }, 0.5);
            }
            if (s % tune.arpEvery == 0) {
                const size_t index = size_t(bar * 16 + s) / size_t(tune.arpEvery);
                const int which = tune.arpPattern[index % tune.arpPattern.size()];
                const int tone = which == 3 ? chord[0] + 12 : chord[size_t(which)];
                const int lift = bar >= tune.bars / 2 ? 12 : 0;
                const double f = Note(tone + tune.arpOctave + lift);
                const double pan = index % 2 == 0 ? 0.35 : 0.65;
                const double decay = tune.arpDecay;
                const double gain = tune.arpGain;
                both(at, 0.24, [f, gain, decay](double t) { return gain * Bell(f, t) * Envelope(t, 0.004, decay, 0.24, 0.08); }, pan);
            }
        }
    }
    // The same gain on both sides keeps the loudest sample below full scale
    // and no step between two samples steep enough to click.
    double peak = 0.0, steepest = 0.0;
    for (size_t i = 0; i < length; ++i) {
        peak = std::max({peak, std::fabs(left[i]), std::fabs(right[i])});
        if (i > 0)
            steepest = std::max({steepest, std::fabs(left[i] - left[i - 1]), std::fabs(right[i] - right[i - 1])});
    }
    double gain = peak > 0.0 ? 0.8 / peak : 1.0;
    if (steepest * gain > 0.18)
        gain = 0.18 / steepest;
    for (size_t i = 0; i < length; ++i) {
        left[i] *= gain;
        right[i] *= gain;
    }
}

// The menu keeps its own track; the theme lists the three level tracks.
std::vector<Tune> Tunes()
{
    return {
        // The menu: A minor at 120 beats per minute, Am F C G.
        {"omd06_16_22.ogg", "Vorlix menu loop", 120.0, {{-12, -9, -5}, {-16, -12, -9}, {-9, -5, -2}, {-14, -10, -7}},
         8, 2, {0, 1, 2, 1}, 12, 0.11, 7.0, 0.035, "x.......x.......", "................", "..x...x...x...x.",
         "x...x...x...x...", 0.22},
        // Drift: a calm D minor at 92, Dm Bb F C, sparse drums and rippling sixteenths.
        {"drift.ogg", "Vorlix level loop: drift", 92.0, {{-19, -16, -12}, {-23, -19, -16}, {-16, -12, -9}, {-21, -17, -14}},
         8, 1, {0, 1, 2, 3, 2, 1}, 12, 0.07, 9.0, 0.04, "x.........x.....", "................", "....x.......x...",
         "x.......x.......", 0.2},
        // Drive: E minor at 136, Em C G D, four on the floor and eighth-note bass.
        {"drive.ogg", "Vorlix level loop: drive", 136.0, {{-17, -14, -10}, {-21, -17, -14}, {-14, -10, -7}, {-19, -15, -12}},
         8, 1, {0, 2, 1, 2, 3, 2, 1, 2}, 12, 0.08, 10.0, 0.03, "x...x...x...x...", "....x.......x...", "..x...x...x...x.",
         "x.x.o.x.x.x.o.x.", 0.2},
        // Tension: C minor at 108, Cm Ab Fm G, a pulsing bass and a low arpeggio.
        {"tension.ogg", "Vorlix level loop: tension", 108.0, {{-21, -18, -14}, {-25, -21, -18}, {-16, -13, -9}, {-14, -10, -7}},
         8, 2, {0, 1, 2, 1}, 0, 0.12, 6.0, 0.035, "x.....x...x.....", "....x.......x...", "..x...x...x...x.",
         "x.xxx.xxx.xxx.xx", 0.18},
    };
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

    for (const Effect& effect : Effects(rate))
        ok &= WriteFile(root / effect.file, Wave(rate, effect.samples));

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

    for (const Tune& tune : Tunes()) {
        Samples left, right;
        Music(rate, tune, left, right);
        const std::string music = Ogg(rate, tune.title, left, right);
        ok &= !music.empty() && WriteFile(root / "music" / tune.file, music);
    }
    if (!ok)
        std::fprintf(stderr, "make-sounds: could not write the sounds under %s\n", root.string().c_str());
    return ok ? 0 : 1;
}
