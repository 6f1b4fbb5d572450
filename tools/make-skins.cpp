// make-skins <generated root>
// Paints the GUI skin pictures: nine-slice frames (panels, title strips,
// value fields, dialogs, bar frames, the HUD column), the missile icon and
// the mouse cursor. Shapes are rounded rectangles and polygons with an
// antialiased edge from their signed distance; layers are blended over each
// other. Each frame keeps everything that must not stretch (rounded corners,
// rims, gloss) inside the border widths its gfx entry names, so the picture
// holds at any size. Written as RGBA PNG, row 0 at the top.
#include "PngFile.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

struct Colour {
    float r, g, b, a;
};

Colour Mix(const Colour& a, const Colour& b, float t)
{
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

float Clamp01(float v)
{
    return std::min(1.0f, std::max(0.0f, v));
}

// Straight-alpha float picture; Paint blends a colour over a pixel with a
// coverage, as a painter's "over" does.
class Canvas {
public:
    Canvas(int width, int height) : m_width(width), m_height(height), m_pixels(size_t(width) * height, {0, 0, 0, 0}) {}

    int Width() const { return m_width; }
    int Height() const { return m_height; }

    void Paint(int x, int y, const Colour& c, float coverage)
    {
        const float a = Clamp01(c.a * coverage);
        if (a <= 0.0f)
            return;
        Colour& d = m_pixels[size_t(y) * m_width + x];
        const float out = a + d.a * (1.0f - a);
        if (out <= 0.0f)
            return;
        d.r = (c.r * a + d.r * d.a * (1.0f - a)) / out;
        d.g = (c.g * a + d.g * d.a * (1.0f - a)) / out;
        d.b = (c.b * a + d.b * d.a * (1.0f - a)) / out;
        d.a = out;
    }

    // Paints every pixel with the colour and coverage the function gives
    // for its centre.
    void Layer(const std::function<float(float, float)>& coverage, const std::function<Colour(float, float)>& colour)
    {
        for (int y = 0; y < m_height; ++y)
            for (int x = 0; x < m_width; ++x) {
                const float px = x + 0.5f;
                const float py = y + 0.5f;
                const float c = coverage(px, py);
                if (c > 0.0f)
                    Paint(x, y, colour(px, py), c);
            }
    }

    std::vector<unsigned char> Bytes() const
    {
        std::vector<unsigned char> out;
        out.reserve(m_pixels.size() * 4);
        for (const Colour& c : m_pixels)
            for (float v : {c.r, c.g, c.b, c.a})
                out.push_back(static_cast<unsigned char>(std::lround(Clamp01(v) * 255.0f)));
        return out;
    }

private:
    int m_width;
    int m_height;
    std::vector<Colour> m_pixels;
};

// Signed distance to a rounded rectangle inset from the picture's edges.
float RoundedBox(const Canvas& canvas, float px, float py, float inset, float radius)
{
    const float hx = canvas.Width() * 0.5f - inset;
    const float hy = canvas.Height() * 0.5f - inset;
    const float qx = std::fabs(px - canvas.Width() * 0.5f) - (hx - radius);
    const float qy = std::fabs(py - canvas.Height() * 0.5f) - (hy - radius);
    const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
    return outside + std::min(std::max(qx, qy), 0.0f) - radius;
}

// Antialiased coverage of a shape from its signed distance.
float Inside(float distance)
{
    return Clamp01(0.5f - distance);
}

// Coverage of the band between two insets of the same rounded box.
float Band(const Canvas& canvas, float px, float py, float outer, float inner, float radius)
{
    return Clamp01(Inside(RoundedBox(canvas, px, py, outer, radius)) -
                   Inside(RoundedBox(canvas, px, py, inner, std::max(radius - (inner - outer), 1.0f))));
}

struct FrameStyle {
    int width, height;
    float radius;
    Colour top, bottom;   // fill gradient
    Colour rim;           // outer rim
    float rimWidth;
    Colour innerLine;     // thin line inside the rim
    float gloss;          // white added to the upper part, 0 to 1
    float glossDepth;     // rows the gloss fades over
    bool hollow;          // no fill: a frame laid over other sprites
};

Canvas PaintFrame(const FrameStyle& s)
{
    Canvas canvas(s.width, s.height);
    const float h = float(s.height);
    if (!s.hollow)
        canvas.Layer([&](float x, float y) { return Inside(RoundedBox(canvas, x, y, 0.5f, s.radius)); },
                     [&](float, float y) { return Mix(s.top, s.bottom, y / h); });
    // A soft shadow just inside the rim gives the panel depth.
    canvas.Layer([&](float x, float y) { return 0.35f * Band(canvas, x, y, s.rimWidth, s.rimWidth + 3.0f, s.radius); },
                 [&](float, float) { return Colour{0, 0, 0, 1}; });
    canvas.Layer([&](float x, float y) { return Band(canvas, x, y, 0.5f, 0.5f + s.rimWidth, s.radius); },
                 [&](float, float y) { return Mix(s.rim, Colour{s.rim.r * 0.6f, s.rim.g * 0.6f, s.rim.b * 0.6f, s.rim.a}, y / h); });
    canvas.Layer([&](float x, float y) { return Band(canvas, x, y, 0.5f + s.rimWidth, 1.5f + s.rimWidth, s.radius); },
                 [&](float, float) { return s.innerLine; });
    if (s.gloss > 0.0f)
        canvas.Layer(
            [&](float x, float y) {
                return Inside(RoundedBox(canvas, x, y, 1.5f + s.rimWidth, s.radius)) * s.gloss *
                       Clamp01(1.0f - y / s.glossDepth);
            },
            [&](float, float) { return Colour{1, 1, 1, 1}; });
    return canvas;
}

// The HUD column's backdrop: a dark veil with a glowing seam on its left.
Canvas PaintColumn()
{
    Canvas canvas(64, 64);
    canvas.Layer([](float, float) { return 1.0f; },
                 [](float x, float) { return Mix(Colour{0.02f, 0.03f, 0.09f, 0.80f}, Colour{0.03f, 0.05f, 0.14f, 0.72f}, x / 64.0f); });
    canvas.Layer([](float x, float) { return Clamp01(1.0f - std::fabs(x - 2.0f) / 2.0f); },
                 [](float, float) { return Colour{0.45f, 0.80f, 1.0f, 0.95f}; });
    canvas.Layer([](float x, float) { return 0.35f * Clamp01(1.0f - (x - 3.0f) / 7.0f) * (x > 3.0f ? 1.0f : 0.0f); },
                 [](float, float) { return Colour{0.25f, 0.55f, 1.0f, 1.0f}; });
    return canvas;
}

bool InPolygon(const std::vector<std::pair<float, float>>& poly, float x, float y)
{
    bool inside = false;
    for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        const auto& a = poly[i];
        const auto& b = poly[j];
        if ((a.second > y) != (b.second > y) && x < (b.first - a.first) * (y - a.second) / (b.second - a.second) + a.first)
            inside = !inside;
    }
    return inside;
}

// Coverage of a polygon by 4 x 4 samples over the pixel.
float PolygonCoverage(const std::vector<std::pair<float, float>>& poly, float px, float py)
{
    int hits = 0;
    for (int sy = 0; sy < 4; ++sy)
        for (int sx = 0; sx < 4; ++sx)
            hits += InPolygon(poly, px - 0.5f + (sx + 0.5f) / 4.0f, py - 0.5f + (sy + 0.5f) / 4.0f);
    return hits / 16.0f;
}

// A missile pointing up: flame, fins, silver body, red nose.
Canvas PaintMissile()
{
    Canvas canvas(32, 32);
    using Poly = std::vector<std::pair<float, float>>;
    const Poly flame = {{13, 25}, {19, 25}, {17.5f, 31}, {16, 29}, {14.5f, 31}};
    const Poly fins = {{9, 27}, {13, 19}, {19, 19}, {23, 27}, {19, 25}, {13, 25}};
    const Poly body = {{12.5f, 9}, {19.5f, 9}, {19.5f, 26}, {12.5f, 26}};
    const Poly nose = {{16, 1.5f}, {19.5f, 9.5f}, {12.5f, 9.5f}};
    canvas.Layer([&](float x, float y) { return PolygonCoverage(flame, x, y); },
                 [](float, float y) { return Mix(Colour{1, 0.95f, 0.5f, 1}, Colour{1, 0.35f, 0.05f, 0.8f}, (y - 25) / 6); });
    canvas.Layer([&](float x, float y) { return PolygonCoverage(fins, x, y); },
                 [](float, float) { return Colour{0.75f, 0.12f, 0.10f, 1}; });
    canvas.Layer([&](float x, float y) { return PolygonCoverage(body, x, y); },
                 [](float x, float) {
                     const float shade = 1.0f - std::fabs(x - 15.0f) / 6.0f;
                     return Mix(Colour{0.45f, 0.48f, 0.55f, 1}, Colour{0.95f, 0.97f, 1.0f, 1}, Clamp01(shade));
                 });
    canvas.Layer([&](float x, float y) { return PolygonCoverage(nose, x, y); },
                 [](float x, float) { return Mix(Colour{0.6f, 0.05f, 0.05f, 1}, Colour{1, 0.3f, 0.25f, 1}, Clamp01(1 - std::fabs(x - 15) / 4)); });
    return canvas;
}

// The mouse pointer: a white arrow with a dark outline, its tip at the
// picture's top-left corner, with a soft shadow.
Canvas PaintCursor()
{
    Canvas canvas(32, 32);
    using Poly = std::vector<std::pair<float, float>>;
    const Poly arrow = {{1, 1}, {1, 22}, {6, 17.5f}, {10, 26}, {13.5f, 24.5f}, {9.5f, 16.5f}, {16, 16.5f}};
    Poly shadow = arrow;
    for (auto& p : shadow) {
        p.first += 1.5f;
        p.second += 1.5f;
    }
    canvas.Layer([&](float x, float y) { return 0.35f * PolygonCoverage(shadow, x, y); },
                 [](float, float) { return Colour{0, 0, 0, 1}; });
    // The outline is the arrow drawn a pixel larger in every direction.
    canvas.Layer(
        [&](float x, float y) {
            float best = 0.0f;
            for (float dx : {-1.0f, 0.0f, 1.0f})
                for (float dy : {-1.0f, 0.0f, 1.0f})
                    best = std::max(best, PolygonCoverage(arrow, x + dx, y + dy));
            return best;
        },
        [](float, float) { return Colour{0.05f, 0.05f, 0.1f, 1}; });
    canvas.Layer([&](float x, float y) { return PolygonCoverage(arrow, x, y); },
                 [](float, float y) { return Mix(Colour{1, 1, 1, 1}, Colour{0.78f, 0.86f, 1.0f, 1}, y / 26.0f); });
    return canvas;
}

struct Picture {
    const char* output; // below <generated root>
    std::function<Canvas()> paint;
};

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make-skins <generated root>\n");
        return 2;
    }
    const std::string root = argv[1];
    // Panels of the HUD: navy glass with a light-blue rim (borders 14).
    const FrameStyle panel{64, 64, 12, {0.10f, 0.16f, 0.34f, 0.86f}, {0.04f, 0.07f, 0.18f, 0.90f},
                           {0.55f, 0.82f, 1.0f, 0.95f}, 2, {0.02f, 0.03f, 0.10f, 0.9f}, 0.16f, 14, false};
    // Title strips over the panels (borders 10 across, 8 up and down).
    const FrameStyle title{64, 32, 8, {0.22f, 0.52f, 0.88f, 0.95f}, {0.08f, 0.26f, 0.58f, 0.95f},
                           {0.72f, 0.90f, 1.0f, 1.0f}, 1.5f, {0.04f, 0.12f, 0.30f, 0.8f}, 0.30f, 12, false};
    // Sunken value fields (borders 6).
    const FrameStyle field{64, 32, 5, {0.01f, 0.02f, 0.06f, 0.78f}, {0.03f, 0.05f, 0.12f, 0.78f},
                           {0.30f, 0.45f, 0.70f, 0.70f}, 1, {0.0f, 0.0f, 0.0f, 0.5f}, 0.0f, 1, false};
    // Dialogs: deep blue with a gold double rim (borders 20).
    const FrameStyle dialog{64, 64, 16, {0.08f, 0.10f, 0.26f, 0.94f}, {0.03f, 0.04f, 0.12f, 0.96f},
                            {1.0f, 0.80f, 0.38f, 1.0f}, 3, {0.70f, 0.52f, 0.20f, 0.9f}, 0.12f, 18, false};
    // A frame laid over the timer and flame bars (borders 6, hollow).
    const FrameStyle bar{64, 32, 5, {0, 0, 0, 0}, {0, 0, 0, 0}, {0.80f, 0.90f, 1.0f, 0.95f}, 1.5f,
                         {0.0f, 0.0f, 0.0f, 0.6f}, 0.0f, 1, true};
    const Picture pictures[] = {
        {"data/gui/ingame/panel.png", [&] { return PaintFrame(panel); }},
        {"data/gui/ingame/title.png", [&] { return PaintFrame(title); }},
        {"data/gui/ingame/field.png", [&] { return PaintFrame(field); }},
        {"data/gui/ingame/dialog.png", [&] { return PaintFrame(dialog); }},
        {"data/gui/ingame/barframe.png", [&] { return PaintFrame(bar); }},
        {"data/gui/ingame/column.png", PaintColumn},
        {"data/gui/ingame/missile.png", PaintMissile},
        {"data/gui/basecursor/cursor.png", PaintCursor},
    };
    for (const Picture& picture : pictures) {
        const Canvas canvas = picture.paint();
        const std::string out = root + "/" + picture.output;
        if (!png_file::WritePng(out, canvas.Width(), canvas.Height(), canvas.Bytes())) {
            std::fprintf(stderr, "make-skins: cannot write %s\n", out.c_str());
            return 1;
        }
    }
    return 0;
}
