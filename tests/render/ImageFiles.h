#pragma once
#include "support/TempFolder.h"

#include <IL/il.h>

#include <cstdint>
#include <string>
#include <vector>

// Pictures written for the texture tests: through DevIL in any format it
// saves, and a TGA written byte by byte whose row order is known exactly.
namespace image_files {

// Saves width x height pixels given bottom row first (3 or 4 bytes each).
inline bool Save(const std::string& path, int width, int height, int channels, const std::vector<uint8_t>& pixels)
{
    ilInit();
    ILuint image = 0;
    ilGenImages(1, &image);
    ilBindImage(image);
    ilEnable(IL_ORIGIN_SET);
    ilOriginFunc(IL_ORIGIN_LOWER_LEFT);
    ilEnable(IL_FILE_OVERWRITE);
    bool ok = ilTexImage(width, height, 1, static_cast<ILubyte>(channels), channels == 4 ? IL_RGBA : IL_RGB,
                         IL_UNSIGNED_BYTE, const_cast<uint8_t*>(pixels.data())) != 0;
    ok = ok && ilSaveImage(path.c_str()) != 0;
    ilDeleteImages(1, &image);
    ilShutDown();
    return ok;
}

// One colour everywhere.
inline bool SaveFilled(const std::string& path, int width, int height, std::vector<uint8_t> colour)
{
    std::vector<uint8_t> pixels;
    for (int i = 0; i < width * height; ++i)
        pixels.insert(pixels.end(), colour.begin(), colour.end());
    return Save(path, width, height, static_cast<int>(colour.size()), pixels);
}

// An uncompressed 24-bit TGA whose rows are stored top row first; `topDown`
// gives the rows in that order, RGB per pixel.
inline void WriteTopDownTga(const std::string& path, int width, int height, const std::vector<uint8_t>& topDown)
{
    std::string bytes(18, '\0');
    bytes[2] = 2; // uncompressed true colour
    bytes[12] = static_cast<char>(width & 0xFF);
    bytes[13] = static_cast<char>(width >> 8);
    bytes[14] = static_cast<char>(height & 0xFF);
    bytes[15] = static_cast<char>(height >> 8);
    bytes[16] = 24;
    bytes[17] = 0x20; // origin top-left
    for (size_t i = 0; i + 2 < topDown.size(); i += 3) {
        bytes += static_cast<char>(topDown[i + 2]);
        bytes += static_cast<char>(topDown[i + 1]);
        bytes += static_cast<char>(topDown[i]);
    }
    testing_support::WriteWholeFile(path, bytes);
}

} // namespace image_files
