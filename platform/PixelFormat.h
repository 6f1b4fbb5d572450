#pragma once

namespace platform {

// The drawable a window is made with: what a pixel format descriptor asks
// for. `samples` 0 means no multisample buffer.
struct PixelFormat {
    int colourBits = 32;
    int alphaBits = 8;
    int depthBits = 24;
    int stencilBits = 8;
    bool doubleBuffer = true;
    int samples = 0;

    bool operator==(const PixelFormat& o) const
    {
        return colourBits == o.colourBits && alphaBits == o.alphaBits && depthBits == o.depthBits &&
               stencilBits == o.stencilBits && doubleBuffer == o.doubleBuffer && samples == o.samples;
    }
    bool operator!=(const PixelFormat& o) const { return !(*this == o); }
};

} // namespace platform
