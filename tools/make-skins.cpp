// make-skins <generated root>
// Paints the GUI skin pictures: nine-slice frames (panels, title strips,
// value fields, dialogs, bar frames, the HUD column), the missile icon, the
// bars' fillings and troughs, the force meter's dial, bezel and needle, and
// the mouse cursor. Shapes are rounded rectangles and polygons with an
// antialiased edge from their signed distance; layers are blended over each
// other. Each frame keeps everything that must not stretch (rounded corners,
// rims, gloss) inside the border widths its gfx entry names, so the picture
// holds at any size. Written as RGBA PNG, row 0 at the top.
#include "PngFile.h"

#include <algorithm>
#include <array>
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

// A bar's filling, painted across its whole length: the colour runs from
// `from` at the left end to `to` at the right, with a gloss on the upper
// half and a darker lower edge, so a bar cut at any share still reads as
// full-height liquid.
Canvas PaintFiller(int width, int height, const Colour& from, const Colour& to, float stripes)
{
    Canvas canvas(width, height);
    const float w = float(width);
    const float h = float(height);
    canvas.Layer([](float, float) { return 1.0f; },
                 [&](float x, float y) {
                     Colour c = Mix(from, to, x / w);
                     // Slanted bands move the eye along the bar.
                     if (stripes > 0.0f) {
                         const float band = std::fmod(x + y, stripes) / stripes;
                         const float lift = band < 0.5f ? 0.10f : 0.0f;
                         c = Mix(c, Colour{1, 1, 1, 1}, lift);
                     }
                     // Rounded in depth: bright just above the middle, dark at the edges.
                     const float v = (y + 0.5f) / h;
                     const float shade = 1.0f - 0.55f * std::pow(std::fabs(v - 0.42f) * 2.0f, 2.0f);
                     return Colour{c.r * shade, c.g * shade, c.b * shade, 1};
                 });
    canvas.Layer([&](float, float y) { return 0.45f * Clamp01(1.0f - std::fabs(y / h - 0.28f) * 6.0f); },
                 [](float, float) { return Colour{1, 1, 1, 1}; });
    return canvas;
}

// The dark trough a filling runs in.
Canvas PaintTrough(int width, int height, const Colour& tint)
{
    Canvas canvas(width, height);
    const float h = float(height);
    canvas.Layer([&](float x, float y) { return Inside(RoundedBox(canvas, x, y, 0.5f, 5.0f)); },
                 [&](float, float y) {
                     return Mix(Colour{0.0f, 0.0f, 0.0f, 0.92f}, Colour{tint.r, tint.g, tint.b, 0.92f}, y / h);
                 });
    canvas.Layer([&](float x, float y) { return Band(canvas, x, y, 0.5f, 1.5f, 5.0f); },
                 [&](float, float) { return Colour{tint.r * 2.0f, tint.g * 2.0f, tint.b * 2.0f, 0.9f}; });
    return canvas;
}

// The force meter's dial, 160 x 64: the pivot sits 0.3 of the height above
// the bottom edge, a half-ring of scale from red (empty, left) through
// yellow to green (full, right) around it, with ticks every tenth.
constexpr float kDialPivotX = 80.0f;
constexpr float kDialPivotY = 64.0f - 0.3f * 64.0f; // picture rows, y down
constexpr float kDialRadius = 40.0f;

Canvas PaintDial()
{
    Canvas canvas(160, 64);
    canvas.Layer([&](float x, float y) { return Inside(RoundedBox(canvas, x, y, 0.5f, 8.0f)); },
                 [](float, float y) { return Mix(Colour{0.05f, 0.07f, 0.14f, 0.95f}, Colour{0.01f, 0.02f, 0.05f, 0.95f}, y / 64.0f); });
    const auto angleOf = [](float x, float y) { return std::atan2(kDialPivotY - y, x - kDialPivotX); };
    const auto radiusOf = [](float x, float y) { return std::hypot(x - kDialPivotX, y - kDialPivotY); };
    // The scale: angle pi (left) is empty, 0 (right) is full.
    canvas.Layer(
        [&](float x, float y) {
            const float r = radiusOf(x, y);
            const float a = angleOf(x, y);
            if (a < -0.05f)
                return 0.0f;
            return Clamp01(0.5f - std::fabs(r - (kDialRadius - 4.0f)) + 3.0f);
        },
        [&](float x, float y) {
            const float share = 1.0f - Clamp01(angleOf(x, y) / 3.141592f);
            const Colour red{0.95f, 0.15f, 0.10f, 1}, yellow{1.0f, 0.85f, 0.15f, 1}, green{0.25f, 0.95f, 0.35f, 1};
            return share < 0.5f ? Mix(red, yellow, share * 2.0f) : Mix(yellow, green, share * 2.0f - 1.0f);
        });
    canvas.Layer(
        [&](float x, float y) {
            const float r = radiusOf(x, y);
            const float a = angleOf(x, y);
            if (a < -0.02f || r < kDialRadius - 14.0f || r > kDialRadius - 8.0f)
                return 0.0f;
            const float tenth = a / 3.141592f * 10.0f;
            const float d = std::fabs(tenth - std::round(tenth)) * 3.141592f / 10.0f * r;
            return Clamp01(1.0f - d);
        },
        [](float, float) { return Colour{0.85f, 0.92f, 1.0f, 0.9f}; });
    return canvas;
}

// The bezel laid over dial and needle: a rim round the picture, glass
// gloss on the upper half, and the needle's hub at the pivot.
Canvas PaintDialFrame()
{
    Canvas canvas(160, 64);
    canvas.Layer([&](float x, float y) { return Band(canvas, x, y, 0.5f, 3.0f, 8.0f); },
                 [](float, float y) { return Mix(Colour{0.80f, 0.88f, 1.0f, 1}, Colour{0.35f, 0.45f, 0.65f, 1}, y / 64.0f); });
    canvas.Layer([&](float x, float y) { return 0.12f * Inside(RoundedBox(canvas, x, y, 3.0f, 6.0f)) * Clamp01(1.0f - y / 26.0f); },
                 [](float, float) { return Colour{1, 1, 1, 1}; });
    canvas.Layer([](float x, float y) { return Inside(std::hypot(x - kDialPivotX, y - kDialPivotY) - 5.0f); },
                 [](float x, float y) {
                     return Mix(Colour{0.9f, 0.9f, 0.95f, 1}, Colour{0.3f, 0.3f, 0.38f, 1},
                                Clamp01((x - kDialPivotX + y - kDialPivotY + 5.0f) / 10.0f));
                 });
    return canvas;
}

// The needle, 128 x 8, turned about the picture's centre: only its right
// half is painted, a tapering white blade with a red tip.
Canvas PaintNeedle()
{
    Canvas canvas(128, 8);
    using Poly = std::vector<std::pair<float, float>>;
    const Poly blade = {{62, 1}, {124, 3.4f}, {127, 4}, {124, 4.6f}, {62, 7}};
    canvas.Layer([&](float x, float y) { return PolygonCoverage(blade, x, y); },
                 [](float x, float) { return Mix(Colour{1, 1, 1, 1}, Colour{1, 0.2f, 0.15f, 1}, Clamp01((x - 100.0f) / 12.0f)); });
    return canvas;
}

// The 32 power-up icons, 32 x 32 each: a round badge whose colour tells the
// kind (blue balls, green pad and helpers, orange weapons, red troubles,
// gold points and lives, purple time, grey chance, teal a random power) and a white sign drawn
// from a few shapes, so each reads at a glance at HUD size.
namespace icon {

using Poly = std::vector<std::pair<float, float>>;
using Shape = std::function<float(float, float)>;

Shape Disc(float cx, float cy, float r)
{
    return [=](float x, float y) { return Inside(std::hypot(x - cx, y - cy) - r); };
}
Shape Ring(float cx, float cy, float r, float width)
{
    return [=](float x, float y) { return Inside(std::fabs(std::hypot(x - cx, y - cy) - r) - width / 2); };
}
Shape Box(float x0, float y0, float x1, float y1)
{
    return [=](float x, float y) {
        return Clamp01(std::min(std::min(x - x0, x1 - x), std::min(y - y0, y1 - y)) + 0.5f);
    };
}
Shape Line(float ax, float ay, float bx, float by, float width)
{
    return [=](float x, float y) {
        const float dx = bx - ax, dy = by - ay;
        const float t = Clamp01(((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy));
        return Inside(std::hypot(x - ax - t * dx, y - ay - t * dy) - width / 2);
    };
}
Shape Polygon(const Poly& poly)
{
    return [=](float x, float y) { return PolygonCoverage(poly, x, y); };
}
Shape Star(float cx, float cy, float r)
{
    Poly poly;
    for (int i = 0; i < 10; ++i) {
        const float a = -1.5707963f + i * 0.6283185f;
        const float rr = i % 2 ? r * 0.45f : r;
        poly.push_back({cx + rr * std::cos(a), cy + rr * std::sin(a)});
    }
    return Polygon(poly);
}
// Right-pointing chevron.
Shape Chevron(float cx, float cy, float size)
{
    return [=](float x, float y) {
        return std::max(Line(cx - size / 2, cy - size, cx + size / 2, cy, 2.5f)(x, y),
                        Line(cx - size / 2, cy + size, cx + size / 2, cy, 2.5f)(x, y));
    };
}

enum Kind { kBall, kPad, kWeapon, kTrouble, kGold, kTime, kChance, kMystery };

const Colour kKindColour[] = {{0.20f, 0.45f, 0.95f, 1}, {0.15f, 0.68f, 0.30f, 1}, {0.95f, 0.50f, 0.08f, 1},
                              {0.85f, 0.12f, 0.12f, 1}, {0.90f, 0.70f, 0.10f, 1}, {0.55f, 0.25f, 0.85f, 1},
                              {0.45f, 0.47f, 0.52f, 1}, {0.08f, 0.62f, 0.66f, 1}};

struct Icon {
    Kind kind;
    std::vector<Shape> sign;
};

Icon Describe(int id)
{
    const Shape pad = Box(7, 21, 25, 25);
    switch (id) {
    case 0: return {kChance, {Disc(11, 11, 2.5f), Disc(21, 11, 2.5f), Disc(16, 16, 2.5f), Disc(11, 21, 2.5f), Disc(21, 21, 2.5f)}};
    case 1: return {kPad, {Disc(16, 14, 4.5f), pad}};
    case 2: return {kGold, {Polygon({{16, 25}, {6, 15}, {6, 10}, {9, 7}, {13, 7}, {16, 10}, {19, 7}, {23, 7}, {26, 10}, {26, 15}})}};
    case 3: return {kGold, {Polygon({{18, 4}, {9, 18}, {15, 18}, {13, 28}, {23, 13}, {17, 13}, {20, 4}})}};
    case 4: return {kGold, {Star(16, 16.5f, 10)}};
    case 5: return {kBall, {Disc(19, 16, 5.5f), Line(5, 12, 11, 12, 2), Line(4, 16, 11, 16, 2), Line(5, 20, 11, 20, 2)}};
    case 6: return {kBall, {Disc(13, 16, 5.5f), Box(21, 10, 23.5f, 22), Box(25.5f, 10, 28, 22)}};
    case 7: return {kTrouble, {Line(6, 12, 26, 12, 2.5f), Polygon({{26, 7}, {26, 17}, {30, 12}}),
                               Line(6, 21, 26, 21, 2.5f), Polygon({{6, 16}, {6, 26}, {2, 21}})}};
    case 8: return {kBall, {Disc(16, 10, 4.5f), Disc(10, 21, 4.5f), Disc(22, 21, 4.5f)}};
    case 9: return {kPad, {Box(4, 14, 28, 18.5f), Polygon({{4, 10}, {4, 22}, {0.5f, 16}}), Polygon({{28, 10}, {28, 22}, {31.5f, 16}})}};
    case 10: return {kPad, {Box(8, 14, 24, 18.5f)}};
    case 11: return {kTrouble, {Box(12, 14, 20, 18.5f), Polygon({{4, 11}, {4, 21}, {9, 16}}), Polygon({{28, 11}, {28, 21}, {23, 16}})}};
    case 12: return {kWeapon, {Polygon({{16, 4}, {19.5f, 11}, {19.5f, 22}, {23, 27}, {9, 27}, {12.5f, 22}, {12.5f, 11}})}};
    case 13: return {kWeapon, {Box(8, 9, 11, 23), Box(14.5f, 7, 17.5f, 23), Box(21, 9, 24, 23), Box(7, 24, 25, 26)}};
    case 14: {
        // A horseshoe magnet: the upper half of a ring on two legs.
        const Shape ring = Ring(16, 15, 7, 4);
        const Shape arch = [ring](float x, float y) { return y <= 15.5f ? ring(x, y) : 0.0f; };
        return {kPad, {arch, Box(7, 15, 11, 25), Box(21, 15, 25, 25)}};
    }
    case 15: return {kTime, {Disc(16, 16, 3), Ring(16, 16, 7.5f, 2), Ring(16, 16, 12, 1.5f)}};
    case 16: return {kBall, {Disc(16, 16, 7)}};
    case 17: return {kWeapon, {Disc(19, 19, 6), Polygon({{14, 15}, {4, 4}, {11, 9}, {9, 3}, {16, 12}, {22, 13}})}};
    case 18: return {kPad, {Disc(16, 13, 6.5f), Disc(11, 24, 2), Disc(17, 27, 2), Disc(22, 23, 1.8f)}};
    case 19: return {kBall, {Disc(16, 17, 9), Box(13, 5, 19, 9)}};
    case 20: return {kBall, {Disc(13, 18, 6), Box(22, 6, 24.5f, 16), Box(18.25f, 9.75f, 28.25f, 12.25f)}};
    case 21: return {kWeapon, {Polygon({{16, 28}, {9, 22}, {9, 15}, {13, 8}, {14, 15}, {17, 4}, {21, 12}, {23, 17}, {23, 22}})}};
    case 22: return {kPad, {Box(4, 20, 28, 24), Box(5, 13, 11, 18), Box(13, 13, 19, 18), Box(21, 13, 27, 18)}};
    case 23: return {kBall, {Disc(16, 16, 11)}};
    case 24: return {kTrouble, {Disc(20, 20, 5), Line(4, 6, 10, 12, 2), Line(10, 12, 8, 15, 2), Line(8, 15, 14, 17, 2)}};
    case 25: return {kBall, {Disc(16, 16, 3.5f)}};
    case 26: return {kTime, {Ring(16, 16, 10, 2.5f), Line(16, 16, 16, 9, 2.5f), Line(16, 16, 21, 18, 2.5f)}};
    case 27: return {kTime, {Chevron(11, 16, 7), Chevron(20, 16, 7)}};
    case 28: return {kGold, {Star(10.5f, 16.5f, 7), Star(21.5f, 16.5f, 7)}};
    case 29: return {kGold, {Star(16, 10, 6.5f), Star(9, 21.5f, 6.5f), Star(23, 21.5f, 6.5f)}};
    case 30: return {kPad, {Box(8, 11, 24, 25), Line(16, 11, 16, 5, 2), Disc(16, 5, 2)}};
    default: return {kMystery, {Disc(10, 10, 2.5f), Disc(16, 16, 2.5f), Disc(22, 22, 2.5f)}};
    }
}

Canvas Paint(int id)
{
    Canvas canvas(32, 32);
    const Icon icon = Describe(id);
    const Colour c = kKindColour[icon.kind];
    canvas.Layer([](float x, float y) { return Inside(std::hypot(x - 16, y - 16.5f) - 15.2f) * 0.6f; },
                 [](float, float) { return Colour{0, 0, 0, 1}; });
    canvas.Layer([](float x, float y) { return Inside(std::hypot(x - 16, y - 16) - 15); },
                 [&](float, float y) { return Mix(Mix(c, Colour{1, 1, 1, 1}, 0.25f), Mix(c, Colour{0, 0, 0, 1}, 0.35f), y / 32); });
    canvas.Layer([](float x, float y) { return Inside(std::fabs(std::hypot(x - 16, y - 16) - 14.3f) - 0.7f); },
                 [](float, float) { return Colour{1, 1, 1, 0.8f}; });
    // The sign, with a dark edge so it stands off the badge.
    const auto sign = [&](float x, float y) {
        float best = 0.0f;
        for (const Shape& shape : icon.sign)
            best = std::max(best, shape(x, y));
        return best;
    };
    canvas.Layer([&](float x, float y) { return 0.5f * std::max(sign(x + 1, y + 1), sign(x - 0.7f, y - 0.7f)); },
                 [](float, float) { return Colour{0.02f, 0.02f, 0.08f, 1}; });
    canvas.Layer(sign, [](float, float) { return Colour{1, 1, 1, 1}; });
    return canvas;
}

} // namespace icon

// A timer bar's label strip: the title strip with the power-up's icon in
// its left border, so the icon keeps its size however wide the strip is.
Canvas PaintLabel(const FrameStyle& strip, int powerId)
{
    Canvas canvas = PaintFrame(strip);
    const Canvas badge = icon::Paint(powerId);
    const std::vector<unsigned char> bytes = badge.Bytes();
    // Scaled to 24 pixels, 2 from the left, centred up and down.
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 24; ++x) {
            const int sx = int((x + 0.5f) * 32 / 24), sy = int((y + 0.5f) * 32 / 24);
            const unsigned char* p = &bytes[size_t(sy * 32 + sx) * 4];
            canvas.Paint(x + 3, y + (strip.height - 24) / 2, {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, 1}, p[3] / 255.0f);
        }
    return canvas;
}

// Distance from a point to the segment a-b.
float SegmentDistance(float px, float py, float ax, float ay, float bx, float by)
{
    const float dx = bx - ax, dy = by - ay;
    const float t = Clamp01(((px - ax) * dx + (py - ay) * dy) / std::max(dx * dx + dy * dy, 1e-6f));
    return std::hypot(px - ax - t * dx, py - ay - t * dy);
}

struct Stroke {
    float ax, ay, bx, by;
};

// Distance to the nearest of a set of strokes and rings (centre, radii).
struct Glyphs {
    std::vector<Stroke> strokes;
    std::vector<std::array<float, 4>> rings; // cx, cy, rx, ry
    float Distance(float x, float y) const
    {
        float best = 1e9f;
        for (const Stroke& s : strokes)
            best = std::min(best, SegmentDistance(x, y, s.ax, s.ay, s.bx, s.by));
        for (const auto& r : rings) {
            // An ellipse's distance, near enough for a stroke a few pixels wide.
            const float nx = (x - r[0]) / r[2], ny = (y - r[1]) / r[3];
            const float len = std::hypot(nx, ny);
            best = std::min(best, std::fabs(len - 1.0f) * std::min(r[2], r[3]));
        }
        return best;
    }
};

// The product logo: "VORLIX" in thick strokes, an ice-blue to violet face
// with a white edge and a soft glow, over a faint underline streak.
Canvas PaintLogo()
{
    Canvas canvas(512, 128);
    Glyphs g;
    const float top = 22, bottom = 100, mid = 61;
    // V
    g.strokes.push_back({40, top, 72, bottom});
    g.strokes.push_back({72, bottom, 104, top});
    // O
    g.rings.push_back({160, mid, 34, 39});
    // R
    g.strokes.push_back({222, top, 222, bottom});
    g.strokes.push_back({222, top, 250, top});
    g.strokes.push_back({222, mid - 2, 250, mid - 2});
    g.rings.push_back({250, (top + mid - 2) * 0.5f, 19, (mid - 2 - top) * 0.5f});
    g.strokes.push_back({238, mid - 2, 274, bottom});
    // L
    g.strokes.push_back({306, top, 306, bottom});
    g.strokes.push_back({306, bottom, 356, bottom});
    // I
    g.strokes.push_back({392, top, 392, bottom});
    // X
    g.strokes.push_back({426, top, 476, bottom});
    g.strokes.push_back({476, top, 426, bottom});
    const float half = 8.0f;
    // The R's ring must not close on its left: cut it where the stem is.
    auto distance = [&](float x, float y) {
        float d = g.Distance(x, y);
        if (x < 232 && x > 214 && y > top && y < mid)
            d = std::min(d, SegmentDistance(x, y, 222, top, 222, bottom));
        return d;
    };
    canvas.Layer([&](float x, float y) { return 0.22f * Clamp01(1.0f - std::fabs(y - 112.0f) / 3.0f) *
                                                Clamp01(1.0f - std::fabs(x - 256.0f) / 240.0f); },
                 [](float, float) { return Colour{0.55f, 0.85f, 1.0f, 1}; });
    canvas.Layer([&](float x, float y) { return 0.55f * Clamp01(1.0f - (distance(x, y) - half) / 10.0f); },
                 [](float, float) { return Colour{0.20f, 0.45f, 1.0f, 0.6f}; });
    canvas.Layer([&](float x, float y) { return Inside(distance(x, y) - half - 1.5f); },
                 [](float, float) { return Colour{0.92f, 0.97f, 1.0f, 1}; });
    canvas.Layer([&](float x, float y) { return Inside(distance(x, y) - half + 0.5f); },
                 [](float x, float y) {
                     const float t = Clamp01((y - 20.0f) / 84.0f);
                     Colour c = Mix(Colour{0.62f, 0.93f, 1.0f, 1}, Colour{0.45f, 0.20f, 0.85f, 1}, t);
                     // A bright band across the upper third, like polished metal.
                     const float shine = Clamp01(1.0f - std::fabs(y - 40.0f) / 9.0f) * 0.35f;
                     c = Mix(c, Colour{1, 1, 1, 1}, shine);
                     (void)x;
                     return c;
                 });
    return canvas;
}

// A padlock: a steel shackle over a gold body with a keyhole.
Canvas PaintLock()
{
    Canvas canvas(64, 64);
    canvas.Layer([&](float x, float y) {
                     const float ring = std::fabs(std::hypot(x - 32.0f, y - 27.0f) - 12.0f) - 3.5f;
                     return y < 30.0f ? Inside(ring) : Inside(std::min(SegmentDistance(x, y, 20, 27, 20, 34),
                                                                        SegmentDistance(x, y, 44, 27, 44, 34)) - 3.5f);
                 },
                 [](float x, float) { return Mix(Colour{0.55f, 0.6f, 0.7f, 1}, Colour{0.9f, 0.95f, 1.0f, 1}, Clamp01(1 - std::fabs(x - 28) / 16)); });
    canvas.Layer([&](float x, float y) { return Inside(std::max(std::fabs(x - 32.0f) - 17.0f, std::fabs(y - 44.0f) - 13.0f)); },
                 [](float, float y) { return Mix(Colour{1.0f, 0.85f, 0.35f, 1}, Colour{0.65f, 0.42f, 0.08f, 1}, Clamp01((y - 31) / 26)); });
    canvas.Layer([&](float x, float y) { return Inside(std::min(std::hypot(x - 32.0f, y - 41.0f) - 3.5f,
                                                                SegmentDistance(x, y, 32, 41, 32, 50) - 1.5f)); },
                 [](float, float) { return Colour{0.15f, 0.08f, 0.02f, 1}; });
    return canvas;
}

// A check mark in bright green with a dark edge.
Canvas PaintCheck()
{
    Canvas canvas(32, 32);
    auto d = [](float x, float y) { return std::min(SegmentDistance(x, y, 8, 16, 13.5f, 23), SegmentDistance(x, y, 13.5f, 23, 25, 8)); };
    canvas.Layer([&](float x, float y) { return Inside(d(x, y) - 3.8f); }, [](float, float) { return Colour{0.02f, 0.1f, 0.05f, 0.9f}; });
    canvas.Layer([&](float x, float y) { return Inside(d(x, y) - 2.6f); },
                 [](float, float y) { return Mix(Colour{0.7f, 1.0f, 0.6f, 1}, Colour{0.2f, 0.8f, 0.3f, 1}, y / 32); });
    return canvas;
}

// A round knob for sliders and scroll bars.
Canvas PaintKnob(float glow)
{
    Canvas canvas(32, 32);
    canvas.Layer([&](float x, float y) { return Inside(std::hypot(x - 16, y - 16) - 13.0f); },
                 [&](float x, float y) {
                     const float t = Clamp01(std::hypot(x - 12, y - 11) / 18);
                     return Mix(Mix(Colour{0.85f, 0.95f, 1.0f, 1}, Colour{1, 1, 1, 1}, glow),
                                Colour{0.15f + 0.3f * glow, 0.35f + 0.3f * glow, 0.75f, 1}, t);
                 });
    canvas.Layer([&](float x, float y) { return Band(canvas, x, y, 2.5f, 4.0f, 13.0f); },
                 [](float, float) { return Colour{0.05f, 0.1f, 0.25f, 0.9f}; });
    return canvas;
}

// A triangle pointing up or down for the scroll buttons.
Canvas PaintArrow(bool up)
{
    Canvas canvas(32, 32);
    using Poly = std::vector<std::pair<float, float>>;
    const Poly tri = up ? Poly{{16, 8}, {26, 23}, {6, 23}} : Poly{{6, 9}, {26, 9}, {16, 24}};
    canvas.Layer([&](float x, float y) { return Inside(RoundedBox(canvas, x, y, 1, 7)); },
                 [](float, float y) { return Mix(Colour{0.16f, 0.28f, 0.55f, 0.9f}, Colour{0.06f, 0.10f, 0.25f, 0.9f}, y / 32); });
    canvas.Layer([&](float x, float y) { return PolygonCoverage(tri, x, y); }, [](float, float) { return Colour{0.85f, 0.95f, 1, 1}; });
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
    // The timer bars' label strips (borders 30 across, 8 up and down).
    FrameStyle label = title;
    label.width = 96;
    // The menu: screens of midnight glass with a cyan rim (borders 20).
    const FrameStyle menuPanel{64, 64, 18, {0.07f, 0.12f, 0.30f, 0.90f}, {0.02f, 0.03f, 0.10f, 0.94f},
                               {0.50f, 0.88f, 1.0f, 1.0f}, 2.5f, {0.02f, 0.05f, 0.14f, 0.9f}, 0.14f, 20, false};
    // Name fields (borders 8), slider tracks (borders 12) and check boxes (borders 8).
    const FrameStyle menuField{64, 32, 7, {0.01f, 0.02f, 0.07f, 0.85f}, {0.04f, 0.07f, 0.16f, 0.85f},
                               {0.45f, 0.70f, 1.0f, 0.85f}, 1.5f, {0.0f, 0.0f, 0.0f, 0.5f}, 0.0f, 1, false};
    const FrameStyle track{64, 32, 12, {0.02f, 0.04f, 0.10f, 0.80f}, {0.06f, 0.10f, 0.22f, 0.80f},
                           {0.35f, 0.55f, 0.85f, 0.80f}, 1.5f, {0.0f, 0.0f, 0.0f, 0.5f}, 0.0f, 1, false};
    const FrameStyle box{32, 32, 7, {0.03f, 0.05f, 0.14f, 0.92f}, {0.08f, 0.12f, 0.26f, 0.92f},
                         {0.55f, 0.85f, 1.0f, 1.0f}, 2, {0.0f, 0.0f, 0.0f, 0.6f}, 0.1f, 10, false};
    // Level tiles: a gold frame laid over the picture (borders 14, hollow),
    // and the glowing highlight round the chosen one (borders 15).
    const FrameStyle tileFrame{64, 64, 10, {0, 0, 0, 0}, {0, 0, 0, 0}, {1.0f, 0.82f, 0.40f, 1.0f}, 4,
                               {0.35f, 0.22f, 0.05f, 0.9f}, 0.0f, 1, true};
    const FrameStyle highlight{32, 64, 12, {0.35f, 0.75f, 1.0f, 0.18f}, {0.35f, 0.75f, 1.0f, 0.10f},
                               {0.70f, 0.95f, 1.0f, 1.0f}, 3, {0.20f, 0.60f, 1.0f, 0.7f}, 0.0f, 1, false};
    // The selected row of a list.
    const FrameStyle row{64, 32, 8, {0.25f, 0.55f, 0.95f, 0.55f}, {0.12f, 0.30f, 0.70f, 0.55f},
                         {0.70f, 0.92f, 1.0f, 0.9f}, 1, {0.0f, 0.0f, 0.0f, 0.0f}, 0.2f, 10, false};
    const Picture pictures[] = {
        {"data/gui/ingame/panel.png", [&] { return PaintFrame(panel); }},
        {"data/gui/ingame/title.png", [&] { return PaintFrame(title); }},
        {"data/gui/ingame/field.png", [&] { return PaintFrame(field); }},
        {"data/gui/ingame/dialog.png", [&] { return PaintFrame(dialog); }},
        {"data/gui/ingame/barframe.png", [&] { return PaintFrame(bar); }},
        {"data/gui/ingame/column.png", PaintColumn},
        {"data/gui/ingame/missile.png", PaintMissile},
        {"data/gui/basecursor/cursor.png", PaintCursor},
        // The flame thrower's fuel: embers to white-hot.
        {"data/gui/ingame/weaponicons/flamebar/filler.png",
         [] { return PaintFiller(128, 32, {0.70f, 0.08f, 0.02f, 1}, {1.0f, 0.86f, 0.30f, 1}, 0.0f); }},
        {"data/gui/ingame/weaponicons/flamebar/bg.png", [] { return PaintTrough(128, 32, {0.22f, 0.06f, 0.02f, 1}); }},
        // The timers: cyan running to white, striped.
        {"data/gui/riskbar/RiskBarFiller.png",
         [] { return PaintFiller(128, 32, {0.05f, 0.45f, 0.85f, 1}, {0.55f, 0.95f, 1.0f, 1}, 12.0f); }},
        {"data/gui/riskbar/RiskBarBG.png", [] { return PaintTrough(128, 32, {0.04f, 0.10f, 0.22f, 1}); }},
        {"data/gui/ingame/force/background.png", PaintDial},
        {"data/gui/ingame/force/frame.png", PaintDialFrame},
        {"data/gui/ingame/force/needle.png", PaintNeedle},
        {"data/gui/mainmenu/logos/vx.png", PaintLogo},
        {"data/gui/levelwidget/lock.png", PaintLock},
        {"data/gui/levelwidget/frame.png", [&] { return PaintFrame(tileFrame); }},
        {"data/gui/slider/slider_trac_vertical.png", [&] { return PaintFrame(highlight); }},
        {"data/gui/mainmenu/panel.png", [&] { return PaintFrame(menuPanel); }},
        {"data/gui/mainmenu/field.png", [&] { return PaintFrame(menuField); }},
        {"data/gui/mainmenu/track.png", [&] { return PaintFrame(track); }},
        {"data/gui/mainmenu/checkbox.png", [&] { return PaintFrame(box); }},
        {"data/gui/mainmenu/check.png", PaintCheck},
        {"data/gui/mainmenu/knob.png", [] { return PaintKnob(0.0f); }},
        {"data/gui/mainmenu/knob_focus.png", [] { return PaintKnob(0.6f); }},
        {"data/gui/mainmenu/arrow_up.png", [] { return PaintArrow(true); }},
        {"data/gui/mainmenu/arrow_down.png", [] { return PaintArrow(false); }},
        {"data/gui/mainmenu/row.png", [&] { return PaintFrame(row); }},
    };
    std::vector<Picture> all(std::begin(pictures), std::end(pictures));
    static std::vector<std::string> names;
    names.reserve(64);
    for (int id = 0; id < 32; ++id) {
        names.push_back("data/gui/ingame/powerups/item_" + std::to_string(id) + ".png");
        all.push_back({names.back().c_str(), [id] { return icon::Paint(id); }});
    }
    // Each timer bar with the icon of the power-up it counts down.
    const std::pair<const char*, int> labels[] = {{"magneto", 14}, {"droid", 30},       {"slowmotion", 26},
                                                  {"overdrive", 27}, {"crazyBalls", 24}, {"smallBalls", 25},
                                                  {"bigBalls", 23},  {"speedyBalls", 5}, {"slomoBalls", 6}};
    for (const auto& l : labels) {
        names.push_back(std::string("data/gui/ingame/labels/") + l.first + ".png");
        const int id = l.second;
        all.push_back({names.back().c_str(), [&label, id] { return PaintLabel(label, id); }});
    }
    for (const Picture& picture : all) {
        const Canvas canvas = picture.paint();
        const std::string out = root + "/" + picture.output;
        if (!png_file::WritePng(out, canvas.Width(), canvas.Height(), canvas.Bytes())) {
            std::fprintf(stderr, "make-skins: cannot write %s\n", out.c_str());
            return 1;
        }
    }
    return 0;
}
