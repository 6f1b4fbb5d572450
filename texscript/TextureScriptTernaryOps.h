#pragma once
#include "texscript/TextureScriptCell.h"
#include "texscript/TextureScriptOp.h"
#include "texscript/TextureScriptTexel.h"

// The texel statements of three operands, the destination first: the four
// operators over floats and vectors, matrix products, cross and dot
// products, step, clamp, random numbers, powers and noise. `cells` are its
// operand cells.
void RunTernaryStatement(TextureScriptOp::Code code, const TextureScriptTexel& texel, const TextureScriptCell* cells);
