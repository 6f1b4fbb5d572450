/*
 * Rebuilds the three rotation columns on copies and writes them back together, so a matrix whose x
 * or y column is unusable stays unchanged.
 */
#include "view/visuals/Orthonormalise.h"

#include <cmath>

namespace {

float Dot(const float* a, const float* b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

bool MakeUnit(float* v)
{
    const float length = std::sqrt(Dot(v, v));
    // Negated so that a NaN length is refused as well.
    if (!(length > 1e-12f))
        return false;
    for (int i = 0; i < 3; ++i)
        v[i] /= length;
    return true;
}

} // namespace

void Orthonormalise(Matrix4& matrix)
{
    float* x = matrix.m;
    float* y = matrix.m + 4;
    float* z = matrix.m + 8;
    float xs[3] = {x[0], x[1], x[2]}, ys[3] = {y[0], y[1], y[2]};
    if (!MakeUnit(xs))
        return;
    const float d = Dot(xs, ys);
    // Removes y's share along x: with x = (1, 0, 0), y = (0.6, 0.8, 0) becomes (0, 0.8, 0).
    for (int i = 0; i < 3; ++i)
        ys[i] -= d * xs[i];
    if (!MakeUnit(ys))
        return;
    // z = x cross y keeps the handedness.
    const float zs[3] = {xs[1] * ys[2] - xs[2] * ys[1], xs[2] * ys[0] - xs[0] * ys[2], xs[0] * ys[1] - xs[1] * ys[0]};
    for (int i = 0; i < 3; ++i) {
        x[i] = xs[i];
        y[i] = ys[i];
        z[i] = zs[i];
    }
}
