#pragma once
#include "core/String.h"

#include <cstdint>
#include <memory>
#include <vector>

// A plain 8-bit RGB or RGBA picture. Rows run from the bottom of the picture
// up, pixels left to right, 3 bytes (R, G, B) or 4 (R, G, B, A) each.
class Image {
public:
    // A zero-filled picture of width x height pixels.
    Image(uint32_t width, uint32_t height, bool alpha);
    virtual ~Image() = default;
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;

    // Reads any picture DevIL knows, through the content packages and then
    // the disk. 32-bit pictures keep their alpha; every other depth becomes
    // RGB. Null when the file cannot be read or decoded (nothing is logged).
    static std::unique_ptr<Image> Load(const String& path);

    uint32_t Width() const { return m_width; }
    uint32_t Height() const { return m_height; }
    bool HasAlpha() const { return m_alpha != 0; }
    int BytesPerPixel() const { return m_alpha ? 4 : 3; }
    unsigned char* Data() { return m_data.data(); }
    const unsigned char* Data() const { return m_data.data(); }

    // 0xRRGGBBAA of the pixel (alpha 255 without an alpha channel); 0 outside
    // the picture.
    uint32_t GetPixel(uint32_t x, uint32_t y) const;

private:
    uint32_t m_width;
    uint32_t m_height;
    std::vector<unsigned char> m_data;
    int32_t m_alpha;
};
