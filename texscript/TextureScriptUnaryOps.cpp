/*
 * Runs one-operand statements in place, the operand's floats being input, output or both. For an
 * image symbol these floats act as a register: a GET_IMG statement fills it from the canvas, other
 * statements may change it, and a SET_IMG statement stores it back as bytes. RunUnaryStatement
 * picks the operation and leaves the canvas access to RunImageTexel.
 */
#include "texscript/TextureScriptUnaryOps.h"

#include "texscript/TextureScriptFloats.h"

#include <cmath>

namespace {

using Op = TextureScriptOp;

void RunImageTexel(Op::Code code, int x, int y, TextureScriptSymbol& image)
{
    TextureCanvas* canvas = image.canvas.get();
    // The domain can be larger than the image; beyond its edges a read leaves the register's old
    // floats in place and a write does nothing.
    if (!canvas || x >= canvas->Width() || y >= canvas->Height())
        return;
    // The canvas's own layout: scripts may replace an image by one with or without alpha.
    const int channels = canvas->Channels();
    // The F4 forms follow the canvas, so without alpha they leave reg[3] alone; SET_IMG_F3
    // likewise keeps an existing alpha byte.
    const int count = (code == Op::GET_IMG_F3 || code == Op::SET_IMG_F3) ? 3 : channels;
    unsigned char* p = canvas->Pixels() + (size_t(canvas->Width()) * y + x) * channels;
    float* reg = image.value.data();
    // Bytes are scaled by about 1/255. On the way back the mask keeps the low eight bits, so 306
    // is stored as 50, not as 255.
    if (code == Op::GET_IMG_F3 || code == Op::GET_IMG_F4)
        for (int k = 0; k < count; ++k)
            reg[k] = p[k] * 0.003921569f;
    else
        for (int k = 0; k < count; ++k)
            p[k] = static_cast<unsigned char>(TextureCanvas::ToInt(reg[k] * 255.0f) & 0xff);
}

} // namespace

void RunUnaryStatement(Op::Code code, const TextureScriptTexel& texel, const TextureScriptCell* cells)
{
    using namespace texel_floats;
    const int x = texel.x, y = texel.y;
    TextureScriptSymbol* symbol = texel.symbols.At(cells[0].symbol);
    float* d = texel.Operand(cells[0]);
    switch (code) {
    case Op::GET_X: d[0] = float(x); break;
    case Op::GET_Y: d[0] = float(y); break;
    // In a domain 256 wide the last column, x = 255, gives about 0.996, so 1 is not reached.
    case Op::GET_S: d[0] = float(x) / float(texel.width); break;
    case Op::GET_T: d[0] = float(y) / float(texel.height); break;
    case Op::GET_ST:
        d[0] = float(x) / float(texel.width);
        d[1] = float(y) / float(texel.height);
        break;
    case Op::GET_XY:
        d[0] = float(x);
        d[1] = float(y);
        break;
    case Op::GET_IMG_F3:
    case Op::GET_IMG_F4:
    case Op::SET_IMG_F3:
    case Op::SET_IMG_F4: RunImageTexel(code, x, y, *symbol); break;
    case Op::NORMALIZE_F4:
    case Op::NORMALIZE_F3: {
        const int n = code == Op::NORMALIZE_F4 ? 4 : 3;
        float sum = 0.0f;
        for (int k = 0; k < n; ++k)
            sum += d[k] * d[k];
        if (sum > 0.0f) { // a zero vector stays zero
            const float inverse = 1.0f / std::sqrt(sum);
            for (int k = 0; k < n; ++k)
                d[k] *= inverse;
        }
        break;
    }
    // Indices are appended in the order of the calls, with no test for duplicates.
    case Op::SELECT: symbol->selection.push_back(texel.index); break;
    case Op::TRANSPOSE_M4:
    case Op::INVERSE_M4: {
        Matrix4 m;
        Load4(m, d);
        if (code == Op::TRANSPOSE_M4)
            m.Transpose();
        else
            m.InvertAffine();
        Store(d, m);
        break;
    }
    default: break;
    }
}
