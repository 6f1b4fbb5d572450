/*
 * Builds the smaller levels of a texture on the CPU and uploads them in order. UploadMipmapChain
 * sends the caller's pixels as level 0, then passes each level through Halve to get the next,
 * until both sides are 1. The chain sets the unpack alignment to 1 for its packed rows and puts
 * the previous value back at the end.
 */
#include "render/MipmapChain.h"

#include <algorithm>
#include <vector>

namespace rnd {

namespace {

// The level below: each pixel the rounded mean of a 2 x 2 block.
std::vector<unsigned char> Halve(const unsigned char* source, int width, int height, int channels, int& halfWidth,
                                 int& halfHeight)
{
    // A side stops at 1 while the other goes on shrinking: 5 x 1 becomes 2 x 1, then 1 x 1.
    halfWidth = std::max(1, width / 2);
    halfHeight = std::max(1, height / 2);
    std::vector<unsigned char> half(size_t(halfWidth) * size_t(halfHeight) * size_t(channels));
    const size_t row = size_t(width) * size_t(channels);
    unsigned char* out = half.data();
    for (int y = 0; y < halfHeight; ++y) {
        // The clamps here and below act only on a side of 1: with height 1, row 2 * 0 + 1 comes
        // back to row 0, which is then counted twice.
        const unsigned char* top = source + size_t(std::min(2 * y, height - 1)) * row;
        const unsigned char* bottom = source + size_t(std::min(2 * y + 1, height - 1)) * row;
        for (int x = 0; x < halfWidth; ++x) {
            const size_t left = size_t(std::min(2 * x, width - 1)) * size_t(channels);
            const size_t right = size_t(std::min(2 * x + 1, width - 1)) * size_t(channels);
            // Adding 2 rounds to the nearest value: 0, 0, 1 and 1 sum to 2, and (2 + 2) / 4 gives
            // 1 where 2 / 4 would give 0.
            for (int c = 0; c < channels; ++c)
                *out++ = static_cast<unsigned char>(
                    (unsigned(top[left + c]) + top[right + c] + bottom[left + c] + bottom[right + c] + 2) / 4);
        }
    }
    return half;
}

void UploadLevel(GLenum target, GLint level, int width, int height, int channels, const unsigned char* pixels,
                 bool replace)
{
    const GLenum format = channels == 4 ? GL_RGBA : GL_RGB;
    if (target == GL_TEXTURE_1D) {
        if (replace)
            glTexSubImage1D(target, level, 0, width, format, GL_UNSIGNED_BYTE, pixels);
        else
            glTexImage1D(target, level, channels, width, 0, format, GL_UNSIGNED_BYTE, pixels);
    } else if (replace) {
        glTexSubImage2D(target, level, 0, 0, width, height, format, GL_UNSIGNED_BYTE, pixels);
    } else {
        // The channel count doubles as the internal format, where OpenGL takes 3 as RGB and 4 as
        // RGBA.
        glTexImage2D(target, level, channels, width, height, 0, format, GL_UNSIGNED_BYTE, pixels);
    }
}

} // namespace

void UploadLevelZero(GLenum target, int width, int height, int channels, const unsigned char* pixels, bool replace)
{
    UploadLevel(target, 0, width, height, channels, pixels, replace);
}

void UploadMipmapChain(GLenum target, int width, int height, int channels, const unsigned char* pixels,
                       bool replace)
{
    if (width < 1 || height < 1 || !pixels)
        return;
    GLint alignment = 4;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    UploadLevel(target, 0, width, height, channels, pixels, replace);
    std::vector<unsigned char> level;
    for (GLint index = 1; width > 1 || height > 1; ++index) {
        int halfWidth = 0, halfHeight = 0;
        std::vector<unsigned char> half =
            Halve(index == 1 ? pixels : level.data(), width, height, channels, halfWidth, halfHeight);
        // Swapped only now, because Halve was still reading the old level while it filled the new
        // one.
        level.swap(half);
        width = halfWidth;
        height = halfHeight;
        UploadLevel(target, index, width, height, channels, level.data(), replace);
    }
    glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
}

} // namespace rnd
