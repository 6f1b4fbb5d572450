#pragma once
#include "texscript/TextureScriptCell.h"
#include "texscript/TextureScriptOp.h"
#include "texscript/TextureScriptTexel.h"

// The texel statements of two operands, the destination first: scalar
// functions, lengths, absolute values, assignments between floats, vectors
// and matrices, rotations by quaternions and matrices, transforms of
// vectors and a height map's normal. `cells` are its operand cells.
void RunBinaryStatement(TextureScriptOp::Code code, const TextureScriptTexel& texel, const TextureScriptCell* cells);
