#pragma once
#include <GL/gl.h>

// Blending as the draw code switches it. Blending with the function
// (one, zero) gives the source unchanged, exactly as no blending does, but a
// software rasteriser still reads and blends every covered pixel for it:
// under that function blending stays off, and it is on under every other.
class Blending {
public:
    // glBlendFunc, then blending on or off to match.
    static void SetFunction(GLenum source, GLenum destination);
    // Blending on for a batch, unless the function is (one, zero) or
    // blending is on already.
    static void EnableForBatch();
};
