/*
 * Turns texture descriptions into OpenGL textures and shares them by name. Load looks in the
 * registry first; on a miss it has LoadParams parse the description and read the pictures, then
 * hands over to Upload, or to LoadCubeMap for six faces, and drops the pictures once their size is
 * noted. Repaint later changes part of a 2D texture and rebuilds its smaller levels when it has
 * them. Loading, painting, binding and destroying a texture that holds an OpenGL name all need a
 * current OpenGL context.
 */
#include "render/Texture.h"

#include "core/Log.h"
#include "core/PathNames.h"
#include "core/ResourceRegistry.h"
#include "core/Tokenizer.h"
#include "render/ExtensionHandler.h"
#include "render/Image.h"
#include "render/LiveResources.h"
#include "render/MipmapChain.h"

#include <GL/glext.h>
#include <GL/glu.h>

#include <memory>

namespace {

// The textures by lower-cased name. Signs the kind in for the leak report
// while it exists.
class TextureRegistry : public ResourceRegistry<Texture> {
public:
    TextureRegistry() : ResourceRegistry<Texture>(Names::LowerCase)
    {
        rnd::LiveResources::Track(rnd::ResourceKind::Textures, &Texture::Count, &Texture::DumpData);
    }
    ~TextureRegistry() override { rnd::LiveResources::Untrack(rnd::ResourceKind::Textures); }
};

TextureRegistry& Registry()
{
    // Built on first use, so the registry exists before the first texture is looked up or
    // registered.
    static TextureRegistry registry;
    return registry;
}

// A picture named in a texture description, which may be a per-user copy:
// a name out of the data is refused, never opened.
std::unique_ptr<Image> LoadNamedImage(const String& name)
{
    if (!CheckDataPath(name, "Texture::Load"))
        return nullptr;
    return Image::Load(name);
}

void LogFailed(const String& file)
{
    Log::Printf("Texture::LoadParams : failed to load :%s", file.c_str());
}

// The internal format in its old form, a plain component count. It goes by the same test as
// Format, so the two agree for a picture.
GLint Components(const Image& image)
{
    return image.HasAlpha() ? 4 : 3;
}

GLenum Format(const Image& image)
{
    return image.HasAlpha() ? GL_RGBA : GL_RGB;
}

// Picture rows are packed without padding; OpenGL's default of 4-byte rows
// would read RGB pictures whose width is no multiple of 4 askew and past
// their end.
class TightRows {
public:
    // Remembers the alignment in force and puts it back when the scope ends, on early returns too.
    TightRows()
    {
        glGetIntegerv(GL_UNPACK_ALIGNMENT, &m_previous);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    }
    ~TightRows() { glPixelStorei(GL_UNPACK_ALIGNMENT, m_previous); }
    TightRows(const TightRows&) = delete;
    TightRows& operator=(const TightRows&) = delete;

private:
    GLint m_previous = 4;
};

void TexImage(GLenum target, GLint level, const Image& image)
{
    const GLsizei width = static_cast<GLsizei>(image.Width());
    const GLsizei height = static_cast<GLsizei>(image.Height());
    // A 1D texture takes only the width, so just the first row of the picture is used.
    if (target == GL_TEXTURE_1D)
        glTexImage1D(target, level, Components(image), width, 0, Format(image), GL_UNSIGNED_BYTE, image.Data());
    else
        glTexImage2D(target, level, Components(image), width, height, 0, Format(image), GL_UNSIGNED_BYTE,
                     image.Data());
}

struct Word {
    const char* text;
    GLenum value;
};

// The value of the current token among the words, compared without regard
// to case; false when it is none of them.
template <size_t N>
bool ReadWord(Tokenizer& tokens, const Word (&words)[N], GLenum& value)
{
    // Steps on first, so the token compared is the one after the keyword the caller has matched.
    // Without a match, value keeps what it held.
    tokens.NextToken();
    for (const Word& word : words)
        if (tokens.TokenIs(word.text)) {
            value = word.value;
            return true;
        }
    return false;
}

constexpr Word kTypes[] = {{"2D", GL_TEXTURE_2D}, {"1D", GL_TEXTURE_1D}};
constexpr Word kWraps[] = {{"CLAMP", GL_CLAMP}, {"REPEAT", GL_REPEAT}};
constexpr Word kMagFilters[] = {{"NEAREST", GL_NEAREST}, {"LINEAR", GL_LINEAR}};
constexpr Word kMinFilters[] = {{"NEAREST", GL_NEAREST},
                                {"LINEAR", GL_LINEAR},
                                {"NEAREST_MIPMAP_NEAREST", GL_NEAREST_MIPMAP_NEAREST},
                                {"NEAREST_MIPMAP_LINEAR", GL_NEAREST_MIPMAP_LINEAR},
                                {"LINEAR_MIPMAP_NEAREST", GL_LINEAR_MIPMAP_NEAREST},
                                {"LINEAR_MIPMAP_LINEAR", GL_LINEAR_MIPMAP_LINEAR}};
// The order is fixed: a word's index is its slot in m_fileNames and, through the arguments of
// LoadCubeMap, its cube map target. RIGHT is 0 and becomes positive X, BACK is 5 and becomes
// negative Z.
constexpr const char* kFaces[6] = {"RIGHT", "LEFT", "TOP", "BOTTOM", "FRONT", "BACK"};

bool AtEnd(const Tokenizer& tokens)
{
    // An empty token is how the parsers here recognise the end of the text.
    return tokens.Token()[0] == '\0';
}

} // namespace

Texture::Texture(const String& name) : m_name(name)
{
    // A named texture is in the registry from construction on, before it has loaded anything.
    if (!name.empty())
        Registry().Register(this, Registry().Key(name));
}

Texture::Texture() = default;

Texture::~Texture()
{
    // Zero means nothing was uploaded or adopted, so there is nothing to delete.
    if (m_textureName != 0)
        glDeleteTextures(1, &m_textureName);
}

void Texture::DeleteImages()
{
    m_image.reset();
    // Swapping with an empty vector also gives back its storage, which clear() would keep for the
    // life of the texture.
    std::vector<std::unique_ptr<Image>>().swap(m_levels);
}

void Texture::SetSize(uint32_t width, uint32_t height, int bytesPerPixel)
{
    m_width = width;
    m_height = height;
    m_bytesPerPixel = bytesPerPixel;
}

Texture* Texture::GetOrCreate(const String& name, GLuint glName)
{
    if (Texture* cached = Registry().Get(Registry().Key(name)))
        return cached;
    auto texture = std::make_unique<Texture>(name);
    // The new texture takes over glName, and its destructor deletes it. On a cache hit above,
    // glName is not used at all.
    texture->m_textureName = glName;
    // Registered: from here on its references own it.
    return texture.release();
}

bool Texture::IsLoaded(const String& name)
{
    return Registry().Get(Registry().Key(name)) != nullptr;
}

int Texture::Count()
{
    return static_cast<int>(Registry().Size());
}

void Texture::DumpData()
{
    Log::Write("Texture::DumpData : Dumping Texture data begin");
    Log::Write("Texture::DumpData : Loaded Textures");
    long long total = 0;
    for (const auto& entry : Registry().Entries()) {
        const Texture* t = entry.second;
        // Counts one picture per texture, with the size noted at loading: smaller mipmap levels
        // and the other five faces of a cube map are not included. A 256 x 256 cube map with 3
        // bytes per pixel shows as 196608. The cast comes first so that the product is worked out
        // in 64 bits.
        const long long bytes = static_cast<long long>(t->m_width) * t->m_height * t->m_bytesPerPixel;
        total += bytes;
        Log::Printf("Texture::DumpData : ID = %3.d #ref = %3.d Bytes = %10.d  Texture %s ",
                    static_cast<int>(t->m_textureName), t->RefCounted::Count(), static_cast<int>(bytes), t->m_name.c_str());
    }
    Log::Printf("Texture::DumpData : Allocated memory %d Bytes in %d textures", static_cast<int>(total), Count());
}

void Texture::Bind() const
{
    // Binds only; enabling the target is left to the caller.
    glBindTexture(m_target, m_textureName);
}

bool Texture::ReadMipmaps(Tokenizer& tokens, const String& file)
{
    // Reads FILE entries until MIPMAPS_END, the first being level 0, the next level 1 and so on.
    // Running out of text gives false without a log line, while an unexpected word is logged.
    m_explicitMipmaps = true;
    for (;;) {
        tokens.NextToken();
        if (AtEnd(tokens))
            return false;
        if (tokens.TokenIs("MIPMAPS_END"))
            return true;
        if (!tokens.TokenIs("FILE")) {
            LogFailed(file);
            return false;
        }
        const String path = tokens.NextToken();
        if (AtEnd(tokens))
            return false;
        // Names and levels grow together, so that Load can name the file of a level that failed by
        // the same index.
        m_fileNames.push_back(path);
        // The listed levels take the place of a main picture read earlier.
        m_image.reset();
        // A level that cannot be read stays as a null entry; Load refuses it.
        m_levels.push_back(LoadNamedImage(path));
    }
}

bool Texture::ReadCubeMap(Tokenizer& tokens, const String& file)
{
    // Only collects the file names, in slots by face, so the faces may come in any order and a
    // repeated face keeps its last file. The pictures are read later, one at a time, by
    // LoadCubeMap.
    m_cubeMap = true;
    m_image.reset();
    m_fileNames.assign(6, String());
    for (;;) {
        tokens.NextToken();
        if (AtEnd(tokens))
            return false;
        if (tokens.TokenIs("CUBEMAP_END"))
            return true;
        int face = -1;
        // The loop stops at the first match, since face is then no longer negative.
        for (int i = 0; i < 6 && face < 0; ++i)
            if (tokens.TokenIs(kFaces[i]))
                face = i;
        if (face < 0) {
            LogFailed(file);
            return false;
        }
        const String path = tokens.NextToken();
        if (AtEnd(tokens))
            return false;
        m_fileNames[face] = path;
    }
}

bool Texture::LoadParams(const String& file, Params& params)
{
    std::unique_ptr<Tokenizer> tokens = Tokenizer::Open(file.c_str());
    // The comma operator moves to the first token before it is tested; a file that cannot be
    // opened skips that part.
    if (!tokens || (tokens->NextToken(), !tokens->TokenIs("TEXTURE_BEGIN"))) {
        LogFailed(file);
        return false;
    }
    // Clears whatever the caller's params held, so that settings the description leaves out are 0.
    params = Params();
    for (;;) {
        tokens->NextToken();
        if (AtEnd(*tokens))
            return false;
        bool known = true;
        if (tokens->TokenIs("TYPE"))
            known = ReadWord(*tokens, kTypes, params.target);
        else if (tokens->TokenIs("X_WRAP"))
            known = ReadWord(*tokens, kWraps, params.wrapS);
        else if (tokens->TokenIs("Y_WRAP"))
            known = ReadWord(*tokens, kWraps, params.wrapT);
        else if (tokens->TokenIs("MAG_FILTER"))
            known = ReadWord(*tokens, kMagFilters, params.magFilter);
        else if (tokens->TokenIs("MIN_FILTER"))
            known = ReadWord(*tokens, kMinFilters, params.minFilter);
        else if (tokens->TokenIs("FILE")) {
            params.file = tokens->NextToken();
            if (AtEnd(*tokens))
                return false;
            // A picture that is refused or unreadable leaves m_image null and parsing goes on;
            // Load checks for it afterwards.
            m_image = LoadNamedImage(params.file);
            m_file = params.file;
        } else if (tokens->TokenIs("MIPMAPS_BEGIN")) {
            if (!ReadMipmaps(*tokens, file))
                return false;
        } else if (tokens->TokenIs("CUBEMAP_BEGIN")) {
            if (!ReadCubeMap(*tokens, file))
                return false;
        } else if (tokens->TokenIs("TEXTURE_END")) {
            // The end mark counts only once some picture has been named. Before that it is passed
            // over, and a description that names nothing runs to the end of the text and gives
            // false.
            if (!params.file.empty() || !m_levels.empty() || !m_fileNames.empty())
                return true;
        } else
            known = false;
        if (!known) {
            // ReadWord also fails when the text ends right after a keyword. That case returns
            // without a log line, like the other early ends; only a wrong word is logged.
            if (AtEnd(*tokens))
                return false;
            LogFailed(file);
            return false;
        }
    }
}

Texture* Texture::Load(const String& name)
{
    if (Texture* cached = Registry().Get(Registry().Key(name)))
        return cached;

    // Owned here until it has loaded: one that fails is destroyed, which
    // also takes it out of the registry.
    auto texture = std::make_unique<Texture>(name);
    Params params;
    if (!texture->LoadParams(name, params))
        return nullptr;
    // Mipmap lists and cube maps fill m_fileNames and pass here without a main picture. What is
    // caught is a plain FILE whose picture could not be read.
    if (!texture->m_image && texture->m_fileNames.empty()) {
        Log::Printf("Could Not Load Image: '%s'", params.file.c_str());
        return nullptr;
    }
    // A mipmap level that cannot be read fails the texture like a missing
    // main image would.
    for (size_t i = 0; i < texture->m_levels.size(); ++i)
        if (!texture->m_levels[i]) {
            Log::Printf("Could Not Load Image: '%s'", texture->m_fileNames[i].c_str());
            return nullptr;
        }

    // Upload works on m_target, so it has to be set before the call.
    texture->m_target = params.target;
    if (texture->m_cubeMap) {
        const std::vector<String>& f = texture->m_fileNames;
        if (!texture->LoadCubeMap(f[0], f[1], f[2], f[3], f[4], f[5]))
            return nullptr;
    } else {
        texture->Upload(params);
    }

    // Upload leaves its target enabled, so the quad is drawn with the texture; the target is
    // switched off only afterwards.
    texture->DrawUnitQuad();
    glDisable(texture->m_target);

    // Without a main image the sizes come from level 0 (a cube map has set
    // them from its first face).
    const Image* sized = texture->m_image ? texture->m_image.get()
                         : !texture->m_levels.empty() ? texture->m_levels.front().get() : nullptr;
    if (sized)
        texture->SetSize(sized->Width(), sized->Height(), sized->BytesPerPixel());
    // Must follow SetSize, because the pointer in sized refers to one of the pictures freed here.
    texture->DeleteImages();
    return texture.release();
}

// Creates the OpenGL texture and fills it in one of three ways: the levels listed in the
// description, level 0 alone, or a full chain built from the main picture. m_mipmapped records
// whether smaller levels exist, which decides whether Repaint has to rebuild them.
void Texture::Upload(const Params& params)
{
    glEnable(m_target);
    glGenTextures(1, &m_textureName);
    glBindTexture(m_target, m_textureName);
    glTexParameteri(m_target, GL_TEXTURE_WRAP_S, static_cast<GLint>(params.wrapS));
    glTexParameteri(m_target, GL_TEXTURE_WRAP_T, static_cast<GLint>(params.wrapT));
    glTexParameteri(m_target, GL_TEXTURE_MIN_FILTER, static_cast<GLint>(params.minFilter));
    glTexParameteri(m_target, GL_TEXTURE_MAG_FILTER, static_cast<GLint>(params.magFilter));
    const TightRows rows;

    if (m_explicitMipmaps && !m_levels.empty()) {
        // The levels are supplied by hand, so the driver must not replace them with generated
        // ones.
        glTexParameteri(m_target, GL_GENERATE_MIPMAP_SGIS, GL_FALSE);
        for (size_t i = 0; i < m_levels.size(); ++i)
            TexImage(m_target, static_cast<GLint>(i), *m_levels[i]);
        // Three listed levels make this true; a single one leaves nothing below level 0 to
        // rebuild.
        m_mipmapped = m_levels.size() > 1;
        return;
    }
    if (!m_image)
        return;
    const Image& image = *m_image;
    // A driver that builds mipmaps itself takes pictures of any size, so
    // the chain is built here at the picture's own size; a texture whose
    // filter never reads a smaller level gets none.
    const bool readsMipmaps = params.minFilter != GL_NEAREST && params.minFilter != GL_LINEAR;
    if (rnd::ExtensionHandler::caps.generateMipmap && !readsMipmaps) {
        // Declares level 0 the last one, so the texture is complete without a chain.
        glTexParameteri(m_target, GL_TEXTURE_MAX_LEVEL, 0);
        TexImage(m_target, 0, image);
        return;
    }
    // Reached with a mipmap filter, or with any filter when the driver cannot generate mipmaps;
    // both branches below build the whole chain.
    m_mipmapped = true;
    if (rnd::ExtensionHandler::caps.generateMipmap) {
        rnd::UploadMipmapChain(m_target, static_cast<int>(image.Width()),
                               m_target == GL_TEXTURE_1D ? 1 : static_cast<int>(image.Height()),
                               image.BytesPerPixel(), image.Data(), false);
        return;
    }
    // GLU first scales the picture to the nearest powers of two, so 100 x 60 is stored as 128 x
    // 64. Level 0 can therefore differ in size from the picture.
    if (m_target == GL_TEXTURE_1D)
        gluBuild1DMipmaps(m_target, Components(image), static_cast<GLint>(image.Width()), Format(image),
                          GL_UNSIGNED_BYTE, image.Data());
    else
        gluBuild2DMipmaps(m_target, Components(image), static_cast<GLint>(image.Width()),
                          static_cast<GLint>(image.Height()), Format(image), GL_UNSIGNED_BYTE, image.Data());
}

bool Texture::LoadCubeMap(const String& right, const String& left, const String& top, const String& bottom,
                          const String& front, const String& back)
{
    // Arguments and targets pair up by position, so the two arrays must keep the same order.
    const String* faces[6] = {&right, &left, &top, &bottom, &front, &back};
    const GLenum targets[6] = {GL_TEXTURE_CUBE_MAP_POSITIVE_X_ARB, GL_TEXTURE_CUBE_MAP_NEGATIVE_X_ARB,
                               GL_TEXTURE_CUBE_MAP_POSITIVE_Y_ARB, GL_TEXTURE_CUBE_MAP_NEGATIVE_Y_ARB,
                               GL_TEXTURE_CUBE_MAP_POSITIVE_Z_ARB, GL_TEXTURE_CUBE_MAP_NEGATIVE_Z_ARB};
    glEnable(GL_TEXTURE_CUBE_MAP_ARB);
    // Builds under a new local name. m_textureName changes only when all six faces are in, so a
    // failure keeps the OpenGL texture held before.
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_CUBE_MAP_ARB, name);
    glTexParameteri(GL_TEXTURE_CUBE_MAP_ARB, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_CUBE_MAP_ARB, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    const TightRows rows;
    for (int i = 0; i < 6; ++i) {
        const std::unique_ptr<Image> image = LoadNamedImage(*faces[i]);
        if (!image) {
            glDisable(GL_TEXTURE_CUBE_MAP_ARB);
            // The half-made texture is not kept.
            glDeleteTextures(1, &name);
            return false;
        }
        // The internal format is always 3 components: a face with alpha is read as RGBA, but its
        // alpha is not stored.
        gluBuild2DMipmaps(targets[i], 3, static_cast<GLint>(image->Width()), static_cast<GLint>(image->Height()),
                          Format(*image), GL_UNSIGNED_BYTE, image->Data());
        if (i == 0)
            SetSize(image->Width(), image->Height(), image->BytesPerPixel());
    }
    // Clamping to the edge keeps the border colour out of the filtering, which would otherwise
    // show along the seams between faces.
    glTexParameteri(GL_TEXTURE_CUBE_MAP_ARB, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_CUBE_MAP_ARB, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_CUBE_MAP_ARB, GL_TEXTURE_WRAP_R, GL_CLAMP_TO_EDGE);
    glDisable(GL_TEXTURE_CUBE_MAP_ARB);
    // The earlier texture goes only now that its replacement is complete.
    if (m_textureName != 0)
        glDeleteTextures(1, &m_textureName);
    m_textureName = name;
    return true;
}

bool Texture::Repaint(int x, int y, int width, int height, const unsigned char* rgba)
{
    // The rectangle must lie wholly inside: on a texture 64 wide, x = 60 with width 8 would end at
    // 68 and is refused. Every check comes before the first OpenGL call.
    if (m_target != GL_TEXTURE_2D || m_textureName == 0 || !rgba || x < 0 || y < 0 || width < 1 || height < 1 ||
        x + width > int(m_width) || y + height > int(m_height))
        return false;
    // The binding is put back at the end, so callers can repaint in the middle of drawing.
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    glBindTexture(GL_TEXTURE_2D, m_textureName);
    {
        const TightRows rows;
        glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    }
    // Needs this texture still bound, as RebuildMipmaps works on whatever is bound to
    // GL_TEXTURE_2D.
    if (m_mipmapped)
        RebuildMipmaps();
    glBindTexture(GL_TEXTURE_2D, GLuint(bound));
    return true;
}

void Texture::RebuildMipmaps()
{
    // Level 0 as the driver holds it (it may have been scaled on upload).
    GLint width = 0, height = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
    // The bound texture has no level 0, so there is nothing to build from.
    if (width < 1 || height < 1)
        return;
    // Four bytes per pixel, to match the RGBA read below whatever format the driver stores.
    std::vector<unsigned char> picture(size_t(width) * size_t(height) * 4);
    GLint packing = 4;
    glGetIntegerv(GL_PACK_ALIGNMENT, &packing);
    // The buffer has no room for row padding. With an alignment of 8, a row of 3 RGBA pixels would
    // take 16 bytes instead of 12 and the read would run past the end.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, picture.data());
    glPixelStorei(GL_PACK_ALIGNMENT, packing);
    rnd::UploadMipmapChain(GL_TEXTURE_2D, width, height, 4, picture.data(), true);
}

void Texture::DrawUnitQuad()
{
    // Saves and clears whichever matrix is current, so the quad's corners are not moved by it. The
    // texture stays bound afterwards.
    glPushMatrix();
    glLoadIdentity();
    Bind();
    glBegin(GL_QUADS);
    glTexCoord2i(0, 0);
    glVertex2i(0, 0);
    glTexCoord2i(1, 0);
    glVertex2i(1, 0);
    glTexCoord2i(1, 1);
    glVertex2i(1, 1);
    glTexCoord2i(0, 1);
    glVertex2i(0, 1);
    glEnd();
    glPopMatrix();
}
