#pragma once
#include "core/NamedResource.h"
#include "core/String.h"

#include <cstdint>
#include <memory>

// One linked GLSL program made from a vertex and a fragment shader file.
// Programs are cached by the lower-cased concatenation of the two file
// names in a process-wide registry that holds no reference. A file that
// live programs were linked from is compiled once: programs linked from it
// share its shader object, which goes with the last of them.
class GLSLShader : public NamedResource {
public:
    // The cached program of the pair (count unchanged) or a newly linked one
    // with count 0; null after logging when it does not link.
    static GLSLShader* LoadProgram(const String& vertexFile, const String& fragmentFile);
    // Registered programs, and their listing in the log. (The reference
    // count of one program is RefCounted::Count.)
    static int Count();
    static void DumpData();

    // Registers itself under the pair's key; no program object yet.
    GLSLShader(const String& vertexFile, const String& fragmentFile);
    ~GLSLShader() override;

    void Enable() const;
    // Back to the fixed-function pipeline.
    static void Disable();

    uint32_t Program() const { return m_program; }
    uint32_t VertexObject() const;
    uint32_t FragmentObject() const;
    const String& VertexFile() const { return m_vertexFile; }
    const String& FragmentFile() const { return m_fragmentFile; }

    class CompiledFile;

private:
    // Released after the program is deleted, so that the last program of a
    // file takes the file's shader object with it.
    std::shared_ptr<const CompiledFile> m_vertex;
    std::shared_ptr<const CompiledFile> m_fragment;
    uint32_t m_program = 0;
    String m_vertexFile;
    String m_fragmentFile;
};
