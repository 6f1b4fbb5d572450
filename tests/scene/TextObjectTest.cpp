/*
 * Exercises fonts and the text objects that draw with them, from loading to pixels. One group
 * writes tiny font files and checks reference counts, the name registry, failed loads and the
 * queue of text entries. The other copies the shipped fonts into a temporary folder, draws strings
 * in a 320 by 240 window and reads the pixels back. Text goes through SetFont, then one of the Add
 * calls, then OwnerDraw, called directly or by a render list, which empties the queue. Laid-out
 * strings are cached between draws, and several tests count how many are made, kept and dropped.
 */
#include "FontFiles.h"
#include "render/GlFixture.h"
#include "render/GlPixels.h"
#include "render/RenderList.h"
#include "render/Shader.h"
#include "render/Texture.h"
#include "scene/BitmapFont.h"
#include "scene/FontManager.h"
#include "scene/TextObject.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

using gl_pixels::Rgba;

// Works on small font files written for each test. The cells are 8 by 10, from which the tests
// expect a font height of 10 and a space 4 wide.
class TextObjectFiles : public FontFiles {
protected:
    void SetUp() override
    {
        FontFiles::SetUp();
        Write("font.shader", "SHADER_BEGIN PASS 2D_OVERLAY SHADER_END");
        // The shader is looked up later as ./font.shader, the name that $/font.shader turns into
        // here.
        m_font = Write("f.bmfont", "FONT_BEGIN SHADER $/font.shader GRID_SIZE 8 10 FONT_END");
    }
    std::string m_font;
};

TEST_F(TextObjectFiles, SetFontCountsTheFontAndPutsItsShaderOnTheItem)
{
    TextObject text;
    // The item carries a pointer back to its text object, which is how a render list can reach the
    // object's OwnerDraw.
    EXPECT_EQ(text.Item().owner, &text);
    EXPECT_EQ(text.Item().GetMesh() != nullptr, true);
    ASSERT_TRUE(text.SetFont(m_font));
    BitmapFont* font = text.GetFont();
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->Count(), 1);
    EXPECT_EQ(text.Item().GetShader(), font->GetShader());
    EXPECT_EQ(text.Item().variant, font->GetShader());
    // The qualified call picks the count of the RefCounted base.
    EXPECT_EQ(font->GetShader()->RefCounted::Count(), 2) << "counted by the font and by the item";
    EXPECT_EQ(text.GetFontHeight(), 10);
    EXPECT_EQ(text.TextWidth(" "), 4);

    TextObject other;
    ASSERT_TRUE(other.SetFont(m_font));
    EXPECT_EQ(other.GetFont(), font) << "the same name is the same font";
    EXPECT_EQ(font->Count(), 2);
}

TEST_F(TextObjectFiles, AFontKeptElsewhereKeepsItsShaderAfterTheTextObjectsGo)
{
    BitmapFont* font = BitmapFont::Load(m_font);
    ASSERT_NE(font, nullptr);
    // This hold keeps the font, and through it the shader, alive once the text object below is
    // destroyed.
    font->Acquire();
    Shader* shader = font->GetShader();
    {
        TextObject text;
        ASSERT_TRUE(text.SetFont(m_font));
    }
    // The text object has dropped its hold on the font and its item's hold on the shader, yet the
    // same shader must still be found because the font holds it.
    EXPECT_EQ(Shader::Find("./font.shader"), shader);
    TextObject again;
    ASSERT_TRUE(again.SetFont(m_font));
    EXPECT_EQ(again.Item().GetShader(), shader);
    // One count is the font's and one is the new item's; a third would mean that the destroyed
    // text object had leaked its hold.
    EXPECT_EQ(shader->RefCounted::Count(), 2);
    font->Release();
}

TEST_F(TextObjectFiles, TheRegistryKeepsNamesExactlyAsGiven)
{
    TextObject lower;
    TextObject upper;
    // Same file through another spelling of the folder: another name.
    const std::string other = m_user.Path() + "/./f.bmfont";
    ASSERT_TRUE(lower.SetFont(m_font));
    ASSERT_TRUE(upper.SetFont(other));
    EXPECT_NE(lower.GetFont(), upper.GetFont());
    EXPECT_EQ(FontManager::Get().Get(m_font), lower.GetFont());
    EXPECT_EQ(FontManager::Get().Get(other), upper.GetFont());

    // Names differing in letter case are two fonts, each read from its file.
    const std::string wide = Write("font_wide.bmfont", "FONT_BEGIN SHADER $/font.shader X_COMPRESSION -1 FONT_END");
    // The two names differ only in the case of the first letter, so the file system must tell case
    // apart, or this write would replace the file before it.
    const std::string Wide = Write("Font_wide.bmfont", "FONT_BEGIN SHADER $/font.shader X_COMPRESSION 3 FONT_END");
    // Moving both objects to new fonts also takes the last holders from the two fonts above, which
    // the final check relies on.
    ASSERT_TRUE(lower.SetFont(wide));
    ASSERT_TRUE(upper.SetFont(Wide));
    EXPECT_NE(lower.GetFont(), upper.GetFont());
    // The expected widths -1 and 3 are the X_COMPRESSION values of the two files, so they show
    // which file each font was read from.
    EXPECT_EQ(lower.TextWidth(""), -1);
    EXPECT_EQ(upper.TextWidth(""), 3);
    EXPECT_EQ(FontManager::Get().Get(m_font), nullptr) << "a font nobody counts any more is gone";
}

TEST_F(TextObjectFiles, AFailedSetFontLeavesNoFontAndNothingToDraw)
{
    TextObject text;
    ASSERT_TRUE(text.SetFont(m_font));
    // A failed load does not fall back to the earlier font: the object lets go of it, and as it
    // was the only holder, both the font and its shader vanish from their registries.
    EXPECT_FALSE(text.SetFont(m_user / "none.bmfont"));
    EXPECT_EQ(text.GetFont(), nullptr);
    EXPECT_EQ(text.Item().GetShader(), nullptr);
    EXPECT_EQ(text.GetFontHeight(), 0);
    EXPECT_EQ(text.TextWidth("abc"), 0);
    EXPECT_EQ(FontManager::Get().Get(m_font), nullptr);
    EXPECT_EQ(Shader::Find("./font.shader"), nullptr) << "the font's shader goes with its last holder";

    // Text added while there is no font must not stay behind, or it would turn up later when a
    // font is set.
    text.AddText(Vector2(1, 2), "lost");
    RenderList list;
    text.AddToRenderList(list);
    EXPECT_TRUE(list.Items().empty()) << "an item without a shader must not be submitted";
    EXPECT_TRUE(text.Entries().empty());

    // This file parses as a font but names no shader. SetFont refuses it and must also leave no
    // entry under its name in the registry.
    const std::string bare = Write("bare.bmfont", "FONT_BEGIN FONT_END");
    EXPECT_FALSE(text.SetFont(bare));
    EXPECT_TRUE(Logged("TextObject::SetFont : Font '" + bare + "' has no shader"));
    EXPECT_EQ(FontManager::Get().Get(bare), nullptr);
}

TEST_F(TextObjectFiles, EntriesQueueInOrderWithTheirDefaultsAndOwnerDrawEmptiesThem)
{
    TextObject text;
    ASSERT_TRUE(text.SetFont(m_font));
    text.AddText(Vector2(1, 2), "one");
    text.AddTextColored(Vector2(3, 4), ColorRGBA{10, 20, 30, 40}, "two");
    // The three Add calls differ in how much they let the caller choose: position only, then
    // colour, then scale as well. What is left out becomes opaque white and scale 1.
    text.AddTextFull(Vector2(5, 6), ColorRGBA{1, 2, 3, 4}, Vector2(2, 0.5f), "three");
    ASSERT_EQ(text.Entries().size(), 3u);
    const TextEntry& a = text.Entries()[0];
    EXPECT_EQ(a.text, "one");
    EXPECT_EQ(a.colour, (ColorRGBA{255, 255, 255, 255}));
    EXPECT_EQ(a.scaleX, 1.0f);
    EXPECT_EQ(a.scaleY, 1.0f);
    const TextEntry& b = text.Entries()[1];
    EXPECT_EQ(b.x, 3.0f);
    EXPECT_EQ(b.colour, (ColorRGBA{10, 20, 30, 40}));
    const TextEntry& c = text.Entries()[2];
    EXPECT_EQ(c.y, 6.0f);
    EXPECT_EQ(c.scaleX, 2.0f);
    EXPECT_EQ(c.scaleY, 0.5f);

    RenderList list;
    text.AddToRenderList(list);
    ASSERT_EQ(list.Items().size(), 1u);
    // The list holds the address of the item inside the text object, so the object has to outlive
    // the list's use of it.
    EXPECT_EQ(list.Items()[0], &text.Item());
    // Drawing consumes the queue, so a string that should stay on screen has to be added again for
    // each frame.
    text.OwnerDraw(0);
    EXPECT_TRUE(text.Entries().empty());
}

// The shipped menu font, its text files from the source tree and its
// picture as the build renders it, drawn in a real window.
class ShippedFontDraw : public GlFixture {
protected:
    // Builds a game folder under the temporary one and makes it the working folder, so that
    // relative names such as data/gui/guifont/font.bmfont resolve there.
    void SetUp() override
    {
        GlFixture::SetUp();
        // A skip inside the base SetUp only leaves that function, so it has to be tested here
        // before a window is opened.
        if (IsSkipped())
            return;
        ASSERT_EQ(Open(320, 240), "");
        namespace fs = std::filesystem;
        for (const char* font : {"data/gui/guifont", "data/gui/smallfont"}) {
            const fs::path folder = fs::path(m_user.Path()) / font;
            fs::create_directories(folder);
            for (const auto& file : fs::directory_iterator(fs::path(VORLIX_SOURCE_DIR) / font))
                fs::copy_file(file.path(), folder / file.path().filename());
            // Without options copy_file fails if the target exists, so the source folder must not
            // hold a font.png of its own.
            fs::copy_file(fs::path(VORLIX_GENERATED_DATA) / font / "font.png", folder / "font.png");
            // The widths picture is optional: it is copied only for a font folder that has one.
            if (fs::exists(fs::path(VORLIX_GENERATED_DATA) / font / "info.png"))
                fs::copy_file(fs::path(VORLIX_GENERATED_DATA) / font / "info.png", folder / "info.png");
        }
        // The shipped files name each other relative to the game's folder.
        m_oldFolder = fs::current_path();
        // The working folder belongs to the whole process, so TearDown has to put the old one back
        // for the tests that follow.
        fs::current_path(m_user.Path());
    }
    void TearDown() override
    {
        // Empty when SetUp left early, after a skip or a failed assertion; then the working folder
        // was never changed and there is nothing to restore.
        if (!m_oldFolder.empty())
            std::filesystem::current_path(m_oldFolder);
        GlFixture::TearDown();
    }
    // Draws what the text holds as the font's shader sets it up around its
    // OwnerDraw, over black, and reads the whole window back.
    static std::vector<unsigned char> DrawAndRead(TextObject& text)
    {
        gl_pixels::PixelProjection(320, 240);
        glEnable(GL_TEXTURE_2D);
        // OwnerDraw is called here without a render list, so texture and blending have to be set
        // by hand. The first texture of the shader holds the glyphs.
        text.GetFont()->GetShader()->Textures()[0]->Bind();
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        // This empties the queue, so each call of the helper shows only the strings added since
        // the last draw.
        text.OwnerDraw(0);
        glDisable(GL_BLEND);
        glDisable(GL_TEXTURE_2D);
        // Four bytes per pixel make 307200 bytes. A row of 1280 bytes is a multiple of 4, so
        // OpenGL's default row alignment adds no padding.
        std::vector<unsigned char> pixels(320 * 240 * 4);
        // Row 0 is the bottom row of the window. The tests compare rows directly with the text's
        // y, which therefore counts upwards from the bottom.
        glReadPixels(0, 0, 320, 240, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        return pixels;
    }
    std::filesystem::path m_oldFolder;
};

// A font measures its widths from its own texture when that holds the
// widths picture, instead of reading the file a second time: the widths are
// those the file itself gives (a copy of the font file without its shader
// reads the picture).
TEST_F(ShippedFontDraw, WidthsFromTheFontsOwnTextureAreThoseOfItsPicture)
{
    for (const char* name : {"data/gui/guifont/font.bmfont", "data/gui/smallfont/white.bmfont",
                             "data/gui/smallfont/font.bmfont"}) {
        TextObject text;
        ASSERT_TRUE(text.SetFont(name)) << LogText();
        const BitmapFont* font = text.GetFont();
        std::string source = testing_support::ReadWholeFile(name);
        const size_t shader = source.find("SHADER ");
        ASSERT_NE(shader, std::string::npos) << name;
        // Cuts from the word SHADER up to the line end but leaves the newline, so the lines around
        // it stay separate and all other settings are kept.
        source.erase(shader, source.find('\n', shader) - shader);
        const std::string unshaded = m_user / "unshaded.bmfont";
        testing_support::WriteWholeFile(unshaded, source);
        BitmapFont* file = BitmapFont::Load(unshaded);
        ASSERT_NE(file, nullptr) << LogText();
        // Nothing else holds this font, so the test counts itself as a holder while it compares.
        file->Acquire();
        ASSERT_EQ(file->GlyphCount(), font->GlyphCount()) << name;
        int inked = 0;
        for (int32_t glyph = 0; glyph < font->GlyphCount(); ++glyph) {
            EXPECT_EQ(font->Width(glyph), file->Width(glyph)) << name << " glyph " << glyph;
            // Counts glyphs whose width lies strictly between 0 and the cell width less 2. Without
            // it the test would pass if both fonts agreed on useless widths, such as 0 for each
            // glyph.
            inked += font->Width(glyph) > 0 && font->Width(glyph) < font->CellWidth() - 2;
        }
        EXPECT_GT(inked, 60) << name;
        // Balances the Acquire above. The next round writes other contents under the same file
        // name, so no holder of this font may remain.
        file->Release();
    }
}

// A string drawn in one call from its laid-out quads shows the pixels its
// glyph lists show (within a rounding step), at any scale; its quads are kept while it is queued
// frame after frame and dropped after a frame that drew other strings.
TEST_F(ShippedFontDraw, LaidOutStringsDrawThePixelsOfTheGlyphListsAndAreKeptWhileShown)
{
    TextObject text;
    ASSERT_TRUE(text.SetFont("data/gui/smallfont/font.bmfont")) << LogText();
    // The cases cover whole and fractional positions, equal and unequal scales, and a letter of
    // two UTF-8 bytes.
    const struct {
        float x, y, sx, sy;
        const char* words;
    } cases[] = {{10, 20, 1.0f, 1.0f, "Score: 11010"}, {33.5f, 120.25f, 0.5f, 0.5f, "Bonus Info 42"},
                 {5, 60, 0.61f, 0.73f, "Zo\xC3\xAB & Jo, 9:41"}};
    for (const auto& c : cases) {
        // The same entry is built by hand for the font's own Draw, which takes an entry directly
        // instead of going through the queue.
        TextEntry entry;
        entry.x = c.x;
        entry.y = c.y;
        entry.scaleX = c.sx;
        entry.scaleY = c.sy;
        entry.colour = ColorRGBA{250, 200, 40, 255};
        entry.text = c.words;
        text.AddTextFull(Vector2(c.x, c.y), entry.colour, Vector2(c.sx, c.sy), entry.text);
        const std::vector<unsigned char> laidOut = DrawAndRead(text);
        // Repeats the state DrawAndRead sets up, so that the two pictures can differ only in how
        // the glyphs are drawn.
        gl_pixels::PixelProjection(320, 240);
        glEnable(GL_TEXTURE_2D);
        text.GetFont()->GetShader()->Textures()[0]->Bind();
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        text.GetFont()->Draw(entry);
        glDisable(GL_BLEND);
        glDisable(GL_TEXTURE_2D);
        std::vector<unsigned char> lists(320 * 240 * 4);
        glReadPixels(0, 0, 320, 240, GL_RGBA, GL_UNSIGNED_BYTE, lists.data());
        size_t inked = 0;
        // Looks at the red byte of each pixel, which is enough because the text colour has a red
        // of 250.
        for (size_t i = 0; i < lists.size(); i += 4)
            inked += lists[i] != 0;
        EXPECT_GT(inked, 40u) << c.words;
        size_t differing = 0;
        int most = 0;
        for (size_t i = 0; i < lists.size(); ++i)
            if (lists[i] != laidOut[i]) {
                ++differing;
                most = std::max(most, std::abs(int(lists[i]) - int(laidOut[i])));
            }
        // The quads split into triangles where the lists' quads do not, so
        // a scaled string may round a channel by one step.
        EXPECT_LE(most, 1) << c.words << ", " << differing << " channels differ";
        // The left side counts channels and the right side pixels, so on average less than one of
        // the four channels per lit pixel may be off, even by one step.
        EXPECT_LT(differing, inked) << c.words;
    }

    text.AddText(Vector2(0, 0), "a");
    text.AddText(Vector2(0, 50), "b");
    text.OwnerDraw(0);
    // The count of 2 also shows that the strings of the cases above were dropped.
    EXPECT_EQ(text.LaidOutCount(), 2u);
    text.AddText(Vector2(9, 9), "a");
    text.OwnerDraw(0);
    // Outside BeginFrame and EndFrame each OwnerDraw that draws something counts as a frame of its
    // own, so drawing only "a" drops "b".
    EXPECT_EQ(text.LaidOutCount(), 1u);
    text.OwnerDraw(0);
    EXPECT_EQ(text.LaidOutCount(), 1u) << "a frame that drew nothing keeps them";
}

// A GUI drawer draws its font once per widget: within its frame every
// string a draw used stays laid out, and the frame's end drops the rest.
TEST_F(ShippedFontDraw, AFrameKeepsTheLayoutsOfAllItsDrawsAndItsEndDropsTheUnusedOnes)
{
    TextObject text;
    ASSERT_TRUE(text.SetFont("data/gui/smallfont/white.bmfont")) << LogText();
    // One draw per string, as the drawer draws one widget after another.
    const auto frame = [&](std::initializer_list<const char*> strings) {
        // Without this, each OwnerDraw below would drop the string of the draw before it, and
        // three strings would leave one layout instead of three.
        text.BeginFrame();
        for (const char* s : strings) {
            text.AddText(Vector2(10, 10), s);
            text.OwnerDraw(0);
        }
        text.EndFrame();
    };
    frame({"Score", "Lives", "1200"});
    // LayoutsMade only grows, while LaidOutCount is what is held now. Over the next frames the
    // first goes 3, 3, 4 and the second stays at 3.
    EXPECT_EQ(text.LayoutsMade(), 3u);
    EXPECT_EQ(text.LaidOutCount(), 3u);
    frame({"Score", "Lives", "1200"});
    EXPECT_EQ(text.LayoutsMade(), 3u) << "nothing changed: nothing is laid out again";
    frame({"Score", "Lives", "1250"});
    EXPECT_EQ(text.LayoutsMade(), 4u) << "the changed string only";
    EXPECT_EQ(text.LaidOutCount(), 3u) << "the string no longer drawn is dropped";
    for (int i = 0; i < 50; ++i)
        frame({"Score", "Lives", std::to_string(1300 + i).c_str()});
    EXPECT_EQ(text.LaidOutCount(), 3u) << "a changing number does not pile up";

    // Nested, the outermost end ends the frame.
    text.BeginFrame();
    frame({"Score"});
    // The inner end must not drop anything: Score, Lives and 1349, the last of the changing
    // numbers, are still held until the outer end leaves only Score.
    EXPECT_EQ(text.LaidOutCount(), 3u);
    text.EndFrame();
    EXPECT_EQ(text.LaidOutCount(), 1u);
    text.EndFrame();
    EXPECT_EQ(text.LaidOutCount(), 1u) << "an end without a begin changes nothing";
    // Unlike a lone OwnerDraw with an empty queue, which keeps the layouts, a complete frame
    // without any string clears them.
    frame({});
    EXPECT_EQ(text.LaidOutCount(), 0u) << "a frame that drew nothing drops all";
}

TEST_F(ShippedFontDraw, TextInksOnlyItsOwnBoxInItsColour)
{
    TextObject text;
    ASSERT_TRUE(text.SetFont("data/gui/guifont/font.bmfont")) << LogText();
    BitmapFont* font = text.GetFont();
    EXPECT_EQ(text.GetFontHeight(), 16);
    EXPECT_EQ(text.TextWidth(" "), 8);
    const int32_t narrow = text.TextWidth("i");
    const int32_t wide = text.TextWidth("W");
    EXPECT_GT(narrow, 1);
    EXPECT_GT(wide, narrow);
    EXPECT_LE(wide, 14);
    // Zero is what glGenLists gives on failure, so another value shows that the glyph lists were
    // made.
    ASSERT_NE(font->DisplayListBase(), 0u);
    ASSERT_EQ(font->GetShader()->Textures().size(), 1u);

    const float x = 40;
    const float y = 100;
    const String words = "Vorlix 42";
    const int32_t width = text.TextWidth(words);
    text.AddTextColored(Vector2(x, y), ColorRGBA{255, 0, 0, 255}, words);

    const std::vector<unsigned char> pixels = DrawAndRead(text);
    EXPECT_TRUE(text.Entries().empty());
    int inside = 0;
    int outside = 0;
    // Both start outside the window on the wrong side, so the first inked pixel sets them; with no
    // ink at all the two checks at the end fail.
    int leftmostInk = 320;
    int rightmostInk = -1;
    for (int py = 0; py < 240; ++py)
        for (int px = 0; px < 320; ++px) {
            // Pixels lie row after row with four bytes each, so pixel (40, 100) starts at (100 *
            // 320 + 40) * 4 = 128160.
            const unsigned char* p = &pixels[(size_t(py) * 320 + px) * 4];
            if (p[0] == 0 && p[1] == 0 && p[2] == 0)
                continue;
            // Red text blended over black can leave only red, whatever its coverage, so any green
            // or blue means a wrong colour or texture.
            EXPECT_EQ(p[1], 0);
            EXPECT_EQ(p[2], 0);
            // The box is the measured width by the font height of 16 checked above, with right and
            // upper edges excluded.
            if (px >= x && px < x + width && py >= y && py < y + 16) {
                ++inside;
                leftmostInk = std::min(leftmostInk, px);
                rightmostInk = std::max(rightmostInk, px);
            } else {
                ++outside;
            }
        }
    EXPECT_GT(inside, 100);
    EXPECT_EQ(outside, 0);
    EXPECT_LT(leftmostInk, x + 4) << "the first glyph starts at the pen";
    EXPECT_GT(rightmostInk, x + width - 12) << "the last glyph ends near the measured width";
}

// Text is UTF-8: "Zoë" is three glyphs, its "ë" the font's glyph for
// U+00EB, drawn just as the lone byte 0xEB of a file that is no UTF-8 draws.
TEST_F(ShippedFontDraw, LettersWithAccentsAreOneGlyphEach)
{
    TextObject text;
    ASSERT_TRUE(text.SetFont("data/gui/guifont/font.bmfont")) << LogText();
    BitmapFont* font = text.GetFont();
    // Each pair is a letter's UTF-8 bytes and its code point. For C3 AB that is 3 * 64 + 43 = 235,
    // or 0xEB.
    for (const auto& [utf8, code] : {std::pair<const char*, int>{"\xC3\xAB", 0xEB}, {"\xC3\xA9", 0xE9},
                                     {"\xC3\x9F", 0xDF}, {"\xC3\x80", 0xC0}}) {
        // Glyph 0 is the space, code 32, so the glyph for 0xEB is number 235 - 32 = 203.
        EXPECT_GT(font->Width(code - 32), 2) << code;
        EXPECT_EQ(text.TextWidth(utf8), font->Width(code - 32)) << code;
    }
    EXPECT_EQ(text.TextWidth("Zo\xC3\xAB"), text.TextWidth("Zo") + font->Width(0xEB - 32));
    // The literal is split because a hex escape takes in every hex digit after it, and b is one.
    // The unknown letter must add neither width nor spacing.
    EXPECT_EQ(text.TextWidth("a\xE2\x82\xAC" "b"), text.TextWidth("ab")) << "a letter beyond the font draws nothing";

    auto draw = [&](const char* letters) {
        text.AddTextColored(Vector2(40, 100), ColorRGBA{255, 255, 255, 255}, letters);
        return DrawAndRead(text);
    };
    const std::vector<unsigned char> utf8 = draw("\xC3\xAB");
    const std::vector<unsigned char> latin1 = draw("\xEB");
    const std::vector<unsigned char> plain = draw("e");
    EXPECT_TRUE(utf8 == latin1);
    // Equal pictures would also result if the accent were lost in both, so the letter must differ
    // from a plain e; the lit count below rules out two blank ones.
    EXPECT_FALSE(utf8 == plain);
    int lit = 0;
    for (size_t i = 0; i < utf8.size(); i += 4)
        lit += utf8[i] != 0;
    EXPECT_GT(lit, 10);
}

// Ink of the window's pixels: how many are lit, and whether all lie in
// the box [x0, x1) x [y0, y1).
struct Ink {
    // Counts only lit pixels inside the box; those outside go to strays, so the sum is all the ink
    // in the window.
    int lit = 0;
    int strays = 0;
};

// Reads the whole window and treats any pixel that is not black as ink. Alpha is ignored, since
// the cleared background is opaque too.
Ink ReadInk(int x0, int y0, int x1, int y1)
{
    std::vector<unsigned char> pixels(320 * 240 * 4);
    glReadPixels(0, 0, 320, 240, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    Ink ink;
    for (int py = 0; py < 240; ++py)
        for (int px = 0; px < 320; ++px) {
            const unsigned char* p = &pixels[(size_t(py) * 320 + px) * 4];
            if (p[0] == 0 && p[1] == 0 && p[2] == 0)
                continue;
            if (px >= x0 && px < x1 && py >= y0 && py < y1)
                ++ink.lit;
            else
                ++ink.strays;
        }
    return ink;
}

TEST_F(ShippedFontDraw, TheRenderListDrawsQueuedTextOnceThroughTheFontsShader)
{
    TextObject text;
    ASSERT_TRUE(text.SetFont("data/gui/smallfont/font_wide.bmfont")) << LogText();
    TextObject plain;
    ASSERT_TRUE(plain.SetFont("data/gui/smallfont/white.bmfont")) << LogText();
    EXPECT_EQ(text.GetFontHeight(), 12);
    // Seven characters have six gaps between them, hence 6 and not 7.
    EXPECT_EQ(text.TextWidth("Level 7"), plain.TextWidth("Level 7") + 6) << "one more pixel between characters";

    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    text.AddTextFull(Vector2(20, 30), ColorRGBA{0, 255, 0, 255}, Vector2(2, 2), "Level 7");
    {
        RenderList list;
        text.AddToRenderList(list);
        // Unlike DrawAndRead, nothing is bound or blended by hand here: the list has to apply the
        // font's shader itself before the object's OwnerDraw runs.
        list.Execute(0.0f);
    }
    EXPECT_TRUE(text.Entries().empty());
    // Scale 2 doubles both sides of the box: it is twice the measured width and 24 rows high, from
    // row 30 up to 53.
    const Ink ink = ReadInk(20, 30, 20 + 2 * text.TextWidth("Level 7"), 30 + 2 * 12);
    EXPECT_GT(ink.lit, 100);
    EXPECT_EQ(ink.strays, 0);

    // Submitted again with nothing queued, it draws nothing.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    {
        RenderList list;
        text.AddToRenderList(list);
        list.Execute(0.0f);
    }
    // An empty box makes every lit pixel a stray, so this checks that the whole window is black.
    EXPECT_EQ(ReadInk(0, 0, 0, 0).strays, 0);
}

} // namespace
