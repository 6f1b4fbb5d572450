#pragma once
#include "texscript/TextureScriptOp.h"

// One cell of a texture-script program: a statement's header (its code) or
// one operand, resolved at load so that nothing is looked up while a script runs.
struct TextureScriptCell {
    TextureScriptOp::Code code = TextureScriptOp::NONE;
    // Operand symbol; a jump's target cell after linking; an octave count;
    // in a texel block's header, the position of the block's closing cell.
    int symbol = 0;
    int component = 0;  // first float of the operand within its value
    float number = 0.0f; // a literal argument of a command
    int valueType = 0;  // as TextureScriptSymbolTable::Lookup reports it
    int elementWidth = 0; // floats per grid element, 0 for no grid
};
