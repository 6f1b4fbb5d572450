/*
 * Runs the texel statements that have a destination and one source operand. RunBinaryStatement
 * finds the floats of both operands, works out the result in a local buffer and copies it over the
 * destination at the end. The helpers that fill the buffer return how many floats they wrote, and
 * that count decides how much is copied. Rotation by a quaternion is the exception: it writes
 * straight into its second operand and leaves the first as it was.
 */
#include "texscript/TextureScriptBinaryOps.h"

#include "texscript/TextureScriptFloats.h"

#include <cmath>
#include <cstring>

namespace {

using Op = TextureScriptOp;
using namespace texel_floats;

// A unary function of floats; the floats written.
int ScalarFunction(Op::Code code, const float* s, float* r)
{
    // Angles are in radians. ASIN and ACOS of a value outside -1 to 1 give NaN, which is passed
    // on.
    switch (code) {
    case Op::SIN: r[0] = std::sin(s[0]); break;
    case Op::COS: r[0] = std::cos(s[0]); break;
    case Op::ASIN: r[0] = std::asin(s[0]); break;
    case Op::ACOS: r[0] = std::acos(s[0]); break;
    case Op::TAN: r[0] = std::tan(s[0]); break;
    case Op::ATAN: r[0] = std::atan(s[0]); break;
    // Zero counts as positive, so the result is 1 or -1 and never 0.
    default: r[0] = s[0] < 0.0f ? -1.0f : 1.0f; break; // SIGN
    }
    return 1;
}

int ToQuaternion(Op::Code code, const float* s, float* r)
{
    Quaternion q;
    if (code == Op::TOQUATERNION_M4) {
        Matrix4 m4;
        Load4(m4, s);
        Matrix3 m3;
        m3.FromMatrix4(m4);
        q.FromMatrix(m3);
    } else {
        // The operand is a FLOAT4, but only its first three floats are used as angles.
        q.FromEuler(Vector3(s[0], s[1], s[2]));
    }
    return StoreQuaternion(r, q);
}

// The rotation of the quaternion `q` goes into the matrix `m`.
void RotateByQuaternion(Op::Code code, const float* q, float* m)
{
    const Quaternion rotation(q[0], q[1], q[2], q[3]);
    Matrix4 m4;
    // All 16 floats are stored back below, so the old matrix is loaded first: what ToMatrix leaves
    // alone keeps its value.
    if (code == Op::QROTATE_M4)
        Load4(m4, m);
    rotation.ToMatrix(m4);
    if (code == Op::QROTATE_M4) {
        Store(m, m4);
    } else {
        Matrix3 m3;
        m3.FromMatrix4(m4);
        Store(m, m3);
    }
}

int TransformVector(Op::Code code, const float* d, const float* s, float* r)
{
    // The vector is source and destination at once: it is copied from d, changed in v and handed
    // back through r.
    Vector3 v(d[0], d[1], d[2]);
    if (code == Op::TRANSFORM_M3) {
        Matrix3 m3;
        Load3(m3, s);
        v.Rotate(m3);
        return StoreVector(r, v);
    }
    Matrix4 m4;
    Load4(m4, s);
    if (code == Op::ITRANSFORM_M4)
        v.InverseTransform(m4);
    else if (code == Op::ITRANSFORMROT_M4)
        v.RotateByMatrix4(m4);
    else if (code == Op::TRANSFORM_M4)
        v.TransformPoint(m4);
    else
        v.TransformDirection(m4);
    return StoreVector(r, v);
}

} // namespace

void RunBinaryStatement(Op::Code code, const TextureScriptTexel& texel, const TextureScriptCell* cells)
{
    float* d = texel.Operand(cells[0]);
    const float* s = texel.Operand(cells[1]);
    // Room for the largest value, a 4x4 matrix. The result is not built in d because the operands
    // may overlap: when a vector is set from one of its own components, that component has to keep
    // its value until every float is done.
    float r[16];
    int written = 0; // floats of r that go to d
    switch (code) {
    case Op::SIN:
    case Op::COS:
    case Op::ASIN:
    case Op::ACOS:
    case Op::TAN:
    case Op::ATAN:
    case Op::SIGN: written = ScalarFunction(code, s, r); break;
    case Op::LENGTH_F4:
    case Op::LENGTH_F3:
    case Op::LENGTH_F2: {
        float sum = 0.0f;
        for (int k = 0; k < WidthOf(code); ++k)
            sum += s[k] * s[k];
        r[0] = std::sqrt(sum);
        written = 1;
        break;
    }
    case Op::ABS_F:
    case Op::ABS_F4:
    case Op::ABS_F3:
    case Op::ABS_F2:
        written = WidthOf(code);
        for (int k = 0; k < written; ++k)
            r[k] = std::fabs(s[k]);
        break;
    case Op::SET_F_F:
    case Op::SET_F4_F4:
    case Op::SET_F3_F3:
    case Op::SET_F2_F2:
    case Op::SET_M3_M3:
    case Op::SET_M4_M4:
        written = WidthOf(code);
        std::memcpy(r, s, sizeof(float) * size_t(written));
        break;
    case Op::SET_F4_F:
    case Op::SET_F3_F:
    case Op::SET_F2_F:
    case Op::SET_M4_F:
    case Op::SET_M3_F:
        written = WidthOf(code);
        for (int k = 0; k < written; ++k)
            r[k] = s[0];
        break;
    case Op::SET_M3_M4: {
        Matrix4 m4;
        Load4(m4, s);
        Matrix3 m3;
        m3.FromMatrix4(m4);
        written = Store(r, m3);
        break;
    }
    case Op::SET_M4_M3: {
        Matrix4 m4;
        // The destination is read before it is written, so what SetRotation does not touch
        // survives.
        Load4(m4, d);
        Matrix3 m3;
        Load3(m3, s);
        m4.SetRotation(m3);
        written = Store(r, m4);
        break;
    }
    case Op::QROTATE_M4:
    // `written` stays 0, as the result is already in the second operand and the final copy must
    // move nothing.
    case Op::QROTATE_M3: RotateByQuaternion(code, d, texel.Operand(cells[1])); break;
    case Op::TOQUATERNION_M4:
    case Op::TOQUATERNION_EULER: written = ToQuaternion(code, s, r); break;
    case Op::ROTATION_M3:
    case Op::SCALE_M3: {
        Matrix3 m3;
        if (code == Op::ROTATION_M3)
            m3.SetEuler(s[0], s[1], s[2]);
        else
            m3.SetScale(s[0]);
        written = Store(r, m3);
        break;
    }
    case Op::ITRANSFORM_M4:
    case Op::ITRANSFORMROT_M4:
    case Op::TRANSFORM_M4:
    case Op::TRANSFORMROT_M4:
    case Op::TRANSFORM_M3: written = TransformVector(code, d, s, r); break;
    case Op::GET_HM_NORMAL: {
        const TextureScriptSymbol* image = texel.symbols.At(cells[1].symbol);
        // Without a picture `written` stays 0 and the destination keeps its old value.
        if (!image->canvas || !image->canvas->HasImage())
            break;
        TextureCanvas::HeightNormal(r, texel.x, texel.y, *image->canvas);
        written = 3;
        break;
    }
    default: break;
    }
    std::memcpy(d, r, sizeof(float) * size_t(written));
}
