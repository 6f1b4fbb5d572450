#pragma once
#include "texscript/TextureScriptCell.h"
#include <vector>

// A compiled texture script: its cells and the selections it fills, which
// every run empties first.
struct TextureScriptProgram {
    std::vector<TextureScriptCell> cells;
    std::vector<int> selections;
};
