#include "render/Image.h"
#include "scene/BitmapFont.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

namespace {

struct FontPictureRow {
    const char* file; // below the generated data
    int cell;         // pixels per cell side
};

class ShippedFontPictureTest : public ::testing::TestWithParam<FontPictureRow> {};

// Characters 32 to 255 in a grid of 16 x 16 cells from the top left. A glyph
// whose ink reaches the third column from a cell's right edge was cut there
// (the generator keeps ink out of the last three), and every printable
// character has ink.
TEST_P(ShippedFontPictureTest, EveryGlyphKeepsAllItsInk)
{
    const FontPictureRow& row = GetParam();
    const std::string path = std::string(VORLIX_GENERATED_DATA) + "/" + row.file;
    std::unique_ptr<Image> picture(Image::Load(path.c_str()));
    ASSERT_NE(picture, nullptr) << path;
    ASSERT_TRUE(picture->HasAlpha());
    ASSERT_EQ(picture->Width(), uint32_t(16 * row.cell));
    ASSERT_EQ(picture->Height(), uint32_t(16 * row.cell));
    auto alpha = [&](int x, int y) { return picture->GetPixel(uint32_t(x), picture->Height() - 1 - uint32_t(y)) & 0xff; };
    // Typing takes only characters that have ink in every font.
    for (char32_t code = 0; code < 0x300; ++code) {
        const bool inked = code > 32 && code <= 255 && !(code >= 127 && code <= 160);
        EXPECT_TRUE(code == 32 || inked || !BitmapFont::IsGameCharacter(code)) << code;
    }
    for (int code = 33; code < 256; ++code) {
        if (code >= 127 && code <= 160)
            continue; // control codes and the no-break space have no ink
        const int cellX = (code - 32) % 16 * row.cell, cellY = (code - 32) / 16 * row.cell;
        int ink = 0;
        for (int y = 0; y < row.cell; ++y)
            for (int x = 0; x < row.cell; ++x)
                if (alpha(cellX + x, cellY + y) != 0) {
                    ++ink;
                    EXPECT_LT(x, row.cell - 3) << "character " << code << " was cut at row " << y;
                }
        EXPECT_GT(ink, 0) << "character " << code;
    }
    // A glyph that did not fit its cell is drawn smaller, and one with a
    // descender then comes out shorter than its ascending twin: a cell too
    // small for the font's size.
    auto inkRows = [&](char c) {
        const int cellX = (c - 32) % 16 * row.cell, cellY = (c - 32) / 16 * row.cell;
        int first = row.cell, last = -1;
        for (int y = 0; y < row.cell; ++y)
            for (int x = 0; x < row.cell; ++x)
                if (alpha(cellX + x, cellY + y) != 0) {
                    first = std::min(first, y);
                    last = std::max(last, y);
                }
        return last - first + 1;
    };
    for (const char* pair : {"pb", "qd", "gd", "yk"})
        EXPECT_GE(inkRows(pair[0]) + 1, inkRows(pair[1])) << pair[0] << " against " << pair[1];
}

INSTANTIATE_TEST_SUITE_P(Pictures, ShippedFontPictureTest,
                         ::testing::Values(FontPictureRow{"data/gui/guifont/font.png", 16},
                                           FontPictureRow{"data/gui/smallfont/font.png", 12},
                                           FontPictureRow{"data/gui/editorfont/font.png", 14}));

} // namespace
