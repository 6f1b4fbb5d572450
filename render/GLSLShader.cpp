#include "render/GLSLShader.h"

#include "core/Log.h"
#include "core/MemoryFile.h"
#include "core/ResourceRegistry.h"
#include "render/ExtensionHandler.h"
#include "render/LiveResources.h"

#include <memory>
#include <vector>

using rnd::ExtensionHandler;

namespace {

// The programs by the lower-cased pair of file names. Signs the kind in for
// the leak report while it exists.
class ProgramRegistry : public ResourceRegistry<GLSLShader> {
public:
    ProgramRegistry() : ResourceRegistry<GLSLShader>(Names::LowerCase)
    {
        rnd::LiveResources::Track(rnd::ResourceKind::GLSLShaders, &GLSLShader::Count, &GLSLShader::DumpData);
    }
    ~ProgramRegistry() override { rnd::LiveResources::Untrack(rnd::ResourceKind::GLSLShaders); }
};

ProgramRegistry& Registry()
{
    static ProgramRegistry registry;
    return registry;
}

} // namespace

GLSLShader::GLSLShader(const String& vertexFile, const String& fragmentFile)
    : m_vertexFile(vertexFile), m_fragmentFile(fragmentFile)
{
    Registry().Register(this, Registry().Key(vertexFile + fragmentFile));
}

GLSLShader::~GLSLShader()
{
    if (m_program != 0)
        ExtensionHandler::glDeleteObjectARB(m_program);
}

GLSLShader* GLSLShader::LoadProgram(const String& vertexFile, const String& fragmentFile)
{
    if (GLSLShader* cached = Registry().Get(Registry().Key(vertexFile + fragmentFile)))
        return cached;

    // Owned here until it has linked: one that does not is destroyed, which
    // also takes it out of the registry.
    auto shader = std::make_unique<GLSLShader>(vertexFile, fragmentFile);
    shader->m_program = ExtensionHandler::glCreateProgramObjectARB();
    shader->m_vertex = ExtensionHandler::glCreateShaderObjectARB(GL_VERTEX_SHADER_ARB);
    shader->m_fragment = ExtensionHandler::glCreateShaderObjectARB(GL_FRAGMENT_SHADER_ARB);
    shader->Compile(shader->m_vertex, vertexFile);
    shader->Compile(shader->m_fragment, fragmentFile);
    ExtensionHandler::glAttachObjectARB(shader->m_program, shader->m_vertex);
    ExtensionHandler::glAttachObjectARB(shader->m_program, shader->m_fragment);
    ExtensionHandler::glLinkProgramARB(shader->m_program);
    // The stub of a missing extension writes nothing here: that is no link.
    GLint linked = 0;
    ExtensionHandler::glGetObjectParameterivARB(shader->m_program, GL_OBJECT_LINK_STATUS_ARB, &linked);
    // The shader objects live on only inside the program: flagged now, they
    // go with it instead of staying behind.
    ExtensionHandler::glDeleteObjectARB(shader->m_vertex);
    ExtensionHandler::glDeleteObjectARB(shader->m_fragment);
    if (linked != 1) {
        Log::Write("GLSLShader::LoadProgram : Unable to link program");
        return nullptr;
    }
    return shader.release();
}

void GLSLShader::Compile(uint32_t object, const String& file) const
{
    MemoryFile source;
    // A file that cannot be read compiles as an empty source.
    std::vector<char> text(1, '\0');
    if (source.Open(file) && source.Size() > 0) {
        text.assign(source.Data(), source.Data() + source.Size());
        text.push_back('\0');
    }
    const GLcharARB* strings[1] = {text.data()};
    ExtensionHandler::glShaderSourceARB(object, 1, strings, nullptr);
    ExtensionHandler::glCompileShaderARB(object);
}

void GLSLShader::Enable() const
{
    ExtensionHandler::glUseProgramObjectARB(m_program);
}

void GLSLShader::Disable()
{
    ExtensionHandler::glUseProgramObjectARB(0);
}

int GLSLShader::Count()
{
    return static_cast<int>(Registry().Size());
}

void GLSLShader::DumpData()
{
    Log::Write("GLSLShader::DumpData : Dumping GLSLShaders data begin");
    Log::Write("GLSLShader::DumpData : Loaded GLSLShaders");
    for (const auto& entry : Registry().Entries())
        Log::Printf("Allocated GLSLShader : %s %s", entry.second->m_fragmentFile.c_str(),
                    entry.second->m_vertexFile.c_str());
    Log::Write("GLSLShader::DumpData : END");
}
