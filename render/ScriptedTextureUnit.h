#pragma once
#include "core/String.h"
#include "render/Texture.h"

#include <vector>

// A texture whose image is made by texture scripts, seen from the rendering
// side ("SCRIPTED_TEXTURE", "LOAD_TEXTURE_SCRIPT", "RUN_TEXTURE_SCRIPT",
// "RunTexScript", "GetTexVariable", "SetTexVariable"). Unnamed and counted
// like every Texture; the texture-script library provides the
// implementation (made through ScriptedTextures::NewUnit).
class ScriptedTextureUnit : public Texture {
public:
    ~ScriptedTextureUnit() override = default;

    // Reads a script file into the unit; its position among the unit's
    // scripts (from 0), or -1 after logging when the file cannot be read.
    virtual int AddScript(const String& fileName) = 0;
    // Runs script `script` once: the index of the symbol its RETURN names,
    // or -1 (also, logged, for a position that names no script).
    virtual int RunScript(int script) = 0;
    virtual int ScriptCount() const = 0;
    // Uploads the image of symbol `symbol` as this texture (a new OpenGL
    // texture the first time, the same one replaced afterwards) and returns
    // the OpenGL name; -1 changes nothing and gives -1, as does a symbol
    // without an image (logged).
    virtual int Upload(int symbol) = 0;
    // The index of a script variable (selectors allowed), or -1.
    virtual int FindSymbol(const String& name) const = 0;
    // The float values of symbol `index`: at least four floats (scalars,
    // vectors and images' texel registers have them); null outside the
    // table and for a symbol holding fewer (an empty grid).
    virtual std::vector<float>* SymbolValues(int index) = 0;

    // Whether uploads build the mipmap chain (trilinear filtering) or give
    // level 0 alone, filtered linearly ("SCRIPTED_TEXTURE_MAGNIFIED", for a
    // picture only ever drawn larger than it is: there the two filters give
    // the same pixels, and the software renderer draws the plain one much
    // faster). Set before the first upload.
    void SetMipmapped(bool mipmapped) { m_mipmapped = mipmapped; }
    bool Mipmapped() const { return m_mipmapped; }

private:
    bool m_mipmapped = true;
};
