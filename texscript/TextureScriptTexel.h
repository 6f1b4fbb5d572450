#pragma once
#include "texscript/TextureScriptCell.h"
#include "texscript/TextureScriptSymbolTable.h"

// The texel a texel block's statements run on: its place in the block's
// domain and the symbols its operands name.
struct TextureScriptTexel {
    TextureScriptSymbolTable& symbols;
    int x = 0;
    int y = 0;
    int width = 0;  // of the block's domain
    int height = 0;
    // Position of the texel in a grid of the domain's size, row by row.
    int index = 0;

    // The first float of `cell`'s operand at this texel.
    float* Operand(const TextureScriptCell& cell) const
    {
        return symbols.At(cell.symbol)->value.data() + size_t(index) * size_t(cell.elementWidth) +
               size_t(cell.component);
    }
};
