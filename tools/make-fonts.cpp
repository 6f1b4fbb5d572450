// make-fonts <generated root> <font folder>
// Renders the bitmap-font pictures: a grid of 16 x 16 cells, character
// 32 + i in column i mod 16 and row i / 16 from the top, white with the glyph
// coverage as alpha, ink left-aligned one pixel in from the cell's left edge
// and kept out of the cell's three rightmost columns (the width measurement
// never looks at the last two; the third keeps a glyph from touching them).
// A glyph that would not fit is drawn at a smaller size, never cut. Written
// as RGBA PNG so the same input gives the same bytes.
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
constexpr int kSmallestPixelSize = 6;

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
    {"data/gui/editorfont/font.png", "DejaVuSansCondensed.ttf", 14, 11},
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
    bool ok = true;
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
        // A glyph too wide or tall for its cell at the font's size is drawn
        // smaller: cutting it would lose ink.
        bool placed = false;
        for (int pixels = picture.pixelSize; pixels >= kSmallestPixelSize && !placed; --pixels) {
            FT_Set_Pixel_Sizes(face, 0, FT_UInt(pixels));
            if (FT_Load_Char(face, code, FT_LOAD_RENDER | FT_LOAD_TARGET_NORMAL) != 0)
                break;
            const FT_Bitmap& bitmap = face->glyph->bitmap;
            const int width = int(bitmap.width), rows = int(bitmap.rows);
            // Ink starts one column in, after the glyph's own bearing where
            // that leaves room, and ends a column before the two the width
            // measurement skips.
            const int room = picture.cell - 3;
            int left = 1 + (face->glyph->bitmap_left > 0 ? face->glyph->bitmap_left : 0);
            if (left + width > room)
                left = 1;
            const int top = baseline - face->glyph->bitmap_top;
            if (left + width > room || top < 0 || top + rows > picture.cell)
                continue;
            const int cellX = (glyph % kColumns) * picture.cell;
            const int cellY = (glyph / kColumns) * picture.cell;
            for (int row = 0; row < rows; ++row)
                for (int column = 0; column < width; ++column)
                    rgba[(size_t(cellY + top + row) * size + cellX + left + column) * 4 + 3] =
                        bitmap.buffer[row * bitmap.pitch + column];
            placed = true;
        }
        if (!placed) {
            std::fprintf(stderr, "make-fonts: character %lu does not fit a cell of %d pixels\n", code, picture.cell);
            ok = false;
        }
    }
    FT_Done_Face(face);
    const std::string out = root + "/" + picture.output;
    if (!ok)
        return false;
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
