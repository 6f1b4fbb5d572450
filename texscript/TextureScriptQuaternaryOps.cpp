/*
 * Runs one texel statement of four operands: inputs are read through the texel, the result is
 * built in a local array and copied to the destination last. IF leaves before that and returns its
 * comparison, by which the interpreter picks the next cell. A statement without a result keeps
 * `written` at 0, and its destination is left as it was.
 */
#include "texscript/TextureScriptQuaternaryOps.h"

#include "core/Noise.h"
#include "texscript/TextureScriptFloats.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

using Op = TextureScriptOp;
using namespace texel_floats;

// Repeats an image past its edges. C++ gives a remainder the sign of the dividend, so -1 with n =
// 256 is first -1, then 255. `n` must be above zero.
int Wrap(int v, int n)
{
    const int r = v % n;
    return r < 0 ? r + n : r;
}

bool CompareForIf(const TextureScriptTexel& texel, const TextureScriptCell* cells)
{
    const float a = *texel.Operand(cells[0]), b = *texel.Operand(cells[1]);
    // The operator is a symbol whose type selects the comparison. The cell before it holds the
    // position of the MARK, which the interpreter reads.
    switch (texel.symbols.At(cells[3].symbol)->type) {
    case TextureScriptSymbol::OP_EQUAL: return a == b;
    case TextureScriptSymbol::OP_GREATER: return a > b;
    case TextureScriptSymbol::OP_LESS: return a < b;
    case TextureScriptSymbol::OP_GREATER_EQUAL: return a >= b;
    case TextureScriptSymbol::OP_LESS_EQUAL: return a <= b;
    // OP_NOT_EQUAL ends up here. With a NaN operand this comparison alone holds.
    default: return a != b;
    }
}

} // namespace

bool RunQuaternaryStatement(Op::Code code, const TextureScriptTexel& texel, const TextureScriptCell* cells)
{
    if (code == Op::IF)
        return CompareForIf(texel, cells);
    float* d = texel.Operand(cells[0]);
    // Filled before `d` is touched, so a destination may also be an input. Four floats hold the
    // widest result here.
    float r[4];
    int written = 0;
    switch (code) {
    case Op::SAMPLE:
    case Op::SUPERSAMPLE:
    case Op::SMOOTHSAMPLE: {
        const TextureCanvas* canvas = texel.symbols.At(cells[1].symbol)->canvas.get();
        if (!canvas || !canvas->HasImage())
            break;
        const int w = canvas->Width(), h = canvas->Height();
        // Coordinates are fractions of the image: 1.25 on a width of 64 gives 80 and wraps to 16,
        // -0.25 gives -16 and wraps to 48.
        const int px = Wrap(TextureCanvas::ToInt(*texel.Operand(cells[2]) * float(w)), w);
        const int py = Wrap(TextureCanvas::ToInt(*texel.Operand(cells[3]) * float(h)), h);
        if (code == Op::SAMPLE)
            canvas->Sample(r, px, py);
        else if (code == Op::SUPERSAMPLE)
            canvas->SuperSample(r, px, py);
        else
            canvas->SmoothSample(r, px, py);
        written = 4;
        break;
    }
    case Op::TURBULENCE: {
        // StatementCost clamps to the same bound; change both together, or the charge no longer
        // fits the work.
        const int count = std::clamp(TextureCanvas::ToInt(*texel.Operand(cells[1])), 0, kMaxTurbulenceOctaves);
        r[0] = Turbulence2D(float(texel.x) / float(texel.width), float(texel.y) / float(texel.height), count,
                            *texel.Operand(cells[2]), *texel.Operand(cells[3]));
        written = 1;
        break;
    }
    case Op::SMOOTHSTEP: {
        const float e0 = *texel.Operand(cells[1]), e1 = *texel.Operand(cells[2]), v = *texel.Operand(cells[3]);
        // Equal edges would divide by zero below.
        if (e1 == e0) {
            r[0] = v < e0 ? 0.0f : 1.0f; // no width: a plain step
        } else {
            const float s = (v - e0) / (e1 - e0);
            r[0] = 3.0f * std::pow(s, 2.0f) - 2.0f * std::pow(s, 3.0f);
        }
        written = 1;
        break;
    }
    case Op::INTERPOLATE_F: {
        const float a = *texel.Operand(cells[1]), b = *texel.Operand(cells[2]), t = *texel.Operand(cells[3]);
        r[0] = t * (a - b);
        written = 1;
        break;
    }
    case Op::INTERPOLATE_F4:
    case Op::INTERPOLATE_F3:
    case Op::INTERPOLATE_F2: {
        const float* a = texel.Operand(cells[1]);
        const float* b = texel.Operand(cells[2]);
        const float t = *texel.Operand(cells[3]);
        written = WidthOf(code);
        for (int k = 0; k < written; ++k)
            r[k] = a[k] + (b[k] - a[k]) * t;
        break;
    }
    case Op::SLERP: {
        const float* a = texel.Operand(cells[1]);
        const float* b = texel.Operand(cells[2]);
        written = StoreQuaternion(r, Quaternion::Slerp(Quaternion(a[0], a[1], a[2], a[3]),
                                                       Quaternion(b[0], b[1], b[2], b[3]), *texel.Operand(cells[3])));
        break;
    }
    default: break;
    }
    std::memcpy(d, r, sizeof(float) * size_t(written));
    return true;
}
