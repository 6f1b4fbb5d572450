/*
 * Maps a statement's code to the number of floats in its result, so that one loop can serve
 * operands of several widths.
 */
#include "texscript/TextureScriptFloats.h"

int texel_floats::WidthOf(TextureScriptOp::Code code)
{
    using Op = TextureScriptOp;
    switch (code) {
    case Op::ABS_F:
    case Op::SET_F_F: return 1;
    case Op::LENGTH_F2:
    case Op::ABS_F2:
    case Op::SET_F2_F:
    case Op::SET_F2_F2:
    case Op::CLAMP_F2:
    case Op::INTERPOLATE_F2: return 2;
    case Op::LENGTH_F3:
    case Op::ABS_F3:
    case Op::SET_F3_F:
    case Op::SET_F3_F3:
    case Op::CLAMP_F3:
    case Op::INTERPOLATE_F3: return 3;
    case Op::SET_M3_F:
    case Op::SET_M3_M3: return 9;
    case Op::SET_M4_F:
    case Op::SET_M4_M4: return 16;
    // Statements on four floats land here, as does any code not listed above.
    default: return 4;
    }
}
