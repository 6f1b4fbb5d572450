#pragma once
#include "texscript/TextureScriptCell.h"
#include "texscript/TextureScriptOp.h"
#include "texscript/TextureScriptTexel.h"

// The texel statements of one operand: the texel's coordinates, reading and
// writing an image's texel, normalising, selecting the texel, transposing
// and inverting a matrix. `cells` are its operand cells.
void RunUnaryStatement(TextureScriptOp::Code code, const TextureScriptTexel& texel,
                       const TextureScriptCell* cells);
