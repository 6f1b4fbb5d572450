#pragma once
#include "core/String.h"
#include "render/ScriptedTextureUnit.h"
#include "texscript/TextureScriptParser.h"
#include "texscript/TextureScriptSymbolTable.h"

#include <memory>
#include <vector>

class TextureCanvas;
struct TextureScriptSymbol;

// A texture whose pixels come from texture scripts: the scripts of a unit
// share one symbol table, so images and variables persist between runs and
// between scripts, and each upload replaces the pixels of the same OpenGL
// texture. Also the creators behind "CREATE_TEXTURE".
class TextureScriptingUnit : public ScriptedTextureUnit {
public:
    // Octave counts that "NOISE" accepts from its file; more only costs time.
    static constexpr int kMaxNoiseOctaves = 16;

    // Installs the units, symbol tables and texture creators of this library
    // as the rendering side's scripted textures. Call once at start-up,
    // before any shader loads.
    static void Register();

    // No scripts, an empty table, no OpenGL texture yet; count 0.
    TextureScriptingUnit();
    ~TextureScriptingUnit() override;
    TextureScriptingUnit(const TextureScriptingUnit&) = delete;
    TextureScriptingUnit& operator=(const TextureScriptingUnit&) = delete;

    int AddScript(const String& fileName) override;
    int RunScript(int script) override;
    int ScriptCount() const override { return int(m_parsers.size()); }
    int Upload(int symbol) override;
    int FindSymbol(const String& name) const override;
    std::vector<float>* SymbolValues(int index) override;

    // The symbol at `index`; null outside the table.
    TextureScriptSymbol* Symbol(int index) const { return m_symbols.At(index); }
    // The OpenGL name of the unit's image, -1 before the first upload.
    int GLTexture() const { return m_glTexture; }

    // Sends a canvas's picture to the unit's texture: a new texture the
    // first time, the pixels replaced afterwards. Its OpenGL name.
    int UploadImage(const TextureCanvas& image);
    // A new repeating OpenGL texture of the picture, mipmapped unless
    // `mipmapped` says otherwise, owned by the caller.
    static int UploadImageTexture(const TextureCanvas& image, bool mipmapped = true);
    // Runs a script file once and hands over the picture it returns; null,
    // logged, when it returns none.
    static std::unique_ptr<TextureCanvas> CreateFromScript(const String& fileName);
    // "FRINGE", "NOISE" (argument: "NONE" or a parameter file), "FRACTAL"
    // and "SCRIPT" (argument: a script file): a new OpenGL texture owned by
    // the caller, or -1 after logging.
    static int CreateTexture(const String& creator, const String& argument);

private:
    TextureScriptSymbolTable m_symbols;
    // Declared after the table they work on, so they go first.
    std::vector<std::unique_ptr<TextureScriptParser>> m_parsers;
    int m_glTexture = -1;
    // Size and alpha of the picture now in the texture.
    int m_uploadedWidth = 0;
    int m_uploadedHeight = 0;
    bool m_uploadedAlpha = false;
};
