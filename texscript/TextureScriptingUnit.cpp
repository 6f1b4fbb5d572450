/*
 * Turns script files into OpenGL textures. AddScript parses a file against the unit's symbol table
 * and returns its position, RunScript takes that position and returns a symbol index, and Upload
 * sends that symbol's canvas to the texture; -1 is the failure value throughout. The first upload
 * creates the texture, and later ones keep its name while the remembered size and alpha decide
 * whether its storage can be reused. CreateTexture works without a lasting unit: it makes a
 * picture, uploads it once and returns the texture's name. Uploading needs a current OpenGL
 * context.
 */
#include "texscript/TextureScriptingUnit.h"

#include "core/Log.h"
#include "core/Tokenizer.h"
#include "render/MipmapChain.h"
#include "render/ScriptedTextures.h"
#include "texscript/ShaderScriptSymbols.h"
#include "texscript/TextureCanvas.h"
#include "texscript/TextureScriptSymbol.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>

namespace {

ScriptSymbolTable* NewTable()
{
    return new ShaderScriptSymbols();
}

ScriptedTextureUnit* NewUnit()
{
    return new TextureScriptingUnit();
}

// Filters and wrapping apply to the texture bound at the time, so the caller has to bind first.
void SetTextureParameters(bool mipmapped)
{
    // Canvas rows have no padding. With OpenGL's default alignment of 4, a three-channel row 5
    // texels wide, 15 bytes long, would be read as 16 and each following row would shift.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // The filter must agree with what TexImage uploads: a mipmap filter on a texture that has only
    // level zero leaves it incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mipmapped ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
}

// The picture with its whole mipmap chain, or alone; `replace` writes into
// the storage of an earlier upload of the same shape.
void TexImage(const TextureCanvas& image, bool replace, bool mipmapped)
{
    if (mipmapped)
        rnd::UploadMipmapChain(GL_TEXTURE_2D, image.Width(), image.Height(), image.Channels(), image.Pixels(),
                               replace);
    else
        rnd::UploadLevelZero(GL_TEXTURE_2D, image.Width(), image.Height(), image.Channels(), image.Pixels(), replace);
}

} // namespace

void TextureScriptingUnit::Register()
{
    ScriptedTextures::Install(&NewTable, &NewUnit, &TextureScriptingUnit::CreateTexture);
}

TextureScriptingUnit::TextureScriptingUnit() = default;

TextureScriptingUnit::~TextureScriptingUnit()
{
    // The parsers point into the table: they go first (member order), the
    // Texture part then deletes the OpenGL texture.
    m_parsers.clear();
}

int TextureScriptingUnit::AddScript(const String& fileName)
{
    std::unique_ptr<Tokenizer> text = Tokenizer::Open(fileName.c_str());
    if (!text) {
        Log::Printf("TextureScriptingUnit::AddScript : (FILE NOT FOUND - '%s' )", fileName.c_str());
        return -1;
    }
    // The parser keeps a pointer to the unit's table, so its script can use symbols that earlier
    // scripts left there.
    auto parser = std::make_unique<TextureScriptParser>(&m_symbols);
    // A script that loads only in part is kept and can still run.
    parser->LoadScript(text.get());
    // Parsers are only appended until the unit is destroyed, so a position once returned stays
    // valid.
    m_parsers.push_back(std::move(parser));
    return int(m_parsers.size()) - 1;
}

int TextureScriptingUnit::RunScript(int script)
{
    // Shader files pass their script positions on unchecked.
    if (script < 0 || script >= int(m_parsers.size())) {
        Log::Printf("TextureScriptingUnit::RunScript : NO SCRIPT - %d", script);
        return -1;
    }
    return m_parsers[size_t(script)]->ExecuteScript();
}

int TextureScriptingUnit::Upload(int symbol)
{
    // A failed RunScript or FindSymbol gives -1, which passes through here without a message.
    if (symbol == -1)
        return -1;
    const TextureScriptSymbol* s = m_symbols.At(symbol);
    if (!s || !s->canvas || !s->canvas->HasImage()) {
        Log::Printf("TextureScriptingUnit::Upload : NO IMAGE IN SYMBOL - %d", symbol);
        return -1;
    }
    const int name = UploadImage(*s->canvas);
    // For a first picture UploadImage only returns the new name; storing it here is what makes the
    // next upload reuse that texture.
    m_glTexture = name;
    SetTextureName(GLuint(name));
    SetSize(uint32_t(s->canvas->Width()), uint32_t(s->canvas->Height()), s->canvas->Channels());
    return name;
}

int TextureScriptingUnit::UploadImage(const TextureCanvas& image)
{
    // The shape is recorded with the first picture too, as the next upload compares against it.
    if (m_glTexture == -1) {
        m_uploadedWidth = image.Width();
        m_uploadedHeight = image.Height();
        m_uploadedAlpha = image.HasAlpha();
        return UploadImageTexture(image, Mipmapped());
    }
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, GLuint(m_glTexture));
    SetTextureParameters(Mipmapped());
    // All three must match: a 256x256 picture with alpha followed by one of that size without it
    // takes the other branch and gets new storage.
    if (image.Width() == m_uploadedWidth && image.Height() == m_uploadedHeight &&
        image.HasAlpha() == m_uploadedAlpha) {
        TexImage(image, true, Mipmapped());
    } else {
        // A picture of another shape would not fit the old storage: the
        // same texture name gets new storage.
        TexImage(image, false, Mipmapped());
        m_uploadedWidth = image.Width();
        m_uploadedHeight = image.Height();
        m_uploadedAlpha = image.HasAlpha();
    }
    return m_glTexture;
}

// The new texture stays bound, but 2D texturing is switched off at the end, whereas UploadImage
// leaves it on when it reuses a texture.
int TextureScriptingUnit::UploadImageTexture(const TextureCanvas& image, bool mipmapped)
{
    GLuint name = 0;
    glGenTextures(1, &name);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, name);
    SetTextureParameters(mipmapped);
    TexImage(image, false, mipmapped);
    glDisable(GL_TEXTURE_2D);
    return int(name);
}

// A selector in the name is accepted but has no effect on the result: the index is that of the
// whole symbol.
int TextureScriptingUnit::FindSymbol(const String& name) const
{
    int index = -1, component = 0, type = 0, width = 0;
    return m_symbols.Lookup(name, index, component, type, width) ? index : -1;
}

// The pointer leads to the symbol's own floats, so writes through it are seen by the scripts' next
// run. The table keeps ownership.
std::vector<float>* TextureScriptingUnit::SymbolValues(int index)
{
    TextureScriptSymbol* symbol = m_symbols.At(index);
    // The copy commands move four floats.
    if (!symbol || symbol->value.size() < size_t(TextureScriptSymbol::kMinFloats))
        return nullptr;
    return &symbol->value;
}

// The unit lives only for this call and takes its parsers and symbols with it, so the canvas has
// to be moved out of its symbol before returning.
std::unique_ptr<TextureCanvas> TextureScriptingUnit::CreateFromScript(const String& fileName)
{
    TextureScriptingUnit unit;
    const int script = unit.AddScript(fileName);
    if (script == -1)
        return nullptr;
    const int index = unit.RunScript(script);
    // Looking up -1 is harmless, since the table returns null for an index outside it; both
    // results are tested together below.
    TextureScriptSymbol* symbol = unit.Symbol(index);
    if (index == -1 || !symbol) {
        Log::Printf("TextureScriptingUnit::CreateFromScript : ix not found");
        return nullptr;
    }
    if (!symbol->canvas || !symbol->canvas->HasImage()) {
        Log::Printf("TextureScriptingUnit::CreateFromScript : NO IMAGE IN SYMBOL - '%s'", symbol->name.c_str());
        return nullptr;
    }
    return std::move(symbol->canvas);
}

int TextureScriptingUnit::CreateTexture(const String& creator, const String& argument)
{
    std::unique_ptr<TextureCanvas> canvas;
    if (creator == "FRINGE") {
        canvas = std::make_unique<TextureCanvas>();
        canvas->CreateFringe();
    } else if (creator == "NOISE") {
        // These defaults hold for "NONE" and also when the parameter file cannot be opened.
        float persistence = 0.5f;
        int octaves = 5;
        if (argument != "NONE") {
            if (std::unique_ptr<Tokenizer> text = Tokenizer::Open(argument.c_str())) {
                // The first two numbers are read only to get past them: a file with 8 8 0.25 4
                // gives persistence 0.25 and 4 octaves.
                text->NextFloat();
                text->NextFloat();
                persistence = float(text->NextFloat());
                octaves = TextureCanvas::ToInt(float(text->NextFloat()));
            }
        }
        // Every octave is one more pass over the picture.
        if (octaves < 0 || octaves > kMaxNoiseOctaves) {
            // A count of 40 becomes 16 and -3 becomes 0; the picture is still made.
            const int clamped = std::clamp(octaves, 0, kMaxNoiseOctaves);
            Log::Printf("TextureScriptingUnit::CreateTexture : OCTAVE COUNT %d CLAMPED TO %d - '%s'", octaves, clamped,
                        argument.c_str());
            octaves = clamped;
        }
        canvas = std::make_unique<TextureCanvas>();
        canvas->Create(256, 256, 0);
        canvas->FillNoise(persistence, octaves);
    } else if (creator == "FRACTAL") {
        canvas = std::make_unique<TextureCanvas>();
        canvas->Create(256, 256, 0);
        canvas->FillJulia(-0.65543f, 0.46301f);
    } else if (creator == "SCRIPT") {
        canvas = CreateFromScript(argument);
        if (!canvas) {
            Log::Printf("TextureScriptingUnit::CreateTexture : Unable to create from script '%s'", argument.c_str());
            return -1;
        }
    } else {
        Log::Printf("TextureScriptingUnit::CreateTexture : UNKNOWN TEXTURE CREATOR - '%s'", creator.c_str());
        return -1;
    }
    // OpenGL holds its own copy of the pixels after the upload, so the canvas can be emptied.
    const int name = UploadImageTexture(*canvas);
    canvas->Clear();
    return name;
}
