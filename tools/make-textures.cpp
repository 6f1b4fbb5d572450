// make-textures <generated root> <brick palette> [<texture script> <picture>]...
// Draws the effect textures: "data/particle/glow.png", a 64 x 64 white
// disc whose alpha falls from 255 at the centre to 0 at the rim along
// (1 - r^2)^2, so particles and glows show as soft round spots.
// And the brick palette from the palette file (tools/brick-palette.txt):
// 16 x 4 texels, one column per colour line, the rows from the bottom up the
// face, top and side shades; "data/models/bricks/palette_flat.png" holds
// the shades with the colour's alpha, "palette_lit.png" the colour itself in
// every row, opaque. Unused texels are black.
// And the sky behind the menu and the loading clock, painted by its texture
// script into the picture named after it (below the generated root) here
// rather than when the game starts: as a plain texture it needs no mipmaps,
// and it is only ever magnified, on every idle menu frame.
#include "PngFile.h"
#include "core/Tokenizer.h"
#include "texscript/TextureCanvas.h"
#include "texscript/TextureScriptParser.h"
#include "texscript/TextureScriptSymbol.h"
#include "texscript/TextureScriptSymbolTable.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

bool WriteGlow(const std::string& root)
{
    constexpr int kSize = 64;
    std::vector<unsigned char> rgba(size_t(kSize) * kSize * 4, 255);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const double dx = (x + 0.5) / (kSize / 2.0) - 1.0, dy = (y + 0.5) / (kSize / 2.0) - 1.0;
            const double fall = 1.0 - (dx * dx + dy * dy);
            const double alpha = fall > 0.0 ? fall * fall : 0.0;
            rgba[(size_t(y) * kSize + x) * 4 + 3] = static_cast<unsigned char>(std::lround(alpha * 255.0));
        }
    return png_file::WritePng(root + "/data/particle/glow.png", kSize, kSize, rgba);
}

bool WritePalette(const std::string& root, const std::string& paletteFile)
{
    constexpr int kWidth = 16, kHeight = 4, kShades = 3;
    std::ifstream in(paletteFile);
    if (!in)
        return false;
    std::vector<unsigned char> flat(size_t(kWidth) * kHeight * 4, 0), lit(size_t(kWidth) * kHeight * 4, 0);
    for (size_t i = 3; i < lit.size(); i += 4)
        flat[i] = lit[i] = 255;
    std::string line;
    int column = 0;
    while (std::getline(in, line)) {
        if (line.empty() || line.compare(0, 2, "//") == 0)
            continue;
        std::istringstream fields(line);
        std::string name;
        int alpha = 0, base[3] = {}, shade[kShades][3] = {};
        fields >> name >> alpha >> base[0] >> base[1] >> base[2];
        for (auto& s : shade)
            fields >> s[0] >> s[1] >> s[2];
        if (!fields || column >= kWidth) {
            std::fprintf(stderr, "make-textures: bad palette line: %s\n", line.c_str());
            return false;
        }
        for (int row = 0; row < kShades; ++row) {
            // PNG rows run from the top; the texture's t from the bottom.
            const size_t at = (size_t(kHeight - 1 - row) * kWidth + size_t(column)) * 4;
            for (int c = 0; c < 3; ++c) {
                flat[at + size_t(c)] = static_cast<unsigned char>(shade[row][c]);
                lit[at + size_t(c)] = static_cast<unsigned char>(base[c]);
            }
            flat[at + 3] = static_cast<unsigned char>(alpha);
        }
        ++column;
    }
    return png_file::WritePng(root + "/data/models/bricks/palette_flat.png", kWidth, kHeight, flat) &&
           png_file::WritePng(root + "/data/models/bricks/palette_lit.png", kWidth, kHeight, lit);
}

bool WriteScripted(const std::string& script, const std::string& path)
{
    std::unique_ptr<Tokenizer> text = Tokenizer::Open(script.c_str());
    if (!text)
        return false;
    TextureScriptSymbolTable symbols;
    TextureScriptParser parser(&symbols);
    if (!parser.LoadScript(text.get()))
        return false;
    const TextureScriptSymbol* result = symbols.At(parser.ExecuteScript());
    if (!result || !result->canvas || !result->canvas->HasImage())
        return false;
    const TextureCanvas& image = *result->canvas;
    const int width = image.Width(), height = image.Height(), channels = image.Channels();
    std::vector<unsigned char> rgba(size_t(width) * height * 4, 255);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // The canvas's first row is the texture's bottom, the PNG's last.
            const unsigned char* texel = image.Pixels() + (size_t(y) * width + size_t(x)) * size_t(channels);
            unsigned char* out = &rgba[(size_t(height - 1 - y) * width + size_t(x)) * 4];
            for (int c = 0; c < channels; ++c)
                out[c] = texel[c];
        }
    return png_file::WritePng(path, width, height, rgba);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3 || argc % 2 != 1) {
        std::fprintf(stderr, "usage: make-textures <generated root> <brick palette> [<texture script> <picture>]...\n");
        return 2;
    }
    if (!WriteGlow(argv[1])) {
        std::fprintf(stderr, "make-textures: cannot write the glow\n");
        return 1;
    }
    if (!WritePalette(argv[1], argv[2])) {
        std::fprintf(stderr, "make-textures: cannot draw the brick palette from %s\n", argv[2]);
        return 1;
    }
    for (int i = 3; i + 1 < argc; i += 2)
        if (!WriteScripted(argv[i], std::string(argv[1]) + "/" + argv[i + 1])) {
            std::fprintf(stderr, "make-textures: cannot paint %s from %s\n", argv[i + 1], argv[i]);
            return 1;
        }
    return 0;
}
