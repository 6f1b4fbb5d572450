#pragma once
#include "core/NamedResource.h"
#include "core/String.h"

#include <GL/gl.h>

#include <cstdint>
#include <memory>
#include <vector>

class Image;
class Tokenizer;

// A named, counted OpenGL texture read from a texture description
// ("TEXTURE_BEGIN" ... "TEXTURE_END"), or one made by a texture script.
// Named textures are cached by their lower-cased name in a process-wide
// registry that holds no reference; unnamed ones are never registered.
class Texture : public NamedResource {
public:
    // What a description gives; 0 (or empty) where it gives nothing.
    struct Params {
        GLenum target = 0;
        String file;
        GLenum wrapS = 0;
        GLenum wrapT = 0;
        GLenum magFilter = 0;
        GLenum minFilter = 0;
    };

    // The cached texture of that name (count unchanged), or a newly loaded
    // one with count 0; null after logging when it cannot be loaded.
    static Texture* Load(const String& name);
    // The cached texture of that name, or a new registered 2D texture around
    // an existing OpenGL texture name; never fails.
    static Texture* GetOrCreate(const String& name, GLuint glName);
    static bool IsLoaded(const String& name);
    // Registered textures, and their listing in the log. (The reference
    // count of one texture is RefCounted::Count.)
    static int Count();
    static void DumpData();

    // Registers itself under the lower-cased name.
    explicit Texture(const String& name);
    // Unnamed: the base of textures made by scripts.
    Texture();
    ~Texture() override;

    // Reads the description into `params`, loading the images it names.
    bool LoadParams(const String& file, Params& params);
    bool LoadCubeMap(const String& right, const String& left, const String& top, const String& bottom,
                     const String& front, const String& back);
    // Writes RGBA pixels (rows bottom first, packed without padding) into
    // the rectangle at x, y of level 0 of a 2D texture, leaving the binding
    // as it was. A texture with mipmaps has them built anew from the
    // repainted picture, so that every level shows it; one whose filter
    // samples no mipmaps was given none. False, with nothing changed, for a
    // rectangle not wholly inside, another target or a texture not uploaded.
    bool Repaint(int x, int y, int width, int height, const unsigned char* rgba);
    // Touches the texture once with a unit quad.
    void DrawUnitQuad();
    void Bind() const;

    uint32_t Width() const { return m_width; }
    uint32_t Height() const { return m_height; }
    int BytesPerPixel() const { return m_bytesPerPixel; }
    GLenum Target() const { return m_target; }
    GLuint TextureName() const { return m_textureName; }
    const String& Name() const { return m_name; }
    const std::vector<String>& FileNames() const { return m_fileNames; }
    // The picture a plain description's FILE names; empty for mipmap lists,
    // cube maps and scripted textures.
    const String& File() const { return m_file; }
    bool HasExplicitMipmaps() const { return m_explicitMipmaps; }
    // Whether levels below 0 were uploaded.
    bool HasMipmaps() const { return m_mipmapped; }
    bool IsCubeMap() const { return m_cubeMap; }
    // True the first time only: a draw that cannot bind this texture as a
    // cube map reports it once, not every frame.
    bool FirstCubeMapFailure() const
    {
        const bool first = !m_cubeMapFailed;
        m_cubeMapFailed = true;
        return first;
    }

protected:
    void SetTextureName(GLuint name) { m_textureName = name; }
    void SetSize(uint32_t width, uint32_t height, int bytesPerPixel);

private:
    bool ReadMipmaps(Tokenizer& tokens, const String& file);
    bool ReadCubeMap(Tokenizer& tokens, const String& file);
    void Upload(const Params& params);
    // Every level below 0 made anew from level 0 of the bound texture.
    void RebuildMipmaps();
    // The pictures are needed only until they are uploaded.
    void DeleteImages();

    uint32_t m_width = 0;
    uint32_t m_height = 0;
    int32_t m_bytesPerPixel = 0;
    // Scripted textures are always 2D; a description sets its own.
    GLenum m_target = GL_TEXTURE_2D;
    GLuint m_textureName = 0;
    std::unique_ptr<Image> m_image;
    String m_name;
    String m_file;
    std::vector<String> m_fileNames;
    // Null where a level could not be read (Load refuses the texture).
    std::vector<std::unique_ptr<Image>> m_levels;
    bool m_explicitMipmaps = false;
    bool m_mipmapped = false;
    bool m_cubeMap = false;
    mutable bool m_cubeMapFailed = false;
};
