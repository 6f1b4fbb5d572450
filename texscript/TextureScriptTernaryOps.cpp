/*
 * Runs one statement for one texel: two source operands are read, the result is built in a local
 * buffer and then copied to the destination in one go. The buffer matters because the destination
 * may overlap a source; a cross product written straight into its own input would use floats it
 * had just changed. Irregular operations are worked out in RunTernaryStatement itself, while plain
 * arithmetic is described by ArithmeticOf as width, kind of right side and operator, and carried
 * out by Apply.
 */
#include "texscript/TextureScriptTernaryOps.h"

#include "core/Noise.h"
#include "core/Random.h"
#include "texscript/TextureScriptFloats.h"

#include <cmath>
#include <cstring>

namespace {

using Op = TextureScriptOp;
using namespace texel_floats;

// One of the four operators over `width` floats, the right side one float
// for all or one per float.
struct Arithmetic {
    // Zero stands for a code that is not in the table: Apply then loops no times and the final
    // copy moves no bytes, so the destination keeps its floats.
    int width = 0;
    bool scalar = false;
    char op = 0;
};

// DIV_F4_F has no entry because RunTernaryStatement handles it before the table is asked.
Arithmetic ArithmeticOf(Op::Code code)
{
    switch (code) {
    case Op::ADD_F: return {1, false, '+'};
    case Op::SUB_F: return {1, false, '-'};
    case Op::MUL_F: return {1, false, '*'};
    case Op::DIV_F: return {1, false, '/'};
    case Op::ADD_F4_F: return {4, true, '+'};
    case Op::SUB_F4_F: return {4, true, '-'};
    case Op::MUL_F4_F: return {4, true, '*'};
    case Op::ADD_F3_F: return {3, true, '+'};
    case Op::SUB_F3_F: return {3, true, '-'};
    case Op::MUL_F3_F: return {3, true, '*'};
    case Op::DIV_F3_F: return {3, true, '/'};
    case Op::ADD_F2_F: return {2, true, '+'};
    case Op::SUB_F2_F: return {2, true, '-'};
    case Op::MUL_F2_F: return {2, true, '*'};
    case Op::ADD_F4: return {4, false, '+'};
    case Op::SUB_F4: return {4, false, '-'};
    case Op::MUL_F4: return {4, false, '*'};
    case Op::DIV_F4: return {4, false, '/'};
    case Op::ADD_F3: return {3, false, '+'};
    case Op::SUB_F3: return {3, false, '-'};
    case Op::MUL_F3: return {3, false, '*'};
    case Op::DIV_F3: return {3, false, '/'};
    case Op::ADD_F2: return {2, false, '+'};
    case Op::SUB_F2: return {2, false, '-'};
    case Op::MUL_F2: return {2, false, '*'};
    case Op::DIV_F2: return {2, false, '/'};
    default: return {};
    }
}

// With {3, true, '*'}, a = (1, 2, 3) and b[0] = 2, r becomes (2, 4, 6) and 3 is returned. A scalar
// right side is read at b[0] only.
int Apply(const Arithmetic& arithmetic, const float* a, const float* b, float* r)
{
    for (int k = 0; k < arithmetic.width; ++k) {
        const float rhs = arithmetic.scalar ? b[0] : b[k];
        switch (arithmetic.op) {
        case '+': r[k] = a[k] + rhs; break;
        case '-': r[k] = a[k] - rhs; break;
        case '*': r[k] = a[k] * rhs; break;
        default: r[k] = a[k] / rhs; break;
        }
    }
    return arithmetic.width;
}

} // namespace

void RunTernaryStatement(Op::Code code, const TextureScriptTexel& texel, const TextureScriptCell* cells)
{
    float* d = texel.Operand(cells[0]);
    const float* a = texel.Operand(cells[1]);
    const float* b = texel.Operand(cells[2]);
    // Sixteen floats fit the largest result, a 4x4 matrix.
    float r[16];
    int written = 0;
    switch (code) {
    case Op::DIV_F4_F: {
        const float inverse = 1.0f / b[0];
        for (int k = 0; k < 4; ++k)
            r[k] = a[k] * inverse;
        written = 4;
        break;
    }
    case Op::MUL_M3: {
        Matrix3 ma, mb, out;
        Load3(ma, a);
        Load3(mb, b);
        ma.Multiply(out, mb);
        written = Store(r, out);
        break;
    }
    case Op::MUL_M4: {
        Matrix4 ma, mb, out;
        Load4(ma, a);
        Load4(mb, b);
        ma.Multiply(out, mb);
        written = Store(r, out);
        break;
    }
    case Op::CROSS_F4:
    case Op::CROSS_F3:
        StoreVector(r, Vector3::Cross(Vector3(a[0], a[1], a[2]), Vector3(b[0], b[1], b[2])));
        // The fourth float passes through from the first operand; CROSS_F3 copies three floats, so
        // its destination keeps its own fourth.
        r[3] = a[3];
        written = code == Op::CROSS_F4 ? 4 : 3;
        break;
    case Op::DOT_F4:
    case Op::DOT_F3:
    case Op::DOT_F2: {
        const int n = code == Op::DOT_F4 ? 4 : code == Op::DOT_F3 ? 3 : 2;
        r[0] = 0.0f;
        for (int k = 0; k < n; ++k)
            r[0] += a[k] * b[k];
        written = 1;
        break;
    }
    // The first source is the threshold and reaching it counts as 1: a = 0.5 with b = 0.5 gives 1,
    // b = 0.4 gives 0.
    case Op::STEP: r[0] = b[0] < a[0] ? 0.0f : 1.0f; written = 1; break;
    // The destination is also the input, with the lower bound in a and the upper in b.
    case Op::CLAMP_F: {
        float v = d[0];
        if (v > b[0])
            v = b[0];
        if (v < a[0])
            v = a[0];
        r[0] = v;
        written = 1;
        break;
    }
    case Op::CLAMP_F4:
    case Op::CLAMP_F3:
    case Op::CLAMP_F2:
        written = WidthOf(code);
        for (int k = 0; k < written; ++k)
            r[k] = d[k] > b[0] ? b[0] : d[k] < a[0] ? a[0] : d[k];
        break;
    // The factor is about 1/999, so n = 999 lands on about b[0]. With bounds 2 and 4, n = 500
    // gives about 3.001.
    case Op::RAND: {
        const int n = Random::Program().Next() % 1000;
        r[0] = a[0] + float(n) * (b[0] - a[0]) * 0.001001001f;
        written = 1;
        break;
    }
    case Op::POW: r[0] = std::pow(a[0], b[0]); written = 1; break;
    case Op::NOISE: r[0] = PerlinNoise2D(a[0], b[0], 0.5f, 4); written = 1; break;
    default: written = Apply(ArithmeticOf(code), a, b, r); break;
    }
    std::memcpy(d, r, sizeof(float) * size_t(written));
}
