// make-fonts <generated root> <font folder>
// Renders the bitmap-font pictures: a grid of 16 x 16 cells, character
// 32 + i in column i mod 16 and row i / 16 from the top, white with the glyph
// coverage as alpha, ink left-aligned one pixel in from the cell's left edge
// and kept out of the cell's two rightmost columns (the width measurement
// never looks there). Written as RGBA PNG so the same input gives the same
// bytes.
#include "PngFile.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr int kColumns = 16;
constexpr int kRows = 16;
constexpr int kFirstChar = 32;

struct FontPicture {
    const char* output;   // below <generated root>
    const char* fontFile; // below <font folder>
    int cell;             // cell size in pixels
    int pixelSize;        // FreeType pixel size
};

const FontPicture kPictures[] = {
    {"data/gui/guifont/font.png", "DejaVuSans-Bold.ttf", 16, 13},
    {"data/gui/smallfont/font.png", "DejaVuSans.ttf", 12, 10},
    // The bonus-info screen draws at half size and less: a large picture
    // keeps its text sharp there.
    {"data/gui/smallfont/info.png", "DejaVuSans.ttf", 28, 24},
};

bool Render(FT_Library library, const FontPicture& picture, const std::string& root, const std::string& fonts)
{
    FT_Face face = nullptr;
    const std::string fontPath = fonts + "/" + picture.fontFile;
    if (FT_New_Face(library, fontPath.c_str(), 0, &face) != 0) {
        std::fprintf(stderr, "make-fonts: cannot open %s\n", fontPath.c_str());
        return false;
    }
    FT_Set_Pixel_Sizes(face, 0, FT_UInt(picture.pixelSize));
    const int size = picture.cell * kColumns;
    const int height = picture.cell * kRows;
    std::vector<unsigned char> rgba(size_t(size) * height * 4, 0);
    for (size_t i = 0; i < rgba.size(); i += 4)
        rgba[i] = rgba[i + 1] = rgba[i + 2] = 255;
    // Baseline so that the ascender fits the cell's top.
    const int ascender = int(face->size->metrics.ascender >> 6);
    const int baseline = ascender < picture.cell - 1 ? ascender : picture.cell - 1;

    for (int glyph = 0; glyph < kColumns * kRows; ++glyph) {
        const unsigned long code = static_cast<unsigned long>(kFirstChar + glyph);
        // Latin-1 codes are their Unicode points; control codes stay empty.
        if (code == 32 || (code >= 127 && code < 160) || code > 255)
            continue;
        if (FT_Load_Char(face, code, FT_LOAD_RENDER | FT_LOAD_TARGET_NORMAL) != 0)
            continue;
        const FT_Bitmap& bitmap = face->glyph->bitmap;
        const int left = 1 + (face->glyph->bitmap_left > 0 ? face->glyph->bitmap_left : 0);
        const int top = baseline - face->glyph->bitmap_top;
        const int cellX = (glyph % kColumns) * picture.cell;
        const int cellY = (glyph / kColumns) * picture.cell;
        for (unsigned row = 0; row < bitmap.rows; ++row) {
            const int y = top + int(row);
            if (y < 0 || y >= picture.cell)
                continue;
            for (unsigned column = 0; column < bitmap.width; ++column) {
                const int x = left + int(column);
                if (x >= picture.cell - 2)
                    break;
                const unsigned char coverage = bitmap.buffer[int(row) * bitmap.pitch + int(column)];
                rgba[(size_t(cellY + y) * size + cellX + x) * 4 + 3] = coverage;
            }
        }
    }
    FT_Done_Face(face);
    const std::string out = root + "/" + picture.output;
    if (!png_file::WritePng(out, size, height, rgba)) {
        std::fprintf(stderr, "make-fonts: cannot write %s\n", out.c_str());
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: make-fonts <generated root> <font folder>\n");
        return 2;
    }
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0)
        return 1;
    bool ok = true;
    for (const FontPicture& picture : kPictures)
        ok = Render(library, picture, argv[1], argv[2]) && ok;
    FT_Done_FreeType(library);
    return ok ? 0 : 1;
}
