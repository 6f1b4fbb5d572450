#pragma once
#include "core/Matrix4.h"

// Turns accumulated frame after frame on one matrix let its rotation part
// drift from a rotation; this makes its three columns unit length and at
// right angles again (Gram-Schmidt, x first), keeping the translation.
void Orthonormalise(Matrix4& matrix);
