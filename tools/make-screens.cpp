// make-screens <generated root> <font folder>
// Paints the pictures of the loading and splash screens, 256 x 256 RGBA
// each, rows from the top: the loading clock's face and its two hands (the
// hands point up from the picture's centre, the point the sprite turns
// about), and the two splash logos, the publisher Kestrine's hovering
// kestrel and the studio Ondrovan's waves, each with its name set in DejaVu
// Sans Bold through FreeType. Shapes are supersampled 4 x 4 per pixel so
// their edges are smooth; the same input gives the same bytes.
#include "PngFile.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

// Each picture starts as a fresh transparent Canvas, is built up in layers from back to front, and
// is then written out by Save. Shapes are passed around as functions that tell whether a point
// lies inside, and Fill turns them into coverage per pixel; Text bypasses them and blends
// FreeType's glyph coverage directly. Later layers cover earlier ones, so the order of calls
// inside a painter matters. Both logo painters share the one font face that main opens, which must
// stay open until they have run. A failed write is reported and makes the exit code 1, but the
// remaining pictures are still painted.
constexpr int kSize = 256;
constexpr int kSamples = 4;

struct Colour {
    double r, g, b, a;
};

// Clamping t lets callers pass gradients that overshoot the shape: the bezel's slanted one reaches
// about 1.02 at its far edge and simply holds the end colour there.
Colour Mix(const Colour& a, const Colour& b, double t)
{
    t = std::clamp(t, 0.0, 1.0);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Colour Hex(unsigned rgb, double alpha = 1.0)
{
    return {((rgb >> 16) & 255) / 255.0, ((rgb >> 8) & 255) / 255.0, (rgb & 255) / 255.0, alpha};
}

// A picture of straight (not premultiplied) colours, painted over with
// "source over" blending.
class Canvas {
public:
    // White with zero alpha leaves no trace in painted pixels, because Blend weights the old
    // colour by its alpha. Pixels that stay untouched are saved as transparent white.
    Canvas() : m_pixels(size_t(kSize) * kSize, Colour{1, 1, 1, 0}) {}

    // Paints where `inside` holds, the colour given per point; coverage
    // from the supersamples.
    void Fill(const std::function<bool(double, double)>& inside, const std::function<Colour(double, double)>& paint)
    {
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) {
                int hits = 0;
                // Samples sit at 0.125, 0.375, 0.625 and 0.875 of the pixel in both directions.
                // With 4 of the 16 inside, the paint's alpha is multiplied by 0.25.
                for (int sy = 0; sy < kSamples; ++sy)
                    for (int sx = 0; sx < kSamples; ++sx)
                        hits += inside(x + (sx + 0.5) / kSamples, y + (sy + 0.5) / kSamples);
                if (hits == 0)
                    continue;
                // The colour is asked for once, at the pixel's centre, which on an edge can lie
                // just outside the shape, so a paint function must give a sensible colour there
                // too.
                Colour c = paint(x + 0.5, y + 0.5);
                c.a *= double(hits) / (kSamples * kSamples);
                Blend(x, y, c);
            }
    }
    void Fill(const std::function<bool(double, double)>& inside, const Colour& colour)
    {
        Fill(inside, [&](double, double) { return colour; });
    }
    void Blend(int x, int y, const Colour& c)
    {
        // The bounds test lets Text place glyph or shadow pixels beyond the picture's edge; they
        // are dropped.
        if (x < 0 || y < 0 || x >= kSize || y >= kSize || c.a <= 0.0)
            return;
        Colour& d = m_pixels[size_t(y) * kSize + x];
        const double a = c.a + d.a * (1.0 - c.a);
        if (a <= 0.0)
            return;
        // Dividing by the combined alpha keeps the stored colour straight. White at alpha 0.5 over
        // black at 0.5 gives alpha 0.75 and channels of 0.5 / 0.75 = 0.67. The old d.a is needed
        // by all three channels, so it is replaced last.
        d.r = (c.r * c.a + d.r * d.a * (1.0 - c.a)) / a;
        d.g = (c.g * c.a + d.g * d.a * (1.0 - c.a)) / a;
        d.b = (c.b * c.a + d.b * d.a * (1.0 - c.a)) / a;
        d.a = a;
    }
    bool Save(const std::string& path) const
    {
        std::vector<unsigned char> rgba;
        rgba.reserve(m_pixels.size() * 4);
        for (const Colour& c : m_pixels)
            for (double v : {c.r, c.g, c.b, c.a})
                rgba.push_back(static_cast<unsigned char>(std::lround(std::clamp(v, 0.0, 1.0) * 255.0)));
        return png_file::WritePng(path, kSize, kSize, rgba);
    }

private:
    std::vector<Colour> m_pixels;
};

std::function<bool(double, double)> Disc(double cx, double cy, double r)
{
    // Comparing squares avoids a root. The values are captured by copy because the returned
    // function outlives this call.
    return [=](double x, double y) { return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r; };
}

std::function<bool(double, double)> Ring(double cx, double cy, double inner, double outer)
{
    return [=](double x, double y) {
        const double d = (x - cx) * (x - cx) + (y - cy) * (y - cy);
        return d >= inner * inner && d <= outer * outer;
    };
}

// A stroke of round ends from (x0, y0) to (x1, y1).
std::function<bool(double, double)> Capsule(double x0, double y0, double x1, double y1, double halfWidth)
{
    return [=](double x, double y) {
        const double dx = x1 - x0, dy = y1 - y0;
        // t is the point's projection onto the stroke, 0 at the start and 1 at the end; clamping
        // it is what rounds the ends. For a stroke from (0, 0) to (10, 0) with half width 2, the
        // point (13, 0) gets t = 1.3, clamped to 1, and lies 3 away, so outside. The two ends must
        // differ, or this divides by zero.
        double t = ((x - x0) * dx + (y - y0) * dy) / (dx * dx + dy * dy);
        t = std::clamp(t, 0.0, 1.0);
        const double px = x0 + t * dx - x, py = y0 + t * dy - y;
        return px * px + py * py <= halfWidth * halfWidth;
    };
}

// Even-odd rule over the polygon's corners.
std::function<bool(double, double)> Polygon(std::vector<std::pair<double, double>> corners)
{
    return [corners](double x, double y) {
        bool inside = false;
        // j trails i by one corner and starts at the last, so the closing edge is tested as well.
        for (size_t i = 0, j = corners.size() - 1; i < corners.size(); j = i++) {
            const auto& a = corners[i];
            const auto& b = corners[j];
            // Only edges with their ends on different sides of y count, which also rules out
            // horizontal edges and so a zero divisor. Each crossing to the right of the point
            // flips the result.
            if ((a.second > y) != (b.second > y) &&
                x < (b.first - a.first) * (y - a.second) / (b.second - a.second) + a.first)
                inside = !inside;
        }
        return inside;
    };
}

// Reflects x about the picture's middle, so (56, 46) becomes (200, 46). Reversing the order keeps
// the winding direction, though Polygon's even-odd rule does not depend on it.
std::vector<std::pair<double, double>> Mirrored(const std::vector<std::pair<double, double>>& left)
{
    std::vector<std::pair<double, double>> right;
    for (auto it = left.rbegin(); it != left.rend(); ++it)
        right.push_back({kSize - it->first, it->second});
    return right;
}

// Sets `text` centred on x = 128 with its baseline at `baseline`, letters
// `tracking` pixels apart, over a soft shadow one pixel right and two down.
bool Text(Canvas& canvas, FT_Face face, int pixelSize, const std::string& text, int baseline, const Colour& colour,
          double tracking)
{
    FT_Set_Pixel_Sizes(face, 0, FT_UInt(pixelSize));
    // The first pass only measures, since the starting pen position depends on the whole width; a
    // glyph that fails to load there returns before anything is drawn.
    double width = 0.0;
    for (char ch : text) {
        if (FT_Load_Char(face, FT_ULong(static_cast<unsigned char>(ch)), FT_LOAD_DEFAULT) != 0)
            return false;
        // Advances are in 1/64 pixel, so the shift yields whole pixels.
        width += (face->glyph->advance.x >> 6) + tracking;
    }
    // The gap after the last letter is not part of the visible width: eight letters with tracking
    // 2 have 14 pixels of gaps, not 16.
    width -= tracking;
    double pen = (kSize - width) * 0.5;
    for (char ch : text) {
        if (FT_Load_Char(face, FT_ULong(static_cast<unsigned char>(ch)), FT_LOAD_RENDER) != 0)
            return false;
        const FT_GlyphSlot glyph = face->glyph;
        const FT_Bitmap& bitmap = glyph->bitmap;
        for (unsigned row = 0; row < bitmap.rows; ++row)
            for (unsigned column = 0; column < bitmap.width; ++column) {
                const double coverage = bitmap.buffer[int(row) * bitmap.pitch + int(column)] / 255.0;
                const int x = int(std::lround(pen)) + glyph->bitmap_left + int(column);
                // bitmap_top counts upwards from the baseline while rows count downwards, hence
                // the subtraction.
                const int y = baseline - glyph->bitmap_top + int(row);
                // The shadow lands two rows further down, which the loop reaches later, so the
                // glyph's own ink is painted over it.
                canvas.Blend(x + 1, y + 2, {0.0, 0.0, 0.0, 0.45 * coverage});
                canvas.Blend(x, y, {colour.r, colour.g, colour.b, colour.a * coverage});
            }
        pen += (glyph->advance.x >> 6) + tracking;
    }
    return true;
}

void ClockFace(Canvas& c)
{
    const double cx = 128, cy = 128;
    // Soft shadow, bronze bezel, ivory dial.
    for (int i = 0; i < 6; ++i)
        c.Fill(Disc(cx + 2, cy + 4, 124 - i * 1.5), Colour{0, 0, 0, 0.07});
    c.Fill(Disc(cx, cy, 120), [&](double x, double y) {
        return Mix(Hex(0xC9A466), Hex(0x5E4328), ((y - cy) - (x - cx) * 0.3 + 120) / 240);
    });
    // This gradient runs from dark to light, opposite to the bezel's, so the ring left visible
    // between radius 104 and 108 looks recessed.
    c.Fill(Disc(cx, cy, 108), [&](double, double y) {
        return Mix(Hex(0x4A3420), Hex(0xB38C55), ((y - cy) + 108) / 216);
    });
    c.Fill(Disc(cx, cy, 104), [&](double x, double y) {
        const double r = std::hypot(x - cx, y - cy) / 104;
        return Mix(Hex(0xFBF6E9), Hex(0xDCCFAE), r * r);
    });
    for (int tick = 0; tick < 60; ++tick) {
        // Ticks are 6 degrees apart, clockwise from the top, as x takes the sine and y the
        // negative cosine. Tick 15 gives a right angle and lands at three o'clock.
        const double a = tick * M_PI / 30;
        const bool hour = tick % 5 == 0;
        const bool quarter = tick % 15 == 0;
        // A quarter tick is also an hour tick, so it has to be tested first.
        const double outer = 96, inner = quarter ? 74 : hour ? 80 : 90;
        const double half = quarter ? 3.6 : hour ? 2.6 : 1.0;
        c.Fill(Capsule(cx + std::sin(a) * inner, cy - std::cos(a) * inner, cx + std::sin(a) * outer,
                       cy - std::cos(a) * outer, half),
               hour ? Hex(0x2E2620) : Hex(0x6B5B48));
    }
}

void Hand(Canvas& c, double length, double halfWidth, double tail, const Colour& colour, bool cap)
{
    const double cx = 128, cy = 128;
    c.Fill(Capsule(cx + 2, cy + tail + 3, cx + 2, cy - length + 3, halfWidth), Colour{0, 0, 0, 0.25});
    // The blade narrows to 0.55 of its width at `length`, and its point reaches 1.4 half widths
    // further: the hour hand's shoulders are at y = 70 and its tip at 60.9.
    c.Fill(Polygon({{cx - halfWidth, cy + tail},
                    {cx + halfWidth, cy + tail},
                    {cx + halfWidth * 0.55, cy - length},
                    {cx, cy - length - halfWidth * 1.4},
                    {cx - halfWidth * 0.55, cy - length}}),
           colour);
    if (cap) {
        c.Fill(Disc(cx, cy, 9), Hex(0x8C6D45));
        c.Fill(Disc(cx, cy, 4), Hex(0x2E2620));
    }
}

void Kestrine(Canvas& c, FT_Face bold)
{
    const double cx = 128, cy = 100;
    c.Fill(Disc(cx, cy, 92), Hex(0xF3E2C0));
    c.Fill(Disc(cx, cy, 86), [&](double x, double y) {
        return Mix(Hex(0xC7642A), Hex(0x6E2410), ((y - cy) + (x - cx) * 0.25 + 86) / 172);
    });
    c.Fill(Ring(cx, cy, 74, 76), Hex(0xF3E2C0, 0.5));
    // The hovering kestrel: raised wings with three primaries each, head and
    // fanned tail.
    const std::vector<std::pair<double, double>> wing = {
        {128, 98}, {108, 84}, {84, 64}, {56, 46}, {62, 60}, {50, 58}, {62, 72},
        {52, 74}, {70, 86}, {66, 90}, {90, 98}, {106, 108}, {124, 116}};
    // One opaque colour for every part lets the overlapping shapes merge into a single silhouette
    // without seams.
    const Colour cream = Hex(0xF8EBD0);
    c.Fill(Polygon(wing), cream);
    c.Fill(Polygon(Mirrored(wing)), cream);
    c.Fill(Polygon({{118, 96}, {138, 96}, {140, 118}, {128, 126}, {116, 118}}), cream);
    c.Fill(Disc(128, 88, 9), cream);
    c.Fill(Polygon({{123, 92}, {133, 92}, {128, 101}}), cream);
    c.Fill(Polygon({{120, 120}, {136, 120}, {148, 156}, {128, 150}, {108, 156}}), cream);
    Text(c, bold, 31, "KESTRINE", 232, Hex(0xF3C77A), 2.0);
}

void Ondrovan(Canvas& c, FT_Face bold)
{
    const double cx = 128, cy = 100;
    c.Fill(Disc(cx, cy, 92), Hex(0xBFF2EA));
    c.Fill(Disc(cx, cy, 86), [&](double x, double y) {
        return Mix(Hex(0x1B9AA0), Hex(0x0B3A4C), ((y - cy) - (x - cx) * 0.25 + 86) / 172);
    });
    // Three waves, each a band whose centre line is a sine, kept inside the
    // dial.
    for (int band = 0; band < 3; ++band) {
        const double offset = -28 + band * 28;
        const double phase = band * 1.1;
        const double half = 5.5 - band * 0.8;
        const Colour colour = Mix(Hex(0xE6FFFA), Hex(0x7ADCD2), band / 2.0);
        c.Fill(
            [=](double x, double y) {
                // Cuts the waves off at radius 74, where the ring painted afterwards begins and
                // borders the cut ends.
                if ((x - cx) * (x - cx) + (y - cy) * (y - cy) > 74 * 74)
                    return false;
                const double line = cy + offset + 9 * std::sin((x - cx) * 0.075 + phase);
                // The distance is measured vertically, so a band looks slightly thinner where its
                // wave is steep.
                return std::fabs(y - line) <= half;
            },
            colour);
    }
    c.Fill(Ring(cx, cy, 74, 76.5), Hex(0xBFF2EA, 0.6));
    Text(c, bold, 29, "ONDROVAN", 230, Hex(0xA8F0E6), 2.0);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: make-screens <generated root> <font folder>\n");
        return 2;
    }
    const std::string root = argv[1];
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0)
        return 1;
    FT_Face bold = nullptr;
    const std::string fontPath = std::string(argv[2]) + "/DejaVuSans-Bold.ttf";
    if (FT_New_Face(library, fontPath.c_str(), 0, &bold) != 0) {
        std::fprintf(stderr, "make-screens: cannot open %s\n", fontPath.c_str());
        FT_Done_FreeType(library);
        return 1;
    }

    struct Picture {
        const char* name;
        std::function<void(Canvas&)> paint;
    };
    const Picture pictures[] = {
        {"data/gui/loading/clock.png", ClockFace},
        {"data/gui/loading/hour.png", [](Canvas& c) { Hand(c, 58, 6.5, 16, Hex(0x2B2622), false); }},
        {"data/gui/loading/minute.png", [](Canvas& c) { Hand(c, 86, 4.0, 20, Hex(0x3A302A), true); }},
        {"data/gui/mainmenu/logos/Kestrine.png", [&](Canvas& c) { Kestrine(c, bold); }},
        {"data/gui/mainmenu/logos/ondrovan.png", [&](Canvas& c) { Ondrovan(c, bold); }},
    };
    bool ok = true;
    for (const Picture& picture : pictures) {
        // A new canvas for each picture keeps the previous one's paint out.
        Canvas canvas;
        picture.paint(canvas);
        if (!canvas.Save(root + "/" + picture.name)) {
            std::fprintf(stderr, "make-screens: cannot write %s\n", picture.name);
            ok = false;
        }
    }
    // The face belongs to the library, so it is released first.
    FT_Done_Face(bold);
    FT_Done_FreeType(library);
    return ok ? 0 : 1;
}
