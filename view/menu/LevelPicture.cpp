#include "view/menu/LevelPicture.h"

#include "core/Log.h"
#include "core/MemoryFile.h"
#include "core/PathNames.h"
#include "game/Brick.h"
#include "game/BrickType.h"
#include "game/Game.h"
#include "game/LevelList.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

namespace {

constexpr int kCell = LevelPicture::kSize;
// Samples per pixel along each axis, for smooth edges.
constexpr int kSamples = 3;

struct Rgba {
    float r = 0, g = 0, b = 0, a = 0;
};

// The whole file as the game reads it (per-user copy, package, disk); empty
// when it cannot be read.
std::string ReadText(const std::string& path)
{
    // The theme and the files it names may be per-user copies: a name out
    // of the data is never opened.
    MemoryFile file;
    if (!CheckDataPath(path.c_str(), "LevelPicture::Paint") || !file.Open(path.c_str()) || file.Size() <= 0)
        return {};
    return std::string(reinterpret_cast<const char*>(file.Data()), size_t(file.Size()));
}

// The value of `key="..."` at or after `from` in the text, or empty.
std::string QuotedAfter(const std::string& text, const std::string& key, size_t from, size_t* at = nullptr)
{
    const size_t start = text.find(key + "=\"", from);
    if (start == std::string::npos)
        return {};
    const size_t open = start + key.size() + 2;
    const size_t close = text.find('"', open);
    if (close == std::string::npos)
        return {};
    if (at)
        *at = close;
    return text.substr(open, close - open);
}

// The flat colour of a model: the first shader its .hi file names, and in it
// the first static colour. Grey when any step finds nothing.
Rgba ModelColour(const std::string& hiFile)
{
    Rgba grey{0.6f, 0.6f, 0.6f, 1.0f};
    const std::string hi = ReadText(hiFile);
    const size_t shaderAt = hi.find("SHADER ");
    if (shaderAt == std::string::npos)
        return grey;
    std::string shader = hi.substr(shaderAt + 7, hi.find_first_of(":\r\n", shaderAt + 7) - shaderAt - 7);
    const std::string source = ReadText(shader);
    const size_t colourAt = source.find("SetStaticColor ");
    if (colourAt == std::string::npos)
        return grey;
    int r = 0, g = 0, b = 0, a = 0;
    if (std::sscanf(source.c_str() + colourAt + 15, "%d %d %d %d", &r, &g, &b, &a) != 4)
        return grey;
    return {r / 255.0f, g / 255.0f, b / 255.0f, std::max(a / 255.0f, 0.45f)};
}

// Per brick type id of a theme, the colours of its models in the theme's
// order (a brick shows the model of its hit points).
using Palette = std::map<int, std::vector<Rgba>>;

Palette ThemePalette(const std::string& themeFile)
{
    Palette palette;
    const std::string theme = ReadText(themeFile);
    const std::string key = "brickTypeId=";
    for (size_t at = theme.find(key); at != std::string::npos; at = theme.find(key, at + 1)) {
        const int id = std::atoi(theme.c_str() + at + key.size());
        const size_t end = theme.find("</visuals>", at);
        size_t cursor = at;
        for (;;) {
            size_t fileEnd = 0;
            const std::string file = QuotedAfter(theme, "file", cursor, &fileEnd);
            if (file.empty() || fileEnd > end)
                break;
            palette[id].push_back(ModelColour(file));
            cursor = fileEnd;
        }
    }
    return palette;
}

Rgba BrickColour(const Palette& palette, const Brick& brick)
{
    const auto found = palette.find(brick.typeId);
    if (found == palette.end() || found->second.empty())
        return {0.6f, 0.6f, 0.6f, 1.0f};
    const std::vector<Rgba>& models = found->second;
    const unsigned hp = unsigned(std::max(brick.hp, 1)) - 1u;
    return models[hp % models.size()];
}

// Backdrop colours, bottom and top, by the level's background index.
std::array<Rgba, 2> Backdrop(int background)
{
    static const std::array<Rgba, 2> kBackdrops[] = {
        {{{0.03f, 0.04f, 0.14f, 1}, {0.08f, 0.06f, 0.24f, 1}}},
        {{{0.30f, 0.10f, 0.16f, 1}, {0.10f, 0.06f, 0.22f, 1}}},
        {{{0.05f, 0.14f, 0.20f, 1}, {0.10f, 0.26f, 0.40f, 1}}},
        {{{0.04f, 0.12f, 0.06f, 1}, {0.06f, 0.20f, 0.16f, 1}}},
        {{{0.18f, 0.10f, 0.04f, 1}, {0.06f, 0.05f, 0.10f, 1}}},
        {{{0.10f, 0.10f, 0.12f, 1}, {0.22f, 0.22f, 0.28f, 1}}},
    };
    const int n = int(sizeof(kBackdrops) / sizeof(kBackdrops[0]));
    return kBackdrops[((background % n) + n) % n];
}

// The cell's picture in straight-alpha floats, row 0 at the top.
class CellPicture {
public:
    CellPicture() : m_pixels(size_t(kCell) * kCell) {}

    // Field units to cell pixels: the field's 62.5 x 75 with a margin,
    // y up in the field and down in the picture.
    static constexpr float kScale = kCell / 78.0f;
    static float ToPixelX(float x) { return (kCell - 62.5f * kScale) * 0.5f + x * kScale; }
    static float ToPixelY(float y) { return kCell - ((kCell - 75.0f * kScale) * 0.5f + y * kScale); }
    static float ToFieldX(float px) { return (px - (kCell - 62.5f * kScale) * 0.5f) / kScale; }
    static float ToFieldY(float py) { return (kCell - py - (kCell - 75.0f * kScale) * 0.5f) / kScale; }

    void Fill(const std::array<Rgba, 2>& backdrop)
    {
        for (int y = 0; y < kCell; ++y)
            for (int x = 0; x < kCell; ++x) {
                const float t = float(y) / float(kCell - 1);
                const Rgba& top = backdrop[1];
                const Rgba& bottom = backdrop[0];
                m_pixels[size_t(y) * kCell + x] = {top.r + (bottom.r - top.r) * t, top.g + (bottom.g - top.g) * t,
                                                   top.b + (bottom.b - top.b) * t, 1.0f};
            }
        // The field's side and top walls.
        const Rgba wall{0.55f, 0.62f, 0.78f, 1.0f};
        Shape(-1.0f, -1.0f, 0.0f, 76.0f, wall, [](float x, float) { return x < 0.0f; });
        Shape(62.5f, -1.0f, 63.5f, 76.0f, wall, [](float x, float) { return x > 62.5f; });
        Shape(-1.0f, 75.0f, 63.5f, 76.0f, wall, [](float, float y) { return y > 75.0f; });
    }

    // Paints `colour` where `inside` holds for the field point, over the
    // pixels of the field box (x0, y0)-(x1, y1).
    template <typename Inside>
    void Shape(float x0, float y0, float x1, float y1, const Rgba& colour, Inside inside)
    {
        const int px0 = std::max(0, int(std::floor(ToPixelX(x0))));
        const int px1 = std::min(kCell - 1, int(std::ceil(ToPixelX(x1))));
        const int py0 = std::max(0, int(std::floor(ToPixelY(y1))));
        const int py1 = std::min(kCell - 1, int(std::ceil(ToPixelY(y0))));
        for (int py = py0; py <= py1; ++py)
            for (int px = px0; px <= px1; ++px) {
                int hits = 0;
                for (int sy = 0; sy < kSamples; ++sy)
                    for (int sx = 0; sx < kSamples; ++sx)
                        hits += inside(ToFieldX(px + (sx + 0.5f) / kSamples), ToFieldY(py + (sy + 0.5f) / kSamples))
                                    ? 1
                                    : 0;
                if (hits)
                    Blend(px, py, colour, float(hits) / float(kSamples * kSamples));
            }
    }

    void Brick(const ::Brick& brick, const Rgba& colour)
    {
        const float r = brick.radius;
        const float cx = brick.centre.x, cy = brick.centre.y;
        // The outline lies within the bounding circle.
        const float reach = std::max(r, 0.5f) + 0.5f;
        if (brick.Outline().empty()) {
            Shape(cx - reach, cy - reach, cx + reach, cy + reach, colour,
                  [&](float x, float y) { return std::hypot(x - cx, y - cy) <= r; });
            return;
        }
        const std::vector<CollisionLine>& lines = brick.Outline();
        auto inside = [&](float x, float y, float shrink) {
            for (const CollisionLine& line : lines) {
                const Vector3 n = line.Normal();
                if (n.x * (x - line.point.x) + n.y * (y - line.point.y) > -shrink)
                    return false;
            }
            return true;
        };
        // A darker rim, then the face, so that neighbours stay apart.
        const Rgba rim{colour.r * 0.45f, colour.g * 0.45f, colour.b * 0.45f, colour.a};
        Shape(cx - reach, cy - reach, cx + reach, cy + reach, rim, [&](float x, float y) { return inside(x, y, 0.0f); });
        Shape(cx - reach, cy - reach, cx + reach, cy + reach, colour,
              [&](float x, float y) { return inside(x, y, 0.35f); });
    }

    // The pad and the ball waiting on it, as every level starts.
    void PadAndBall(float padX)
    {
        const Rgba pad{0.75f, 0.85f, 1.0f, 1.0f};
        Shape(padX - 4.0f, 5.5f, padX + 4.0f, 8.5f, pad,
              [&](float x, float y) { return std::fabs(x - padX) <= 4.0f && std::fabs(y - 7.0f) <= 1.2f; });
        const Rgba ball{1.0f, 1.0f, 0.9f, 1.0f};
        Shape(padX - 2.0f, 8.0f, padX + 2.0f, 12.0f, ball,
              [&](float x, float y) { return std::hypot(x - padX, y - 10.0f) <= 1.4f; });
    }

    void CopyTo(std::vector<unsigned char>& bytes) const
    {
        bytes.resize(size_t(kCell) * kCell * 4);
        unsigned char* out = bytes.data();
        for (const Rgba& c : m_pixels)
            for (float v : {c.r, c.g, c.b, c.a})
                *out++ = static_cast<unsigned char>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
    }

private:
    void Blend(int x, int y, const Rgba& c, float coverage)
    {
        Rgba& d = m_pixels[size_t(y) * kCell + x];
        const float a = std::clamp(c.a * coverage, 0.0f, 1.0f);
        d.r = c.r * a + d.r * (1.0f - a);
        d.g = c.g * a + d.g * (1.0f - a);
        d.b = c.b * a + d.b * (1.0f - a);
    }

    std::vector<Rgba> m_pixels;
};

} // namespace

struct LevelPicture::Palettes {
    std::map<std::string, Palette> byTheme;
};

LevelPicture::LevelPicture() : m_palettes(std::make_unique<Palettes>())
{
    PaintEmpty();
}

LevelPicture::~LevelPicture() = default;

void LevelPicture::PaintEmpty()
{
    CellPicture picture;
    picture.Fill(Backdrop(0));
    picture.PadAndBall(15.0f);
    picture.CopyTo(m_bytes);
}

bool LevelPicture::Paint(const LevelList& list, const String& levelName)
{
    const String description = list.GetGameOf(levelName);
    std::unique_ptr<Game> game(Game::Create(description, levelName, nullptr));
    if (!game) {
        Log::Printf("LevelPicture::Paint : Cannot load '%s' with '%s'", levelName.c_str(), description.c_str());
        PaintEmpty();
        return false;
    }
    CellPicture picture;
    std::map<std::string, Palette>& palettes = m_palettes->byTheme;
    auto found = palettes.find(game->description.theme.Std());
    if (found == palettes.end())
        found = palettes.emplace(game->description.theme.Std(), ThemePalette(game->description.theme.Std())).first;
    // The groups where the level starts them.
    game->SetAnimationTime(0.0f);
    picture.Fill(Backdrop(game->level.background));
    // Light bricks first: the ball passes them, the others stand out over them.
    for (int pass = 0; pass < 2; ++pass)
        for (Brick* brick : game->bricks) {
            if (brick->GetType()->isLight != (pass == 0))
                continue;
            const size_t group = size_t(brick->group);
            brick->Update(group < game->level.groups.size() ? game->level.groups[group].GetMatrix() : Matrix4(),
                          0.0f);
            picture.Brick(*brick, BrickColour(found->second, *brick));
        }
    picture.PadAndBall(game->pad.position.x);
    picture.CopyTo(m_bytes);
    return true;
}

