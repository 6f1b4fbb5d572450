#pragma once
#include <GL/gl.h>

namespace rnd {

// Uploads a picture as level 0 of the texture bound at `target` (GL_TEXTURE_1D
// or a 2D target) and then every smaller level down to 1 x 1, each level the
// mean of 2 x 2 pixels of the one above (an odd last row or column is left
// out). `pixels` holds width x height pixels of `channels` bytes (3 RGB or
// 4 RGBA), rows packed without padding. With `replace` the levels are
// written into the storage an earlier upload of the same size made.
//
// The chain is built here rather than by the driver: a software driver
// builds its first chain for each kind of texture through a freshly compiled
// program, which costs more than a frame.
void UploadMipmapChain(GLenum target, int width, int height, int channels, const unsigned char* pixels,
                       bool replace);
// Level 0 alone, as above, for a texture that is filtered without mipmaps.
void UploadLevelZero(GLenum target, int width, int height, int channels, const unsigned char* pixels, bool replace);

} // namespace rnd
