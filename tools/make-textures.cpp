// make-textures <generated root>
// Draws the effect textures: "data/particle/glow.png", a 64 x 64 white
// disc whose alpha falls from 255 at the centre to 0 at the rim along
// (1 - r^2)^2, so particles and glows show as soft round spots.
#include "PngFile.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make-textures <generated root>\n");
        return 2;
    }
    constexpr int kSize = 64;
    std::vector<unsigned char> rgba(size_t(kSize) * kSize * 4, 255);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const double dx = (x + 0.5) / (kSize / 2.0) - 1.0, dy = (y + 0.5) / (kSize / 2.0) - 1.0;
            const double fall = 1.0 - (dx * dx + dy * dy);
            const double alpha = fall > 0.0 ? fall * fall : 0.0;
            rgba[(size_t(y) * kSize + x) * 4 + 3] = static_cast<unsigned char>(std::lround(alpha * 255.0));
        }
    const std::string out = std::string(argv[1]) + "/data/particle/glow.png";
    if (!png_file::WritePng(out, kSize, kSize, rgba)) {
        std::fprintf(stderr, "make-textures: cannot write %s\n", out.c_str());
        return 1;
    }
    return 0;
}
