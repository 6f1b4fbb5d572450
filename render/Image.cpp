/*
 * Holds pixels in one tightly packed byte array and fills it from picture files through DevIL.
 * Load reads the file into memory, has DevIL decode and convert it, and copies the result out
 * before the DevIL session ends.
 */
#include "render/Image.h"

#include "core/MemoryFile.h"

#include <IL/il.h>

#include <cstring>

Image::Image(uint32_t width, uint32_t height, bool alpha)
    : m_width(width), m_height(height),
      m_data(static_cast<size_t>(width) * height * (alpha ? 4u : 3u), 0), m_alpha(alpha ? 1 : 0)
{
}

uint32_t Image::GetPixel(uint32_t x, uint32_t y) const
{
    if (x >= m_width || y >= m_height)
        return 0;
    const size_t bpp = BytesPerPixel();
    // In an RGB picture 4 pixels wide, pixel (2, 1) starts at byte (1 * 4 + 2) * 3 = 18.
    const unsigned char* p = m_data.data() + (static_cast<size_t>(y) * m_width + x) * bpp;
    const uint32_t a = m_alpha ? p[3] : 255u;
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | a;
}

namespace {

// DevIL is set up and torn down around every single load.
class DevilSession {
public:
    DevilSession()
    {
        ilInit();
        ilGenImages(1, &m_image);
        ilBindImage(m_image);
    }
    // Also runs on the early returns of Load, so a failed decode still deletes the image and shuts
    // DevIL down.
    ~DevilSession()
    {
        ilDeleteImages(1, &m_image);
        ilShutDown();
    }
    DevilSession(const DevilSession&) = delete;
    DevilSession& operator=(const DevilSession&) = delete;

private:
    ILuint m_image = 0;
};

} // namespace

std::unique_ptr<Image> Image::Load(const String& path)
{
    MemoryFile file;
    if (!file.Open(path) || file.Size() <= 0)
        return nullptr;

    DevilSession session;
    // Set before loading, so that DevIL delivers the bottom row first, as Image stores it.
    ilEnable(IL_ORIGIN_SET);
    ilOriginFunc(IL_ORIGIN_LOWER_LEFT);
    if (!ilLoadL(IL_TYPE_UNKNOWN, file.Data(), static_cast<ILuint>(file.Size())))
        return nullptr;

    const bool alpha = ilGetInteger(IL_IMAGE_BITS_PER_PIXEL) >= 32;
    if (!ilConvertImage(alpha ? IL_RGBA : IL_RGB, IL_UNSIGNED_BYTE))
        return nullptr;
    const ILint width = ilGetInteger(IL_IMAGE_WIDTH);
    const ILint height = ilGetInteger(IL_IMAGE_HEIGHT);
    const ILubyte* data = ilGetData();
    // A picture without pixels is no picture.
    if (width <= 0 || height <= 0 || !data)
        return nullptr;

    auto image = std::make_unique<Image>(static_cast<uint32_t>(width), static_cast<uint32_t>(height), alpha);
    // The conversion made the pixel size match alpha, so both buffers hold the same number of
    // bytes. DevIL owns data, hence the copy while session is alive.
    std::memcpy(image->Data(), data, image->m_data.size());
    return image;
}
