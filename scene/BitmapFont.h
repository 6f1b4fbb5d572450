#pragma once
#include "core/NamedResource.h"
#include "core/RefPtr.h"
#include "core/String.h"
#include "scene/TextEntry.h"

#include <cstdint>
#include <vector>

class Image;
class Shader;

// A bitmap font read from a ".bmfont" file: a texture of glyph cells drawn
// through its shader, either a string's quads laid out once and drawn in one
// call, or one display list per glyph that draws the glyph's quad and moves
// the pen on. Registered with the FontManager under its file name.
class BitmapFont : public NamedResource {
public:
    // A corner of a glyph quad: position from the string's origin, texture
    // coordinates.
    struct Corner {
        float x, y, u, v;
    };

    // The registered font of exactly that name, or one read from the file;
    // null (logged) on failure. The caller counts what it keeps.
    static BitmapFont* Load(const String& name);

    // Defaults, registered under the name.
    explicit BitmapFont(const String& name);
    // Frees the glyph display lists and releases the shader.
    ~BitmapFont() override;

    // Draws the entry's text (UTF-8, core/Utf8.h) glyph by glyph through the
    // display lists; characters the font has no glyph for are skipped.
    void Draw(const TextEntry& entry) const;
    // The quads (four corners each) the glyph lists would draw for the text,
    // the pen moved on as they move it.
    void LayOut(const String& text, std::vector<Corner>& quads) const;
    // Draws laid-out quads in one call where the entry's text would stand,
    // in its scale and colour: the picture the glyph lists draw.
    void DrawLaidOut(const TextEntry& entry, const std::vector<Corner>& quads) const;
    // Width in pixels: the compression plus, per character with a glyph,
    // its width minus the compression.
    int32_t TextWidth(const String& text) const;

    // Measures the glyph widths from the image's alpha (every pixel counts as
    // opaque without alpha, or without an image). A cell whose lower-left
    // pixel lies outside the image measures as without alpha.
    void MeasureWidths(const Image* image);
    // Builds the glyph display lists from the widths; false without an
    // OpenGL context (the font then draws nothing).
    bool BuildDisplayLists();

    // True when character c (a Unicode code point) has a glyph; its glyph
    // index in `glyph`.
    bool GlyphOf(char32_t c, int32_t& glyph) const;
    // The characters every font of the game draws (tools/make-fonts renders
    // them): the space and the printable characters of Latin-1. Text input
    // takes no others.
    static bool IsGameCharacter(char32_t c);

    Shader* GetShader() const { return m_shader.Get(); }
    uint32_t DisplayListBase() const { return m_listBase; }
    int32_t GlyphCount() const { return m_glyphCount; }
    int32_t CellWidth() const { return m_cellWidth; }
    int32_t CellHeight() const { return m_cellHeight; }
    int32_t Columns() const { return m_columns; }
    int32_t Rows() const { return m_rows; }
    int32_t FirstChar() const { return m_firstChar; }
    int32_t Compression() const { return m_compression; }
    uint8_t Width(int32_t glyph) const { return glyph >= 0 && size_t(glyph) < m_widths.size() ? m_widths[glyph] : 0; }

    // Largest accepted grid values; larger ones are clamped.
    static constexpr int32_t kMaxCellSize = 256;
    static constexpr int32_t kMaxCells = 256;

private:
    RefPtr<Shader> m_shader;
    uint32_t m_listBase = 0;
    int32_t m_glyphCount = 256;
    int32_t m_cellWidth = 16;
    int32_t m_cellHeight = 16;
    int32_t m_columns = 16;
    int32_t m_rows = 16;
    int32_t m_firstChar = 32;
    std::vector<uint8_t> m_widths;
    int32_t m_compression = 0;
    int32_t m_listCount = 0;

    friend class BitmapFontReader;
};
