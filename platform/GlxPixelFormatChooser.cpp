/*
 * Finds out how many frame-buffer configurations can serve a pixel format and how many samples the
 * best of them has. Both public methods go through Choose, which opens its own display connection,
 * queries it and closes it again, so nothing is kept between calls.
 */
#include "platform/GlxPixelFormatChooser.h"

#include <GL/glx.h>
#include <X11/Xlib.h>

#include <vector>

namespace platform {

int GlxPixelFormatChooser::CountFormats(const PixelFormat& format)
{
    return Choose(format, nullptr);
}

int GlxPixelFormatChooser::FewestSamples(const PixelFormat& format)
{
    int samples = 0;
    return Choose(format, &samples) > 0 ? samples : 0;
}

int GlxPixelFormatChooser::Choose(const PixelFormat& format, int* samples)
{
    if (samples)
        *samples = 0;
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return format.samples > 0 ? 0 : 1;

    // GLX takes these sizes as minimums, so a 16-bit request (5, 6, 5) also counts configurations
    // with 8 bits a channel.
    const int channel = format.colourBits >= 24 ? 8 : 5;
    std::vector<int> attributes = {
        GLX_X_RENDERABLE, True,
        GLX_DRAWABLE_TYPE, GLX_WINDOW_BIT,
        GLX_RENDER_TYPE, GLX_RGBA_BIT,
        GLX_RED_SIZE, channel,
        GLX_GREEN_SIZE, format.colourBits >= 24 ? 8 : 6,
        GLX_BLUE_SIZE, channel,
        GLX_ALPHA_SIZE, format.alphaBits,
        GLX_DEPTH_SIZE, format.depthBits,
        GLX_STENCIL_SIZE, format.stencilBits,
        GLX_DOUBLEBUFFER, format.doubleBuffer ? True : False,
    };
    if (format.samples > 0) {
        attributes.insert(attributes.end(), {GLX_SAMPLE_BUFFERS, 1, GLX_SAMPLES, format.samples});
    }
    // None ends the list of name and value pairs, so it has to be pushed after the optional sample
    // pairs.
    attributes.push_back(None);

    int count = 0;
    GLXFBConfig* configs = glXChooseFBConfig(display, DefaultScreen(display), attributes.data(), &count);
    if (configs) {
        // GLX sorts the configurations fewest samples first: the first is
        // the one a window asking for this format gets.
        int buffers = 0;
        // Without sample buffers the caller's count keeps the 0 it was given at the top.
        if (samples && count > 0 && glXGetFBConfigAttrib(display, configs[0], GLX_SAMPLE_BUFFERS, &buffers) == Success &&
            buffers > 0)
            glXGetFBConfigAttrib(display, configs[0], GLX_SAMPLES, samples);
        XFree(configs);
    } else {
        count = 0;
    }
    XCloseDisplay(display);
    return count;
}

} // namespace platform
