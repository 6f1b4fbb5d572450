#pragma once
#include "core/Matrix3.h"
#include "core/Matrix4.h"
#include "core/Quaternion.h"
#include "core/Vector3.h"
#include "texscript/TextureScriptOp.h"

#include <cstring>

// Texel statements keep matrices, vectors and quaternions as runs of floats
// in their operands; these move them between the two forms.
namespace texel_floats {

inline void Load4(Matrix4& m, const float* v) { std::memcpy(m.m, v, sizeof m.m); }
inline void Load3(Matrix3& m, const float* v) { std::memcpy(m.m, v, sizeof m.m); }

// The floats written.
template <typename M> int Store(float* r, const M& m)
{
    std::memcpy(r, m.m, sizeof m.m);
    return int(sizeof m.m / sizeof(float));
}

inline int StoreVector(float* r, const Vector3& v)
{
    r[0] = v.x;
    r[1] = v.y;
    r[2] = v.z;
    return 3;
}

inline int StoreQuaternion(float* r, const Quaternion& q)
{
    r[0] = q.x;
    r[1] = q.y;
    r[2] = q.z;
    r[3] = q.w;
    return 4;
}

// Floats a statement of a vector family writes: the width named by its
// operand types.
int WidthOf(TextureScriptOp::Code code);

} // namespace texel_floats
