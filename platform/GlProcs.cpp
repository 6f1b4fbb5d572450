/*
 * Resolves function names for the renderer: two wgl names lead to the functions below, other wgl
 * names are refused and the rest go to SDL. WglExtensionsString translates what GLX reports into
 * wgl names. WglChoosePixelFormatARB turns an attribute list into a PixelFormat, has the current
 * PixelFormatChooser count the matches, and hands back format numbers that carry the sample count.
 */
#include "platform/GlProcs.h"

#include "platform/LastError.h"
#include "platform/PixelFormatChooser.h"

#include <GL/glx.h>
#include <SDL.h>
#include <SDL_syswm.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace platform {

void* GetGlProcAddress(const char* name)
{
    if (!name) {
        LastError::SetWithText(EINVAL, "No function name");
        return nullptr;
    }
    if (std::strcmp(name, "wglGetExtensionsStringARB") == 0)
        return reinterpret_cast<void*>(&WglExtensionsString);
    if (std::strcmp(name, "wglChoosePixelFormatARB") == 0)
        return reinterpret_cast<void*>(&WglChoosePixelFormatARB);
    // Must follow the two tests above, which share the prefix. These names are kept from SDL
    // because GLX may return a non-null address even for a function it does not know.
    if (std::strncmp(name, "wgl", 3) == 0) {
        LastError::SetWithText(ENOSYS, "This window system has no such function");
        return nullptr;
    }
    void* address = SDL_GL_GetProcAddress(name);
    if (!address)
        LastError::SetWithText(ENOSYS, SDL_GetError());
    return address;
}

const char* WglExtensionsString(void*)
{
    SDL_Window* window = SDL_GL_GetCurrentWindow();
    if (!window) {
        LastError::SetWithText(EINVAL, "No current rendering context");
        return nullptr;
    }
    std::string glx;
    SDL_SysWMinfo info;
    // SDL_GetWindowWMInfo fails unless the version is filled in beforehand.
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11) {
        Display* display = info.info.x11.display;
        const char* text = glXQueryExtensionsString(display, DefaultScreen(display));
        if (text)
            glx = text;
    }
    // Matches whole space-separated words, so a longer name that merely begins with the wanted one
    // does not count.
    auto has = [&glx](const char* name) {
        const size_t length = std::strlen(name);
        for (size_t at = glx.find(name); at != std::string::npos; at = glx.find(name, at + length)) {
            const bool starts = at == 0 || glx[at - 1] == ' ';
            const bool ends = at + length == glx.size() || glx[at + length] == ' ';
            if (starts && ends)
                return true;
        }
        return false;
    };
    // The string lives as long as the program; it is rebuilt for each context.
    static std::string wgl;
    // The returned pointer refers to this shared string, so the next call may change or invalidate
    // it.
    wgl = "WGL_ARB_extensions_string";
    if (!glx.empty())
        wgl += " WGL_ARB_pixel_format";
    if (has("GLX_ARB_multisample"))
        wgl += " WGL_ARB_multisample";
    return wgl.c_str();
}

int WglChoosePixelFormatARB(void*, const int* intAttributes, const float*, unsigned maxFormats, int* formats,
                            unsigned* formatCount)
{
    // Cleared first, so each early return below reports zero formats.
    if (formatCount)
        *formatCount = 0;
    PixelFormat format;
    bool toWindow = true, withOpenGL = true;
    // Name/value pairs up to the terminating 0; the bound keeps a list
    // without its 0 from running away.
    for (int i = 0; intAttributes && i < 256 && intAttributes[i] != 0; i += 2) {
        const int value = intAttributes[i + 1];
        switch (intAttributes[i]) {
        case kWglDrawToWindow: toWindow = value != 0; break;
        case kWglSupportOpenGL: withOpenGL = value != 0; break;
        case kWglDoubleBuffer: format.doubleBuffer = value != 0; break;
        case kWglColorBits: format.colourBits = value; break;
        case kWglAlphaBits: format.alphaBits = value; break;
        case kWglDepthBits: format.depthBits = value; break;
        case kWglStencilBits: format.stencilBits = value; break;
        // Only a zero acts here, and pairs apply in order: samples 4 followed by buffers 0 ends at
        // 0, while buffers 0 followed by samples 4 ends at 4.
        case kWglSampleBuffers:
            if (value == 0)
                format.samples = 0;
            break;
        case kWglSamples: format.samples = value; break;
        default: break; // acceleration: every GLX config draws as fast as the driver can
        }
    }
    if (!toWindow || !withOpenGL)
        return 1;
    const int count = PixelFormatChooser::Current().CountFormats(format);
    if (count <= 0)
        return 1;
    // Compared as unsigned only after count is known to be positive. With 5 matches and room for
    // 2, both the array and the reported count stop at 2.
    const unsigned returned = maxFormats < static_cast<unsigned>(count) ? maxFormats : static_cast<unsigned>(count);
    // The number names the samples the drawable really gets, which the
    // display may round up from the count asked for.
    const int fewest = format.samples >= 2 ? PixelFormatChooser::Current().FewestSamples(format) : 0;
    // Every entry gets the same number: if 3 samples are asked for and the fewest on offer is 4,
    // two entries read 4, 4. Below 2 samples they hold kSingleSampleFormat.
    for (unsigned i = 0; formats && i < returned; ++i)
        formats[i] = fewest >= 2 ? fewest : kSingleSampleFormat;
    if (formatCount)
        *formatCount = returned;
    return 1;
}

} // namespace platform
