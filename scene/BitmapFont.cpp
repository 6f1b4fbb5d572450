#include "scene/BitmapFont.h"

#include "core/Log.h"
#include "core/PathNames.h"
#include "core/Tokenizer.h"
#include "core/Utf8.h"
#include "render/Image.h"
#include "render/Shader.h"
#include "render/Texture.h"
#include "scene/FontManager.h"

#include <GL/gl.h>

#include <cmath>
#include <memory>

namespace {

// The next token as a number truncated towards zero; false at the end of
// the text.
bool ReadNumber(Tokenizer& tokens, int32_t& value)
{
    tokens.NextToken();
    if (tokens.Token()[0] == '\0')
        return false;
    const double number = std::trunc(tokens.TokenAsFloat());
    // Out-of-range numbers would be undefined as integers.
    if (!(number > -2147483648.0))
        value = INT32_MIN;
    else if (!(number < 2147483647.0))
        value = INT32_MAX;
    else
        value = int32_t(number);
    return true;
}

// Grid values must stay positive and small enough for the width bytes and
// the glyph lists.
int32_t Clamped(int32_t value, int32_t limit, const char* key, const String& name)
{
    if (value >= 1 && value <= limit)
        return value;
    const int32_t clamped = value < 1 ? 1 : limit;
    Log::Printf("BitmapFont::Load : %s %i out of range, using %i in file: %s", key, value, clamped, name.c_str());
    return clamped;
}

// The picture the shader's texture was read from, as it was uploaded: a
// font whose widths come from its own texture's file reads the file once.
// Null when no 2D texture of the shader holds that file, with alpha, at its
// own size.
std::unique_ptr<Image> UploadedPicture(const Shader* shader, const String& file)
{
    if (!shader)
        return nullptr;
    for (const RefPtr<Texture>& texture : shader->Textures()) {
        if (texture->Target() != GL_TEXTURE_2D || texture->BytesPerPixel() != 4 || texture->TextureName() == 0 ||
            !texture->FileNames().empty() || texture->File() != file)
            continue;
        GLint bound = 0, alignment = 4, width = 0, height = 0;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
        glGetIntegerv(GL_PACK_ALIGNMENT, &alignment);
        glBindTexture(GL_TEXTURE_2D, texture->TextureName());
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
        std::unique_ptr<Image> image;
        if (width > 0 && height > 0 && uint32_t(width) == texture->Width() && uint32_t(height) == texture->Height()) {
            image = std::make_unique<Image>(uint32_t(width), uint32_t(height), true);
            glPixelStorei(GL_PACK_ALIGNMENT, 1);
            glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, image->Data());
            glPixelStorei(GL_PACK_ALIGNMENT, alignment);
        }
        glBindTexture(GL_TEXTURE_2D, GLuint(bound));
        if (image && glGetError() == GL_NO_ERROR)
            return image;
    }
    return nullptr;
}

// Pushes the model-view matrix and sets it, and the colour, to where and how
// the entry's text is drawn; the caller pops it.
void PushEntryPlace(const TextEntry& entry)
{
    glPushMatrix();
    glLoadIdentity();
    glTranslatef(entry.x, entry.y, 0.0f);
    glScalef(entry.scaleX, entry.scaleY, 1.0f);
    const GLubyte colour[4] = {entry.colour.r, entry.colour.g, entry.colour.b, entry.colour.a};
    glColor4ubv(colour);
}

} // namespace

BitmapFont::BitmapFont(const String& name)
{
    FontManager::Get().Register(this, name);
}

BitmapFont::~BitmapFont()
{
    if (m_listBase != 0)
        glDeleteLists(m_listBase, m_listCount);
}

BitmapFont* BitmapFont::Load(const String& name)
{
    BitmapFont* found = nullptr;
    if (FontManager::Get().Find(name, found))
        return found;

    std::unique_ptr<Tokenizer> tokens = Tokenizer::Open(name.c_str());
    if (!tokens) {
        Log::Printf("Could not load file: %s", name.c_str());
        return nullptr;
    }
    tokens->NextToken();
    if (!tokens->TokenIs("FONT_BEGIN")) {
        Log::Printf("Unknown first token: %s", tokens->Token());
        return nullptr;
    }

    std::unique_ptr<BitmapFont> font(new BitmapFont(name));
    String widths;
    bool haveWidths = false;
    for (;;) {
        tokens->NextToken();
        if (tokens->Token()[0] == '\0') {
            Log::Printf("Unexpected EoF in file: %s", name.c_str());
            return nullptr;
        }
        if (tokens->TokenIs("FONT_END"))
            break;
        bool read = true;
        if (tokens->TokenIs("SHADER")) {
            tokens->NextToken();
            if (tokens->Token()[0] == '\0') {
                read = false;
            } else {
                if (!CheckDataPath(tokens->Token(), "BitmapFont::Load"))
                    return nullptr;
                RefPtr<Shader> shader = Shader::Load(tokens->Token());
                if (!shader)
                    return nullptr;
                // Counted by the font too, so a font kept by someone else
                // never points at a shader the last text object freed.
                font->m_shader = std::move(shader);
            }
        } else if (tokens->TokenIs("WIDTHS")) {
            tokens->NextToken();
            read = tokens->Token()[0] != '\0';
            widths = tokens->Token();
            // A refused picture is not read: the font measures as without one.
            haveWidths = read && CheckDataPath(widths, "BitmapFont::Load");
        } else if (tokens->TokenIs("START_CHAR")) {
            read = ReadNumber(*tokens, font->m_firstChar);
        } else if (tokens->TokenIs("GRID_SIZE")) {
            read = ReadNumber(*tokens, font->m_cellWidth) && ReadNumber(*tokens, font->m_cellHeight);
        } else if (tokens->TokenIs("CHARS_IN_TEXTURE")) {
            read = ReadNumber(*tokens, font->m_columns) && ReadNumber(*tokens, font->m_rows);
        } else if (tokens->TokenIs("X_COMPRESSION")) {
            read = ReadNumber(*tokens, font->m_compression);
        } else {
            Log::Printf("Unknown token %i, '%s' in file: %s", tokens->Line(), tokens->Token(), name.c_str());
            return nullptr;
        }
        if (!read) {
            Log::Printf("Unexpected EoF in file: %s", name.c_str());
            return nullptr;
        }
    }

    font->m_cellWidth = Clamped(font->m_cellWidth, kMaxCellSize, "GRID_SIZE", name);
    font->m_cellHeight = Clamped(font->m_cellHeight, kMaxCellSize, "GRID_SIZE", name);
    font->m_columns = Clamped(font->m_columns, kMaxCells, "CHARS_IN_TEXTURE", name);
    font->m_rows = Clamped(font->m_rows, kMaxCells, "CHARS_IN_TEXTURE", name);

    std::unique_ptr<Image> image;
    if (haveWidths) {
        image = UploadedPicture(font->m_shader.Get(), widths);
        if (!image)
            image = Image::Load(widths);
        if (!image)
            Log::Printf("BitmapFont::LoadWidths : Could not load image: '%s'", widths.c_str());
        else if (!image->HasAlpha())
            Log::Printf("BitmapFont::LoadWidths : Image: '%s' has no alpha channel", widths.c_str());
    }
    font->MeasureWidths(image.get());
    font->BuildDisplayLists();
    return font.release();
}

bool BitmapFont::IsGameCharacter(char32_t c)
{
    // The no-break space draws no ink and the soft hyphen none in the middle
    // of a word: typed, both would vanish.
    return (c >= 0x20 && c <= 0x7E) || (c >= 0xA1 && c <= 0xFF && c != 0xAD);
}

bool BitmapFont::GlyphOf(char32_t c, int32_t& glyph) const
{
    const int64_t index = int64_t(c) - m_firstChar;
    if (index < 0 || index >= m_glyphCount || size_t(index) >= m_widths.size())
        return false;
    glyph = int32_t(index);
    return true;
}

void BitmapFont::MeasureWidths(const Image* image)
{
    m_glyphCount = m_columns * m_rows;
    m_widths.assign(size_t(m_glyphCount), 0);
    // What a cell measures when every pixel is opaque.
    const int32_t opaqueWidth = m_cellWidth > 2 ? m_cellWidth - 2 : 0;
    // Only the grid is measured, so a picture larger than the grid cannot
    // name glyphs outside it.
    for (int32_t row = 0; row < m_rows; ++row) {
        for (int32_t column = 0; column < m_columns; ++column) {
            const int32_t glyph = row * m_columns + column;
            const int64_t x0 = int64_t(column) * m_cellWidth;
            const int64_t y0 = int64_t(m_rows - 1 - row) * m_cellHeight;
            if (int64_t(m_firstChar) + glyph == 32) {
                m_widths[glyph] = uint8_t(m_cellWidth / 2);
                continue;
            }
            // A cell the picture does not reach is not scanned pixel by
            // pixel (a large grid over a small picture would take minutes):
            // it measures as a picture without alpha does.
            if (image && (x0 >= int64_t(image->Width()) || y0 >= int64_t(image->Height()))) {
                m_widths[glyph] = uint8_t(opaqueWidth);
                continue;
            }
            int32_t width = 0;
            for (int64_t x = x0 + m_cellWidth - 3; x >= x0 && width == 0; --x) {
                for (int64_t y = y0; y < y0 + m_cellHeight; ++y) {
                    bool opaque;
                    if (!image)
                        opaque = true;
                    else if (x >= image->Width() || y >= image->Height())
                        opaque = false;
                    else
                        opaque = (image->GetPixel(uint32_t(x), uint32_t(y)) & 0xFFu) != 0;
                    if (opaque) {
                        width = int32_t(x - x0 + 1);
                        break;
                    }
                }
            }
            m_widths[glyph] = uint8_t(width);
        }
    }
}

bool BitmapFont::BuildDisplayLists()
{
    if (m_listBase != 0) {
        glDeleteLists(m_listBase, m_listCount);
        m_listBase = 0;
    }
    const int32_t count = m_columns * m_rows;
    const GLuint base = glGenLists(count);
    if (base == 0)
        return false;
    m_listBase = base;
    m_listCount = count;
    const double textureWidth = double(m_cellWidth) * m_columns;
    for (int32_t i = 0; i < count; ++i) {
        const int32_t column = i % m_columns;
        const int32_t row = i / m_columns;
        const double width = Width(i);
        const double u0 = double(column) / m_columns;
        const double vTop = 1.0 - double(row) / m_rows;
        const double vBottom = vTop - 1.0 / m_rows;
        const double u1 = u0 + width / textureWidth;
        glNewList(base + GLuint(i), GL_COMPILE);
        glBegin(GL_QUADS);
        glTexCoord2d(u0, vBottom);
        glVertex2d(0.0, 0.0);
        glTexCoord2d(u1, vBottom);
        glVertex2d(width, 0.0);
        glTexCoord2d(u1, vTop);
        glVertex2d(width, m_cellHeight);
        glTexCoord2d(u0, vTop);
        glVertex2d(0.0, m_cellHeight);
        glEnd();
        glTranslated(width - m_compression, 0.0, 0.0);
        glEndList();
    }
    return true;
}

void BitmapFont::Draw(const TextEntry& entry) const
{
    if (m_listBase == 0)
        return;
    // Lists are called by index from the font's own base, so a character
    // without a glyph cannot reach another font's lists.
    std::vector<GLuint> lists;
    lists.reserve(entry.text.length());
    for (size_t at = 0; at < entry.text.length();) {
        int32_t glyph;
        if (GlyphOf(utf8::Next(entry.text, at), glyph))
            lists.push_back(GLuint(glyph));
    }
    PushEntryPlace(entry);
    glListBase(m_listBase);
    if (!lists.empty())
        glCallLists(GLsizei(lists.size()), GL_UNSIGNED_INT, lists.data());
    glPopMatrix();
}

void BitmapFont::LayOut(const String& text, std::vector<Corner>& quads) const
{
    quads.clear();
    const double textureWidth = double(m_cellWidth) * m_columns;
    double pen = 0.0;
    for (size_t at = 0; at < text.length();) {
        int32_t glyph;
        if (!GlyphOf(utf8::Next(text, at), glyph))
            continue;
        // The numbers of the glyph's display list, in the same steps.
        const int32_t column = glyph % m_columns;
        const int32_t row = glyph / m_columns;
        const double width = Width(glyph);
        const float u0 = float(double(column) / m_columns);
        const double vTop = 1.0 - double(row) / m_rows;
        const float vBottom = float(vTop - 1.0 / m_rows);
        const float u1 = float(double(column) / m_columns + width / textureWidth);
        const float x0 = float(pen);
        const float x1 = float(pen + width);
        const float top = float(m_cellHeight);
        quads.push_back({x0, 0.0f, u0, vBottom});
        quads.push_back({x1, 0.0f, u1, vBottom});
        quads.push_back({x1, top, u1, float(vTop)});
        quads.push_back({x0, top, u0, float(vTop)});
        pen += width - m_compression;
    }
}

void BitmapFont::DrawLaidOut(const TextEntry& entry, const std::vector<Corner>& quads) const
{
    PushEntryPlace(entry);
    if (!quads.empty()) {
        // The client arrays as they were: the batch drawing the text owns
        // them.
        glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
        glDisableClientState(GL_NORMAL_ARRAY);
        glDisableClientState(GL_COLOR_ARRAY);
        glEnableClientState(GL_VERTEX_ARRAY);
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        glVertexPointer(2, GL_FLOAT, sizeof(Corner), &quads[0].x);
        glTexCoordPointer(2, GL_FLOAT, sizeof(Corner), &quads[0].u);
        glDrawArrays(GL_QUADS, 0, GLsizei(quads.size()));
        glPopClientAttrib();
    }
    glPopMatrix();
}

int32_t BitmapFont::TextWidth(const String& text) const
{
    int64_t width = m_compression;
    for (size_t at = 0; at < text.length();) {
        int32_t glyph;
        if (GlyphOf(utf8::Next(text, at), glyph))
            width += int64_t(m_widths[glyph]) - m_compression;
    }
    if (width > INT32_MAX)
        return INT32_MAX;
    if (width < INT32_MIN)
        return INT32_MIN;
    return int32_t(width);
}
