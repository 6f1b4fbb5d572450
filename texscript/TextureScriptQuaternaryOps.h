#pragma once
#include "texscript/TextureScriptCell.h"
#include "texscript/TextureScriptOp.h"
#include "texscript/TextureScriptTexel.h"

// Octave counts of TURBULENCE; more are clamped.
constexpr int kMaxTurbulenceOctaves = 16;

// The texel statements of four operands, the destination first: samples of
// an image, turbulence, smooth steps, interpolation, spherical
// interpolation of quaternions, and IF. `cells` are its operand cells.
// False when an IF's comparison fails.
bool RunQuaternaryStatement(TextureScriptOp::Code code, const TextureScriptTexel& texel,
                            const TextureScriptCell* cells);
