#include "render/GLSLShader.h"

#include "core/Log.h"
#include "core/MemoryFile.h"
#include "core/ResourceRegistry.h"
#include "render/ExtensionHandler.h"
#include "render/LiveResources.h"

#include <map>
#include <memory>
#include <string>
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

// One shader file compiled into a shader object of its kind.
class GLSLShader::CompiledFile {
public:
    CompiledFile(uint32_t kind, const String& file) : m_object(ExtensionHandler::glCreateShaderObjectARB(kind))
    {
        MemoryFile source;
        // A file that cannot be read compiles as an empty source.
        std::vector<char> text(1, '\0');
        if (source.Open(file) && source.Size() > 0) {
            text.assign(source.Data(), source.Data() + source.Size());
            text.push_back('\0');
        }
        const GLcharARB* strings[1] = {text.data()};
        ExtensionHandler::glShaderSourceARB(m_object, 1, strings, nullptr);
        ExtensionHandler::glCompileShaderARB(m_object);
    }
    ~CompiledFile() { ExtensionHandler::glDeleteObjectARB(m_object); }
    CompiledFile(const CompiledFile&) = delete;
    CompiledFile& operator=(const CompiledFile&) = delete;

    uint32_t Object() const { return m_object; }

    // The file's object while a program holds it, else a new one.
    static std::shared_ptr<const CompiledFile> Of(uint32_t kind, const String& file)
    {
        // Holds no object: the programs do.
        static std::map<std::string, std::weak_ptr<const CompiledFile>> compiled;
        for (auto it = compiled.begin(); it != compiled.end();)
            it = it->second.expired() ? compiled.erase(it) : std::next(it);
        std::weak_ptr<const CompiledFile>& entry =
            compiled[std::to_string(kind) + ":" + Registry().Key(file).c_str()];
        std::shared_ptr<const CompiledFile> object = entry.lock();
        if (!object) {
            object = std::make_shared<const CompiledFile>(kind, file);
            entry = object;
        }
        return object;
    }

private:
    uint32_t m_object;
};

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
    shader->m_vertex = CompiledFile::Of(GL_VERTEX_SHADER_ARB, vertexFile);
    shader->m_fragment = CompiledFile::Of(GL_FRAGMENT_SHADER_ARB, fragmentFile);
    ExtensionHandler::glAttachObjectARB(shader->m_program, shader->m_vertex->Object());
    ExtensionHandler::glAttachObjectARB(shader->m_program, shader->m_fragment->Object());
    ExtensionHandler::glLinkProgramARB(shader->m_program);
    // The stub of a missing extension writes nothing here: that is no link.
    GLint linked = 0;
    ExtensionHandler::glGetObjectParameterivARB(shader->m_program, GL_OBJECT_LINK_STATUS_ARB, &linked);
    if (linked != 1) {
        Log::Write("GLSLShader::LoadProgram : Unable to link program");
        return nullptr;
    }
    return shader.release();
}

uint32_t GLSLShader::VertexObject() const
{
    return m_vertex ? m_vertex->Object() : 0;
}

uint32_t GLSLShader::FragmentObject() const
{
    return m_fragment ? m_fragment->Object() : 0;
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
