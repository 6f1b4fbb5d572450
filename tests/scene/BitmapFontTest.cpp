/*
 * Loads bitmap font files and checks the grid they describe, the width measured for each glyph and
 * the width of whole texts. A font goes from its keys, through the optional WIDTHS picture whose
 * alpha gives the glyph widths, to TextWidth, which adds those widths up. Load returns a font that
 * nobody has counted yet, so a test must acquire and release it, which is what Free does. Failed
 * loads are checked by their log line and by the font's absence from the FontManager registry.
 */
#include "FontFiles.h"
#include "render/ImageFiles.h"
#include "render/Shader.h"
#include "scene/BitmapFont.h"
#include "scene/FontManager.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Frees a font nobody counted.
void Free(BitmapFont* font)
{
    // Acquire makes this the one holder, so Release drops the last count and the font goes. Null
    // is accepted, which lets a test pass on whatever Load gave.
    if (font) {
        font->Acquire();
        font->Release();
    }
}

struct GoodFile {
    const char* text;
    int32_t cellWidth, cellHeight, columns, rows, firstChar, compression;
    bool shader;
};

class BitmapFontGoodFile : public FontFiles, public ::testing::WithParamInterface<GoodFile> {};

TEST_P(BitmapFontGoodFile, ReadsTheKeysOverTheDefaults)
{
    Write("font.shader", "SHADER_BEGIN PASS 2D_OVERLAY SHADER_END");
    const std::string path = Write("f.bmfont", GetParam().text);
    BitmapFont* font = BitmapFont::Load(path);
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->GetName(), path);
    EXPECT_EQ(font->CellWidth(), GetParam().cellWidth);
    EXPECT_EQ(font->CellHeight(), GetParam().cellHeight);
    EXPECT_EQ(font->Columns(), GetParam().columns);
    EXPECT_EQ(font->Rows(), GetParam().rows);
    EXPECT_EQ(font->FirstChar(), GetParam().firstChar);
    EXPECT_EQ(font->Compression(), GetParam().compression);
    EXPECT_EQ(font->GlyphCount(), GetParam().columns * GetParam().rows);
    EXPECT_EQ(font->GetShader() != nullptr, GetParam().shader);
    // Loading the shader again must give the same pointer, so the font shares the registered
    // shader instead of holding one of its own. "$" in the file stands for ".", hence the name
    // used here.
    EXPECT_EQ(font->GetShader(), GetParam().shader ? Shader::Load("./font.shader") : nullptr);
    Free(font);
}

// The first file sets nothing and so lists the defaults: 16 by 16 cells, 16 by 16 of them, from
// character 32. In the last file -1.8 becomes -1, where rounding down would give -2.
INSTANTIATE_TEST_SUITE_P(
    Files, BitmapFontGoodFile,
    ::testing::Values(
        GoodFile{"FONT_BEGIN FONT_END", 16, 16, 16, 16, 32, 0, false},
        GoodFile{"FONT_BEGIN SHADER $/font.shader START_CHAR 0 GRID_SIZE 8 12 CHARS_IN_TEXTURE 32 8\n"
                 "X_COMPRESSION 2 FONT_END",
                 8, 12, 32, 8, 0, 2, true},
        // Keywords without regard to case, commas and comments as separators,
        // numbers truncated towards zero.
        GoodFile{"font_begin // a font\ngrid_size 12.9, 8.7 x_compression -1.8 start_char 33.5 Font_End", 12, 8,
                 16, 16, 33, -1, false}));

struct BadFile {
    const char* text;
    const char* logLine;
};

class BitmapFontBadFile : public FontFiles, public ::testing::WithParamInterface<BadFile> {};

TEST_P(BitmapFontBadFile, FailsWithItsLogLineAndLeavesNoFont)
{
    const std::string path = Write("bad.bmfont", GetParam().text);
    EXPECT_EQ(BitmapFont::Load(path), nullptr);
    String line = GetParam().logLine;
    // The scratch path is known only while the test runs, so the expected line carries "%s" and
    // the path is put in here. Lines without it stay as they are.
    line.ReplaceAll("%s", path.c_str());
    EXPECT_TRUE(Logged(line.Std())) << line.c_str();
    EXPECT_EQ(FontManager::Get().Get(path), nullptr) << "a failed font must leave the registry";
}

// A file can end between keys, in the middle of a pair of numbers or before a name, and all three
// give the same message. Tokens are numbered from 0: FONT_BEGIN is 0, START_CHAR 1, 32 is 2 and
// COLOUR 3.
INSTANTIATE_TEST_SUITE_P(
    Files, BitmapFontBadFile,
    ::testing::Values(BadFile{"FONT_START FONT_END", "Unknown first token: FONT_START"},
                      BadFile{"", "Unknown first token: "},
                      BadFile{"FONT_BEGIN GRID_SIZE 8 8", "Unexpected EoF in file: %s"},
                      BadFile{"FONT_BEGIN GRID_SIZE 8", "Unexpected EoF in file: %s"},
                      BadFile{"FONT_BEGIN WIDTHS", "Unexpected EoF in file: %s"},
                      BadFile{"FONT_BEGIN\nSTART_CHAR 32\nCOLOUR red FONT_END", "Unknown token 3, 'COLOUR' in file: %s"}));

// A shader that cannot be loaded fails the whole font, unlike a missing WIDTHS picture, which
// merely changes how glyphs are measured.
TEST_F(FontFiles, MissingFileOrShaderGivesNoFont)
{
    const std::string missing = m_user / "none.bmfont";
    EXPECT_EQ(BitmapFont::Load(missing), nullptr);
    EXPECT_TRUE(Logged("Could not load file: " + missing));
    const std::string path = Write("f.bmfont", "FONT_BEGIN SHADER $/none.shader FONT_END");
    EXPECT_EQ(BitmapFont::Load(path), nullptr);
    EXPECT_EQ(FontManager::Get().Get(path), nullptr);
}

TEST_F(FontFiles, GridValuesOutsideTheirRangeAreClamped)
{
    // Both ends of both ranges are tried. 1e12 does not fit in an int32_t, so the limit has to be
    // applied before the number is converted.
    const std::string path = Write("f.bmfont", "FONT_BEGIN GRID_SIZE 0 100000 CHARS_IN_TEXTURE -3 1e12 FONT_END");
    BitmapFont* font = BitmapFont::Load(path);
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->CellWidth(), 1);
    EXPECT_EQ(font->CellHeight(), BitmapFont::kMaxCellSize);
    EXPECT_EQ(font->Columns(), 1);
    EXPECT_EQ(font->Rows(), BitmapFont::kMaxCells);
    EXPECT_TRUE(Logged("BitmapFont::Load : GRID_SIZE 0 out of range, using 1 in file: " + path));
    // Two short of a one-pixel cell would be -1, but the width stops at 0.
    EXPECT_EQ(font->TextWidth("A"), 0) << "a one-pixel cell measures nothing";
    Free(font);
}

// Measuring from an in-memory 64x32 picture of 4x2 cells of 16 px,
// glyph 0 being character 30.
class GlyphWidths : public ::testing::Test {
protected:
    GlyphWidths() : m_image(64, 32, true)
    {
        // A placeholder, so that m_font is never null and the destructor has a font to release
        // even when a test loads none.
        m_font = new BitmapFont("widths-test");
        m_font->Acquire();
    }
    ~GlyphWidths() override { m_font->Release(); }

    // Loads a font from the text and makes it the fixture's font. On failure the previous font
    // stays in m_font and null is returned, so callers assert on the result. The file is needed
    // just for the load, so its folder lives no longer than this call.
    BitmapFont* Font(const char* text)
    {
        testing_support::TempFolder folder;
        const std::string path = folder / "f.bmfont";
        testing_support::WriteWholeFile(path, text);
        BitmapFont* font = BitmapFont::Load(path);
        if (font) {
            // The new font is counted before the old one is released. Were both the same font, the
            // opposite order could free it in between.
            font->Acquire();
            m_font->Release();
            m_font = font;
        }
        return font;
    }

    Image m_image;
    BitmapFont* m_font;
};

TEST_F(GlyphWidths, RightmostInkGivesTheWidthLastTwoColumnsAndSpaceExcepted)
{
    // Pixel rows count upwards from the bottom of the picture, while glyph rows count down from
    // the top. Glyph 0 therefore covers x 0 to 15 and y 16 to 31, and glyph 4 lies below it at y 0
    // to 15.
    ASSERT_TRUE(Font("FONT_BEGIN START_CHAR 30 CHARS_IN_TEXTURE 4 2 FONT_END"));
    // Glyph 0 (top left cell): ink up to column 9 of the cell.
    SetAlpha(m_image, 3, 20, 255);
    // An alpha of 1 already counts as ink. Column 9 is the rightmost one, so the width is 9 + 1 =
    // 10, and the ink in column 3 has no effect.
    SetAlpha(m_image, 9, 31, 1);
    // Glyph 1: ink only in the two rightmost columns.
    SetAlpha(m_image, 16 + 14, 16, 255);
    SetAlpha(m_image, 16 + 15, 31, 255);
    // Glyph 2 (character 32, the space): empty; glyph 3: fully inked.
    for (uint32_t x = 48; x < 64; ++x)
        for (uint32_t y = 16; y < 32; ++y)
            SetAlpha(m_image, x, y, 255);
    // Glyph 4 (bottom left cell): ink at its lowest row only.
    SetAlpha(m_image, 4, 0, 255);
    m_font->MeasureWidths(&m_image);
    EXPECT_EQ(m_font->Width(0), 10);
    EXPECT_EQ(m_font->Width(1), 0);
    // The space has no ink to measure and gets half the cell, 16 / 2 = 8.
    EXPECT_EQ(m_font->Width(2), 8);
    // Ink reaches column 15, but the last two columns are not looked at, so 14 is the most a
    // 16-pixel cell can give.
    EXPECT_EQ(m_font->Width(3), 14);
    EXPECT_EQ(m_font->Width(4), 5);
    EXPECT_EQ(m_font->Width(5), 0);
}

TEST_F(GlyphWidths, WithoutAlphaEveryGlyphButTheSpaceIsTwoShortOfTheCell)
{
    ASSERT_TRUE(Font("FONT_BEGIN START_CHAR 30 CHARS_IN_TEXTURE 4 2 FONT_END"));
    Image opaque(64, 32, false);
    m_font->MeasureWidths(&opaque);
    // Glyph 2 is character 30 + 2 = 32, the space, which keeps its half cell of 8.
    for (int32_t glyph = 0; glyph < 8; ++glyph)
        EXPECT_EQ(m_font->Width(glyph), glyph == 2 ? 8 : 14) << glyph;
    m_font->MeasureWidths(nullptr);
    EXPECT_EQ(m_font->Width(7), 14);
}

// The grid keeps its own size of 64 by 32 pixels and sits in the bottom left corner of the
// picture; it is not stretched to fit. The ink at (190, 90) lies beyond it and counts for nothing.
TEST_F(GlyphWidths, PicturesOfAnotherSizeMeasureOnlyTheGrid)
{
    ASSERT_TRUE(Font("FONT_BEGIN START_CHAR 30 CHARS_IN_TEXTURE 4 2 FONT_END"));
    Image large(200, 100, true);
    SetAlpha(large, 190, 90, 255);
    SetAlpha(large, 4, 5, 255);
    m_font->MeasureWidths(&large);
    EXPECT_EQ(m_font->Width(4), 5);
    Image small(20, 20, true);
    SetAlpha(small, 18, 3, 255);
    m_font->MeasureWidths(&small);
    // Glyph 0 starts at row 16 and the picture ends at row 19, so the cell is partly covered. It
    // is scanned and found empty, which gives 0 and not the 14 of a cell wholly outside.
    EXPECT_EQ(m_font->Width(0), 0) << "pixels outside the picture are transparent";
    // x = 18 is column 2 of the second cell, so the width is 3. Row 3 puts it in the lower row,
    // which makes it glyph 4 + 1 = 5.
    EXPECT_EQ(m_font->Width(5), 3);
}

TEST_F(GlyphWidths, CellsOutsideThePictureMeasureAsWithoutAlpha)
{
    // 4x4 cells over a picture of 2x2: the upper two rows and the right two
    // columns lie outside.
    ASSERT_TRUE(Font("FONT_BEGIN START_CHAR 30 CHARS_IN_TEXTURE 4 4 FONT_END"));
    Image picture(32, 32, true);
    SetAlpha(picture, 4, 0, 255);      // glyph 12, bottom left
    SetAlpha(picture, 16 + 6, 16, 255); // glyph 9
    m_font->MeasureWidths(&picture);
    // Glyphs 8, 9, 12 and 13 lie over the picture: 9 and 12 have ink in columns 6 and 4, the other
    // two are empty. The rest get 14, apart from the space at glyph 2.
    const int expected[16] = {14, 14, 8, 14, 14, 14, 14, 14, 0, 7, 14, 14, 5, 0, 14, 14};
    for (int32_t glyph = 0; glyph < 16; ++glyph)
        EXPECT_EQ(m_font->Width(glyph), expected[glyph]) << glyph;

    // The largest grid over a one-pixel picture: only one cell is scanned.
    ASSERT_TRUE(Font("FONT_BEGIN START_CHAR 0 GRID_SIZE 256 256 CHARS_IN_TEXTURE 256 256 FONT_END"));
    Image dot(1, 1, true);
    SetAlpha(dot, 0, 0, 255);
    m_font->MeasureWidths(&dot);
    // The bottom left cell is the first of row 255, which is glyph 255 * 256. The whole grid would
    // be 65536 pixels square, so visiting each of its pixels would mean 2^32 steps.
    EXPECT_EQ(m_font->Width(255 * 256), 1);
    EXPECT_EQ(m_font->Width(32), 128);
    EXPECT_EQ(m_font->Width(0), 254);
    EXPECT_EQ(m_font->Width(255 * 256 + 1), 254);
}

class FontLayout : public FontFiles {
protected:
    // A font of 2x2 cells of 16 px from character 65 ('A') whose 'A' is 10
    // and 'B' 12 pixels wide, compression 2.
    BitmapFont* Load()
    {
        std::vector<uint8_t> pixels(32 * 32 * 4, 0);
        // Sets just the alpha byte of a pixel, since widths depend on alpha alone. Everything else
        // stays fully transparent.
        auto ink = [&](int x, int y) { pixels[(size_t(y) * 32 + x) * 4 + 3] = 255; };
        ink(9, 31 - 3);   // 'A', top left, the picture's first row is its top
        // Column 27 is column 11 of the second cell, which makes 'B' 12 wide, as column 9 makes
        // 'A' 10 wide.
        ink(16 + 11, 31 - 8);
        const std::string picture = m_user / "w.png";
        EXPECT_TRUE(image_files::Save(picture, 32, 32, 4, pixels));
        const std::string path = Write("f.bmfont", "FONT_BEGIN WIDTHS $/w.png START_CHAR 65 "
                                                   "CHARS_IN_TEXTURE 2 2 X_COMPRESSION 2 FONT_END");
        return BitmapFont::Load(path);
    }
};

// The compression is taken off between glyphs, once less than there are glyphs: "ABBA" is 10 + 12
// + 12 + 10 - 3 * 2 = 38. The same sum for no glyphs is 0 - (-1) * 2, so an empty text measures 2.
TEST_F(FontLayout, WidthsOfTextAddGlyphsLessTheCompression)
{
    BitmapFont* font = Load();
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->TextWidth("A"), 10);
    EXPECT_EQ(font->TextWidth("AB"), 20);
    EXPECT_EQ(font->TextWidth("ABBA"), 38);
    EXPECT_EQ(font->TextWidth(""), 2);
    Free(font);
}

// A skipped character takes no compression either: "@A" would be 8 if '@' were counted as a glyph
// of width 0.
TEST_F(FontLayout, CharactersWithoutAGlyphAddNothing)
{
    BitmapFont* font = Load();
    ASSERT_NE(font, nullptr);
    // '@' lies below the first character, 'E' past the four glyphs, and
    // bytes above 127 must not wrap around to a glyph.
    EXPECT_EQ(font->TextWidth("@A"), 10);
    EXPECT_EQ(font->TextWidth("AE"), 10);
    EXPECT_EQ(font->TextWidth(String("A\xC1\xFF")), 10);
    int32_t glyph = -1;
    EXPECT_TRUE(font->GlyphOf('D', glyph));
    EXPECT_EQ(glyph, 3);
    // 0xC1 is 193, so its glyph would be 193 - 65 = 128, far past the four there are. Read as a
    // signed char it would be negative.
    EXPECT_FALSE(font->GlyphOf(0xC1, glyph));
    Free(font);
}

TEST_F(FontLayout, MissingWidthsPictureIsLoggedAndMeasuredAsOpaque)
{
    const std::string path = Write("f.bmfont", "FONT_BEGIN WIDTHS $/none.png FONT_END");
    BitmapFont* font = BitmapFont::Load(path);
    ASSERT_NE(font, nullptr);
    EXPECT_TRUE(Logged("BitmapFont::LoadWidths : Could not load image: './none.png'"));
    // Three letters at 16 - 2 = 14 and a space at 8 make 50, with the default compression of 0.
    EXPECT_EQ(font->TextWidth("ab c"), 14 * 3 + 8);
    Free(font);

    // 256 by 256 fits the default grid of 16 by 16 cells of 16 pixels, so the missing alpha
    // channel is the one thing that sets this picture apart.
    ASSERT_TRUE(image_files::SaveFilled(m_user / "rgb.png", 256, 256, {0, 0, 0}));
    const std::string rgb = Write("g.bmfont", "FONT_BEGIN WIDTHS $/rgb.png FONT_END");
    font = BitmapFont::Load(rgb);
    ASSERT_NE(font, nullptr);
    EXPECT_TRUE(Logged("BitmapFont::LoadWidths : Image: './rgb.png' has no alpha channel"));
    EXPECT_EQ(font->TextWidth("x"), 14);
    Free(font);
}

// Names in a font file come from data: one that leaves the data folders
// is refused with a log line. A refused shader fails the font; a refused
// picture is not read, so the font measures as without one.
TEST_F(FontLayout, NamesLeavingTheDataFoldersAreRefused)
{
    Write("font.shader", "SHADER_BEGIN PASS 2D_OVERLAY SHADER_END");
    for (const char* shader : {"../font.shader", "$/../font.shader", "/font.shader"}) {
        const std::string path = Write("s.bmfont", std::string("FONT_BEGIN SHADER ") + shader + " FONT_END");
        EXPECT_EQ(BitmapFont::Load(path), nullptr) << shader;
        String name = shader;
        // The log shows the name after "$" has become ".", so "$/../font.shader" is reported as
        // "./../font.shader".
        name.ReplaceAll("$", ".");
        EXPECT_TRUE(Logged(std::string("BitmapFont::Load : Refused file name '") + name.c_str() + "'")) << shader;
    }
    // The layout font writes the picture.
    BitmapFont* layout = Load();
    ASSERT_NE(layout, nullptr);
    Free(layout);
    // The picture exists under this absolute path and could be read, so what keeps it out is the
    // refusal of its name.
    const std::string picture = m_user / "w.png";
    const std::string path = Write("w.bmfont", "FONT_BEGIN SHADER $/font.shader WIDTHS " + picture +
                                                   " START_CHAR 65 CHARS_IN_TEXTURE 2 2 FONT_END");
    BitmapFont* font = BitmapFont::Load(path);
    ASSERT_NE(font, nullptr);
    EXPECT_TRUE(Logged("BitmapFont::Load : Refused file name '" + picture + "'"));
    // A message about a failed load would mean that the refused name had still been tried.
    EXPECT_FALSE(Logged("BitmapFont::LoadWidths : Could not load image: '" + picture + "'"));
    // Measured as without a picture: every glyph two short of its cell.
    EXPECT_EQ(font->TextWidth("AB"), 28);
    Free(font);
}

} // namespace
