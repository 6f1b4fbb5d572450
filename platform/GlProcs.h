#pragma once

namespace platform {

// wglGetProcAddress: the address of an OpenGL entry point of the current
// context, or of the layer's own stand-ins for the two window-system
// functions the renderer asks for ("wglGetExtensionsStringARB",
// "wglChoosePixelFormatARB"). Null, with the last error set, when there is
// no such function.
void* GetGlProcAddress(const char* name);

// The attribute names of the window-system pixel format query, with the
// numbers the multisample and pixel-format extensions give them.
enum WglAttribute : int {
    kWglDrawToWindow = 0x2001,
    kWglAcceleration = 0x2003,
    kWglSupportOpenGL = 0x2010,
    kWglDoubleBuffer = 0x2011,
    kWglColorBits = 0x2014,
    kWglAlphaBits = 0x201B,
    kWglDepthBits = 0x2022,
    kWglStencilBits = 0x2023,
    kWglFullAcceleration = 0x2027,
    kWglSampleBuffers = 0x2041,
    kWglSamples = 0x2042,
};

// The signatures of the two stand-ins. A device context is the window's
// drawable; the stand-ins ignore it.
using WglGetExtensionsString = const char* (*)(void* deviceContext);
using WglChoosePixelFormat = int (*)(void* deviceContext, const int* intAttributes, const float* floatAttributes,
                                     unsigned maxFormats, int* formats, unsigned* formatCount);

// The window-system extensions, named as the renderer expects them, made from
// what GLX offers on the current context's display: "WGL_ARB_extensions_string"
// always, "WGL_ARB_pixel_format" with frame-buffer configurations,
// "WGL_ARB_multisample" when GLX has multisampling. Null without a current
// context.
const char* WglExtensionsString(void* deviceContext);

// wglChoosePixelFormatARB over the current pixel format chooser: reads the
// attribute list (0-terminated name/value pairs), counts the formats that
// meet it and returns at most `maxFormats` format numbers (see
// PixelFormatChooser.h). True when the query ran, even when nothing matched.
int WglChoosePixelFormatARB(void* deviceContext, const int* intAttributes, const float* floatAttributes,
                            unsigned maxFormats, int* formats, unsigned* formatCount);

} // namespace platform
