// make-level-tiles <generated root>
// Paints the 10 x 10 atlas of level pictures that the level tiles of the
// menu show, one cell per entry of the level list, each as LevelPicture
// paints it from the level file itself (run in the source root, so that
// the levels load as the game loads them). Cells beyond the list show an
// empty field, as a new level starts. Written as an RGBA PNG, row 0 at the
// top.
#include "PngFile.h"

#include "game/LevelList.h"
#include "view/menu/LevelPicture.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int kCell = LevelPicture::kSize;
constexpr int kCells = 10;

void CopyCell(const std::vector<unsigned char>& picture, std::vector<unsigned char>& atlas, int cellX, int cellY)
{
    const size_t row = size_t(kCell) * 4;
    for (int y = 0; y < kCell; ++y)
        std::memcpy(&atlas[(size_t(cellY + y) * kCell * kCells + size_t(cellX)) * 4], &picture[size_t(y) * row], row);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make-level-tiles <generated root>   (run in the source root)\n");
        return 2;
    }
    LevelList list;
    if (!list.Load("data/Levels.xml") || list.levels.empty()) {
        std::fprintf(stderr, "make-level-tiles: no level list in data/Levels.xml\n");
        return 1;
    }
    if (list.levels.size() > size_t(kCells * kCells)) {
        std::fprintf(stderr, "make-level-tiles: %zu levels, but the atlas holds %d\n", list.levels.size(),
                     kCells * kCells);
        return 1;
    }
    std::vector<unsigned char> atlas(size_t(kCell * kCells) * kCell * kCells * 4);
    LevelPicture picture;
    for (int i = 0; i < kCells * kCells; ++i) {
        if (size_t(i) < list.levels.size()) {
            if (!picture.Paint(list, list.levels[size_t(i)].name)) {
                std::fprintf(stderr, "make-level-tiles: cannot load '%s'\n", list.levels[size_t(i)].name.c_str());
                return 1;
            }
        } else {
            picture.PaintEmpty();
        }
        // Texture v runs up from the picture's bottom: level i sits in
        // column i % 10 of the (i / 10)-th row counted from the bottom.
        CopyCell(picture.Bytes(), atlas, (i % kCells) * kCell, (kCells - 1 - i / kCells) * kCell);
    }
    const std::string out = std::string(argv[1]) + "/data/gui/levels.png";
    if (!png_file::WritePng(out, kCell * kCells, kCell * kCells, atlas)) {
        std::fprintf(stderr, "make-level-tiles: cannot write %s\n", out.c_str());
        return 1;
    }
    return 0;
}
