#pragma once
#include "texscript/TextureScriptCell.h"
#include "texscript/TextureScriptSymbolTable.h"

#include <vector>

// The script commands that work on whole pictures: CREATE_NOISE,
// CREATE_SELFSHADOW, SAVE_IMAGE, TWIRL and PROCESS_FLUID. Problems are
// logged and the command does nothing.
class TextureScriptCommands {
public:
    TextureScriptCommands(TextureScriptSymbolTable& symbols, const std::vector<TextureScriptCell>& cells);

    // Runs the command at `pc`; the cell after it. Any other code is
    // skipped as one cell.
    int Run(int pc) const;
    // The steps the command at `pc` counts as: its texels times its work
    // per texel; 1 for any other command.
    long long Cost(int pc) const;

private:
    void RunSelfShadow(int pc) const;
    void RunSaveImage(int pc) const;

    TextureScriptSymbolTable& m_symbols;
    const std::vector<TextureScriptCell>& m_cells;
};
