/*
 * Reads the driver's two extension strings, turns them into capability flags and resolves
 * extension entry points into a table of function pointers that start out as logging stubs. Init
 * stores both strings in caps first, because the capability tests search them there. Driver access
 * goes through g_source, so the same steps work on a replaced source. Strings, flags and table are
 * static and shared by the whole process; a pointer once resolved stays until a later Resolve
 * overwrites it or ResetEntryPoints runs.
 */
#include "render/ExtensionHandler.h"

#include "core/Log.h"
#include "core/String.h"
#include "platform/LastError.h"

#include <cerrno>
#include <cstring>
#include <string>

namespace rnd {

namespace {

// One stub per entry-point signature: it takes the arguments of whichever
// entry point it stands in for, logs and gives 0 (or nothing).
template <class Result, class... Args>
Result StubFor(Args...)
{
    ExtensionHandler::Unsupported();
    // Result() is also valid for void; for a pointer result, such as that of glMapBufferARB, it
    // gives null.
    return Result();
}

// Result and Args are deduced from the slot itself, so the stub stored has exactly the signature
// callers will use.
template <class Result, class... Args>
void SetStub(Result (*&slot)(Args...))
{
    slot = &StubFor<Result, Args...>;
}

// The parameter only carries a type for deduction; its value is a null pointer and is not used.
// Being constexpr, the call lets the table be initialised at compile time, so the stubs are in
// place before any dynamic initialiser runs.
template <class Result, class... Args>
constexpr Result (*Stub(Result (*)(Args...)))(Args...)
{
    return &StubFor<Result, Args...>;
}

// Takes the type from the class declaration with decltype, so a definition cannot drift from the
// header. The name{} argument is the null pointer that Stub deduces from.
#define RND_STUB(name) decltype(ExtensionHandler::name) ExtensionHandler::name = Stub(decltype(ExtensionHandler::name){})

// Read at the moment of each query, so a replacement affects the next Init but not the pointers
// already resolved.
ExtensionHandler::Source g_source = ExtensionHandler::DriverSource();

// One line for a whole list, longer than a log line may be (over 11,000
// characters on Mesa).
void LogExtensionList(const char* heading, const char* list)
{
    const String line = String(heading) + ": " + list;
    Log::WriteWhole(line.c_str());
}

// Looks the name up and stores the address only when there is one. On failure the slot is left
// alone: it keeps its stub, or the address an earlier Init put there.
template <class Function>
bool Resolve(Function& slot, const char* name)
{
    void* address = g_source.getProcAddress(name);
    const String call = String("wglGetProcAddress(\"") + name + "\")";
    Log::WriteLastError(call.c_str());
    if (!address)
        return false;
    slot = reinterpret_cast<Function>(address);
    return true;
}

// The record's strings are copies kept to the end of the process: the
// driver's own string dies with its context, yet the record outlives every
// context (it is never cleared) and is read between a view's shutdown and
// the next start-up.
// `changed` tells whether the text differs from the one kept before: a
// list is logged when it is new, not again for every context.
const char* Keep(int slot, const char* text, bool& changed)
{
    // Index 0 holds the GL list and index 1 the window-system list. The strings are allocated and
    // not freed, so static destruction at exit cannot invalidate the pointers held in caps.
    static std::string* const copies[2] = {new std::string, new std::string};
    // Compared before the copy is overwritten. A null text leaves both the old copy and a false
    // `changed`, so the same list returning with a later context is not logged again, and callers
    // may log on `changed` without testing for null.
    changed = text && *copies[slot] != text;
    if (!text)
        return nullptr;
    *copies[slot] = text;
    // Points into the kept copy, which the next call for this slot may reallocate; callers
    // therefore store the new pointer after each call.
    return copies[slot]->c_str();
}

// Gives Source a function of exactly its plain pointer type, however the GL header declares
// glGetString.
const GLubyte* DriverGetString(GLenum name)
{
    return glGetString(name);
}

void DriverGetIntegerv(GLenum name, GLint* value)
{
    glGetIntegerv(name, value);
}

} // namespace

Capabilities ExtensionHandler::caps;

RND_STUB(glClientActiveTextureARB);
RND_STUB(glActiveTextureARB);
RND_STUB(glBindBufferARB);
RND_STUB(glDeleteBuffersARB);
RND_STUB(glGenBuffersARB);
RND_STUB(glIsBufferARB);
RND_STUB(glBufferDataARB);
RND_STUB(glBufferSubDataARB);
RND_STUB(glGetBufferSubDataARB);
RND_STUB(glMapBufferARB);
RND_STUB(glUnmapBufferARB);
RND_STUB(glGetBufferParameterivARB);
RND_STUB(glGetBufferPointervARB);
RND_STUB(glCreateShaderObjectARB);
RND_STUB(glShaderSourceARB);
RND_STUB(glCompileShaderARB);
RND_STUB(glCreateProgramObjectARB);
RND_STUB(glAttachObjectARB);
RND_STUB(glLinkProgramARB);
RND_STUB(glUseProgramObjectARB);
RND_STUB(glDeleteObjectARB);
RND_STUB(glGetUniformLocationARB);
RND_STUB(glUniform1iARB);
RND_STUB(glUniform1fARB);
RND_STUB(glUniform2fARB);
RND_STUB(glUniform3fARB);
RND_STUB(glUniform4fARB);
RND_STUB(glGetAttribLocationARB);
RND_STUB(glGetObjectParameterivARB);
RND_STUB(wglChoosePixelFormatARB);

#undef RND_STUB

ExtensionHandler::Source ExtensionHandler::DriverSource()
{
    return Source{&DriverGetString, &DriverGetIntegerv, &platform::GetGlProcAddress};
}

void ExtensionHandler::SetSource(const Source& source)
{
    g_source = source;
}

// Touches the table only: the flags and strings in caps stay as the last Init left them.
void ExtensionHandler::ResetEntryPoints()
{
    SetStub(glClientActiveTextureARB);
    SetStub(glActiveTextureARB);
    SetStub(glBindBufferARB);
    SetStub(glDeleteBuffersARB);
    SetStub(glGenBuffersARB);
    SetStub(glIsBufferARB);
    SetStub(glBufferDataARB);
    SetStub(glBufferSubDataARB);
    SetStub(glGetBufferSubDataARB);
    SetStub(glMapBufferARB);
    SetStub(glUnmapBufferARB);
    SetStub(glGetBufferParameterivARB);
    SetStub(glGetBufferPointervARB);
    SetStub(glCreateShaderObjectARB);
    SetStub(glShaderSourceARB);
    SetStub(glCompileShaderARB);
    SetStub(glCreateProgramObjectARB);
    SetStub(glAttachObjectARB);
    SetStub(glLinkProgramARB);
    SetStub(glUseProgramObjectARB);
    SetStub(glDeleteObjectARB);
    SetStub(glGetUniformLocationARB);
    SetStub(glUniform1iARB);
    SetStub(glUniform1fARB);
    SetStub(glUniform2fARB);
    SetStub(glUniform3fARB);
    SetStub(glUniform4fARB);
    SetStub(glGetAttribLocationARB);
    SetStub(glGetObjectParameterivARB);
    SetStub(wglChoosePixelFormatARB);
}

int ExtensionHandler::Unsupported()
{
    Log::Write("rnd::ExtensionHandler :  An unsupported extension-function was called...");
    // MessageBeep has no stand-in: the log line is the report.
    return 0;
}

// Steps through the substring hits and accepts one that is bounded as a word, since many extension
// names are prefixes of others.
bool ExtensionHandler::HasExtension(const char* list, const char* name)
{
    // A name holding a blank could match across two neighbouring entries, so it is refused.
    if (!list || !name || std::strchr(name, ' ') || *list == '\0')
        return false;
    const size_t length = std::strlen(name);
    // strstr finds an empty name right at the start, so the search position would not advance and
    // the loop could run forever.
    if (length == 0)
        return false;
    const char* start = list;
    for (;;) {
        const char* at = std::strstr(start, name);
        if (!at)
            return false;
        const char* end = at + length;
        // Looking for GL_EXT_texture in "GL_EXT_texture3D GL_EXT_texture", the first hit ends at
        // '3' and is passed over; the second has a blank before it and the terminator after it.
        // Testing at == start first keeps at[-1] from reading before the list.
        if ((at == start || at[-1] == ' ') && (*end == ' ' || *end == '\0'))
            return true;
        start = end;
    }
}

bool ExtensionHandler::HasExtensionAnywhere(const char* name)
{
    // Either string may be null, as both are before the first Init; HasExtension answers false for
    // that.
    return HasExtension(caps.glExtensions, name) || HasExtension(caps.wglExtensions, name);
}

bool ExtensionHandler::IsGLSLSupported()
{
    // Judged by the strings alone; the result does not tell whether ResolveShaderObjects found
    // each entry point.
    return HasExtensionAnywhere("GL_ARB_shader_objects") && HasExtensionAnywhere("GL_ARB_shading_language_100") &&
           HasExtensionAnywhere("GL_ARB_vertex_shader") && HasExtensionAnywhere("GL_ARB_fragment_shader");
}

void ExtensionHandler::Init()
{
    // Both strings must be read before FindExtensions, or it would judge this context by the
    // strings of the previous one.
    ReadGLString();
    ReadWindowSystemString();
    // GL string first, WGL string second, for every extension.
    FindExtensions();
}

void ExtensionHandler::ReadGLString()
{
    bool changed = false;
    caps.glExtensions = Keep(0, reinterpret_cast<const char*>(g_source.getString(GL_EXTENSIONS)), changed);
    // The error is set ahead of the Log::WriteLastError call below; set later, it would miss that
    // call.
    if (!caps.glExtensions)
        platform::LastError::SetWithText(EIO, "The driver gives no extension string");
    Log::WriteLastError("glGetString(GL_EXTENSIONS)");
    if (changed)
        LogExtensionList("Extension strings", caps.glExtensions);
}

void ExtensionHandler::ReadWindowSystemString()
{
    // Cleared first, so that a driver without this lookup ends up with null instead of the
    // previous context's list.
    caps.wglExtensions = nullptr;
    platform::WglGetExtensionsString getWglExtensions = nullptr;
    bool changed = false;
    if (void* address = g_source.getProcAddress("wglGetExtensionsStringARB")) {
        getWglExtensions = reinterpret_cast<platform::WglGetExtensionsString>(address);
        caps.wglExtensions = Keep(1, getWglExtensions(nullptr), changed);
    }
    if (!caps.wglExtensions)
        Log::WriteLastError("wglGetProcAddress(\"wglGetExtensionsStringARB\")");
    // The window system's names are made from what GLX offers.
    if (changed)
        LogExtensionList("Window system extension strings (from GLX)", caps.wglExtensions);
}

// Features without entry points need only their name in a string. Multitexture, buffer objects and
// WGL multisampling also need their functions to resolve before their flags are set.
void ExtensionHandler::FindExtensions()
{
    caps.separateSpecularColor = HasExtensionAnywhere("GL_EXT_separate_specular_color");
    caps.rescaleNormal = HasExtensionAnywhere("GL_EXT_rescale_normal");
    FindMultitexture();
    caps.textureEnvAdd = HasExtensionAnywhere("GL_ARB_texture_env_add");
    caps.textureEnvDot3 =
        HasExtensionAnywhere("GL_ARB_texture_env_dot3") || HasExtensionAnywhere("GL_EXT_texture_env_dot3");
    caps.textureEnvCombine = HasExtensionAnywhere("GL_ARB_texture_env_combine");
    FindVertexBufferObjects();
    caps.generateMipmap = HasExtensionAnywhere("GL_SGIS_generate_mipmap");
    ResolveShaderObjects();
    // The && keeps the lookup from running when the extension is not listed. There is no else
    // branch clearing the flag, so it survives a later context that lacks the extension.
    if (HasExtensionAnywhere("WGL_ARB_multisample") && Resolve(wglChoosePixelFormatARB, "wglChoosePixelFormatARB"))
        caps.wglMultisample = true;
}

void ExtensionHandler::FindMultitexture()
{
    // Cleared before the early return, so a context without the extension does not inherit true
    // from the one before.
    caps.multitexture = false;
    if (!HasExtensionAnywhere("GL_ARB_multitexture"))
        return;
    // Starts from the stored count, so a query that writes nothing leaves the count unchanged.
    GLint units = caps.textureUnits;
    g_source.getIntegerv(GL_MAX_TEXTURE_UNITS_ARB, &units);
    caps.textureUnits = units;
    Log::WriteLastError("glGetIntegerv(GL_MAX_TEXTURE_UNITS_ARB, &m_texUnits)");
    // Both lookups run before the results are combined; joining the calls themselves with && would
    // skip the second after a failed first.
    const bool client = Resolve(glClientActiveTextureARB, "glClientActiveTextureARB");
    const bool active = Resolve(glActiveTextureARB, "glActiveTextureARB");
    caps.multitexture = client && active;
}

void ExtensionHandler::FindVertexBufferObjects()
{
    caps.vertexBufferObject = false;
    if (!HasExtensionAnywhere("GL_ARB_vertex_buffer_object"))
        return;
    // &= evaluates its right side even when `all` is already false, so one missing function does
    // not stop the lookup of the rest. A single failure still keeps the flag false, although the
    // functions that were found stay in the table.
    bool all = true;
    all &= Resolve(glBindBufferARB, "glBindBufferARB");
    all &= Resolve(glDeleteBuffersARB, "glDeleteBuffersARB");
    all &= Resolve(glGenBuffersARB, "glGenBuffersARB");
    all &= Resolve(glIsBufferARB, "glIsBufferARB");
    all &= Resolve(glBufferDataARB, "glBufferDataARB");
    all &= Resolve(glBufferSubDataARB, "glBufferSubDataARB");
    all &= Resolve(glGetBufferSubDataARB, "glGetBufferSubDataARB");
    all &= Resolve(glMapBufferARB, "glMapBufferARB");
    all &= Resolve(glUnmapBufferARB, "glUnmapBufferARB");
    all &= Resolve(glGetBufferParameterivARB, "glGetBufferParameterivARB");
    all &= Resolve(glGetBufferPointervARB, "glGetBufferPointervARB");
    caps.vertexBufferObject = all;
}

// Sets no flag and ignores the results of Resolve: a function that is not found leaves its slot as
// it was. Code that needs GLSL asks IsGLSLSupported instead.
void ExtensionHandler::ResolveShaderObjects()
{
    if (HasExtensionAnywhere("GL_ARB_shader_objects")) {
        Resolve(glCreateShaderObjectARB, "glCreateShaderObjectARB");
        Resolve(glShaderSourceARB, "glShaderSourceARB");
        Resolve(glCompileShaderARB, "glCompileShaderARB");
        Resolve(glCreateProgramObjectARB, "glCreateProgramObjectARB");
        Resolve(glAttachObjectARB, "glAttachObjectARB");
        Resolve(glLinkProgramARB, "glLinkProgramARB");
        Resolve(glUseProgramObjectARB, "glUseProgramObjectARB");
        Resolve(glDeleteObjectARB, "glDeleteObjectARB");
        Resolve(glGetUniformLocationARB, "glGetUniformLocationARB");
        Resolve(glUniform1iARB, "glUniform1iARB");
        Resolve(glUniform1fARB, "glUniform1fARB");
        Resolve(glUniform2fARB, "glUniform2fARB");
        Resolve(glUniform3fARB, "glUniform3fARB");
        Resolve(glUniform4fARB, "glUniform4fARB");
        Resolve(glGetObjectParameterivARB, "glGetObjectParameterivARB");
    }
    // Tested on its own because attribute locations belong to the vertex shader extension, not to
    // GL_ARB_shader_objects.
    if (HasExtensionAnywhere("GL_ARB_vertex_shader"))
        Resolve(glGetAttribLocationARB, "glGetAttribLocationARB");
}

} // namespace rnd
