/*
 * Lends out one static vector, shared by all Transform objects.
 */
#include "core/Transform.h"

namespace {
Vector3 s_position;
}

Vector3* Transform::GetPositionStatic() const
{
    GetPosition(s_position);
    return &s_position;
}
