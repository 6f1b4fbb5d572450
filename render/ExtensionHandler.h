#pragma once
#include <GL/gl.h>
#include <GL/glext.h>

#include "platform/GlProcs.h"

#include <cstdint>

namespace rnd {

// What the driver of the current rendering context offers. One global
// record, zero at program start; every Init rewrites it, except that WGL
// multisampling, once found, stays set.
struct Capabilities {
    int32_t textureUnits = 0;
    bool separateSpecularColor = false;
    bool rescaleNormal = false;
    bool multitexture = false;
    bool textureEnvAdd = false;
    bool textureEnvDot3 = false;
    bool textureEnvCombine = false;
    bool vertexBufferObject = false;
    bool generateMipmap = false;
    bool wglMultisample = false;
    // The driver's extension strings as the last Init read them (copies that
    // stay valid after the context is gone); null when there was none.
    const char* glExtensions = nullptr;
    const char* wglExtensions = nullptr;
};

// Finds the extensions of the current context, fills the capability record
// and resolves the extension entry points the renderer calls. Until an entry
// point resolves it holds a stub that logs the call and yields 0, so calling
// a missing extension never jumps to nothing.
class ExtensionHandler {
public:
    // Fills the record and the table; needs a current rendering context.
    static void Init();
    // Whole-word search of `name` in a blank-separated list.
    static bool HasExtension(const char* list, const char* name);
    // HasExtension on the GL string, else on the WGL string.
    static bool HasExtensionAnywhere(const char* name);
    // The four GLSL extensions, each in either string; read from the strings
    // on every call.
    static bool IsGLSLSupported();
    // What every unresolved entry point does: logs and returns 0.
    static int Unsupported();

    // Where Init reads the driver; tests replace it with a scripted driver.
    struct Source {
        const GLubyte* (*getString)(GLenum name);
        void (*getIntegerv)(GLenum name, GLint* value);
        void* (*getProcAddress)(const char* name);
    };
    static void SetSource(const Source& source);
    // The real driver: glGetString, glGetIntegerv and the layer's lookup.
    static Source DriverSource();
    // Puts every entry point back to the stub (as at program start).
    static void ResetEntryPoints();

    static Capabilities caps;

    // The entry-point table, in this order.
    static PFNGLCLIENTACTIVETEXTUREARBPROC glClientActiveTextureARB;
    static PFNGLACTIVETEXTUREARBPROC glActiveTextureARB;
    static PFNGLBINDBUFFERARBPROC glBindBufferARB;
    static PFNGLDELETEBUFFERSARBPROC glDeleteBuffersARB;
    static PFNGLGENBUFFERSARBPROC glGenBuffersARB;
    static PFNGLISBUFFERARBPROC glIsBufferARB;
    static PFNGLBUFFERDATAARBPROC glBufferDataARB;
    static PFNGLBUFFERSUBDATAARBPROC glBufferSubDataARB;
    static PFNGLGETBUFFERSUBDATAARBPROC glGetBufferSubDataARB;
    static PFNGLMAPBUFFERARBPROC glMapBufferARB;
    static PFNGLUNMAPBUFFERARBPROC glUnmapBufferARB;
    static PFNGLGETBUFFERPARAMETERIVARBPROC glGetBufferParameterivARB;
    static PFNGLGETBUFFERPOINTERVARBPROC glGetBufferPointervARB;
    static PFNGLCREATESHADEROBJECTARBPROC glCreateShaderObjectARB;
    static PFNGLSHADERSOURCEARBPROC glShaderSourceARB;
    static PFNGLCOMPILESHADERARBPROC glCompileShaderARB;
    static PFNGLCREATEPROGRAMOBJECTARBPROC glCreateProgramObjectARB;
    static PFNGLATTACHOBJECTARBPROC glAttachObjectARB;
    static PFNGLLINKPROGRAMARBPROC glLinkProgramARB;
    static PFNGLUSEPROGRAMOBJECTARBPROC glUseProgramObjectARB;
    static PFNGLDELETEOBJECTARBPROC glDeleteObjectARB;
    static PFNGLGETUNIFORMLOCATIONARBPROC glGetUniformLocationARB;
    static PFNGLUNIFORM1IARBPROC glUniform1iARB;
    static PFNGLUNIFORM1FARBPROC glUniform1fARB;
    static PFNGLUNIFORM2FARBPROC glUniform2fARB;
    static PFNGLUNIFORM3FARBPROC glUniform3fARB;
    static PFNGLUNIFORM4FARBPROC glUniform4fARB;
    static PFNGLGETATTRIBLOCATIONARBPROC glGetAttribLocationARB;
    static PFNGLGETOBJECTPARAMETERIVARBPROC glGetObjectParameterivARB;
    static platform::WglChoosePixelFormat wglChoosePixelFormatARB;

private:
    // The steps of Init, in its order: the GL extension string, the
    // window-system string, then the capabilities and entry points.
    static void ReadGLString();
    static void ReadWindowSystemString();
    static void FindExtensions();
    // Parts of FindExtensions: texture units and the multitexture entry
    // points, the buffer-object entry points (all or none counts), and the
    // GLSL entry points.
    static void FindMultitexture();
    static void FindVertexBufferObjects();
    static void ResolveShaderObjects();
};

} // namespace rnd
