#pragma once
#include "core/NamedResource.h"
#include "core/RefPtr.h"
#include "core/String.h"

#include <cstdint>
#include <memory>
#include <vector>

class CommandBlock;
class GLSLShader;
class ScriptSymbolTable;
class ScriptedTextureUnit;
class ShaderStatements;
class Texture;
class Tokenizer;
struct ShaderStatement;

// The material of everything drawn: its render pass and sort key, how its
// batches are drawn (plain, entity, skin), its textures, GLSL programs,
// texture-script units and symbols, its light variants and its command
// blocks. Read from a shader file ("SHADER_BEGIN" ... "SHADER_END"), or
// through a shader-type file that picks one. Shaders are counted and kept by
// lower-cased name in a registry that holds no reference.
class Shader : public NamedResource {
public:
    enum Type : int32_t { Plain = 0, Entity = 1, Skin = 2 };
    static constexpr uint32_t kDefaultPass = 30;
    // Ids above this share key bits with lower ones.
    static constexpr uint32_t kIdLimit = 512;

    // The cached shader of that name, or one newly read from the file the
    // name resolves to; null (the loader has logged why, when it knows) when
    // there is none. A name
    // that a shader-type file resolves is registered under that name (the
    // latest loaded holds it) and cached beside the registry per set of
    // enabled preferences, since they choose the file; sets that choose the
    // same file share one shader. The caller holds the result: a shader no
    // one holds any more goes.
    static RefPtr<Shader> Load(const String& name);
    // Registry lookup by lower-cased name; null when absent.
    static Shader* Find(const String& name);
    // Every live named shader, those of a type-file name that a later one
    // displaced from the registry included.
    static int Count();
    static void DumpData();

    // Unnamed (light variants) and named (registered) shaders.
    Shader();
    explicit Shader(const String& name);
    // Releases its textures and programs, its variants, blocks and symbol
    // table; leaves the registry; gives its id back.
    ~Shader() override;

    // Reads a body (after its "SHADER_BEGIN") up to its "SHADER_END".
    bool LoadShader(Tokenizer& tokens);

    // Light variants minus 1; -1 without variants.
    int32_t MaxLights() const { return int32_t(m_variants.size()) - 1; }
    // Variant i (from 0), null outside.
    Shader* GetVariant(int i) const;
    // Looks a name (with an optional ".xyzw"-like selection) up in the
    // symbol table; false when it has none of that name or no table exists.
    bool LookupSymbol(const String& name, int& index, int& component, int& type, int& width) const;
    // GLSL program i as loaded by "LoadGLSL"; null outside.
    GLSLShader* GetGLSLProgram(int i) const;
    // Texture-script unit i of "SCRIPTED_TEXTURE"; null outside.
    ScriptedTextureUnit* GetScriptUnit(int i) const;

    uint32_t SortKey() const { return m_key; }
    uint32_t Pass() const { return m_key >> 25; }
    uint32_t Id() const { return m_id; }
    int32_t GetType() const { return m_type; }
    bool TangentSpace() const { return m_tangentSpace; }
    // "MERGE true": the entity items of one run may be drawn joined into
    // world-space meshes (see MergedRuns); the file promises that its
    // per-item commands depend on nothing but the mesh and the world matrix,
    // that its meshes do not change once loaded and that it draws from
    // buffered arrays where the driver has vertex buffers.
    bool MergesItems() const { return m_mergesItems; }
    const std::vector<std::unique_ptr<CommandBlock>>& Blocks() const { return m_blocks; }
    const std::vector<std::unique_ptr<Shader>>& Variants() const { return m_variants; }
    const std::vector<RefPtr<Texture>>& Textures() const { return m_textures; }
    const std::vector<RefPtr<GLSLShader>>& Programs() const { return m_programs; }
    const std::vector<ScriptedTextureUnit*>& ScriptUnits() const { return m_scriptUnits; }
    ScriptSymbolTable* Symbols() const { return m_symbols.get(); }
    // The name it was requested under; empty for light variants.
    const String& Name() const { return m_name; }

private:
    static std::vector<const Shader*> Unregistered();
    // The statements a body may hold, each with its step below.
    static const ShaderStatements& Statements();

    // One statement of the body, starting on its keyword; `ended` tells
    // that it was the body's "SHADER_END".
    bool ReadStatement(Tokenizer& tokens, bool& ended);
    // The statements' steps, in the order of the table.
    bool ReadType(const ShaderStatement& statement, Tokenizer& tokens);
    bool ReadPass(const ShaderStatement& statement, Tokenizer& tokens);
    bool ReadTangentSpace(const ShaderStatement& statement, Tokenizer& tokens);
    bool ReadMerge(const ShaderStatement& statement, Tokenizer& tokens);
    bool LoadTexture(const ShaderStatement& statement, Tokenizer& tokens);
    bool CreateTexture(const ShaderStatement& statement, Tokenizer& tokens);
    bool AddScriptUnit(const ShaderStatement& statement, Tokenizer& tokens);
    bool AddMagnifiedScriptUnit(const ShaderStatement& statement, Tokenizer& tokens);
    bool LoadTextureScript(const ShaderStatement& statement, Tokenizer& tokens);
    bool RunTextureScript(const ShaderStatement& statement, Tokenizer& tokens);
    bool CreateVariable(const ShaderStatement& statement, Tokenizer& tokens);
    bool LoadProgram(const ShaderStatement& statement, Tokenizer& tokens);
    bool ReadVariant(const ShaderStatement& statement, Tokenizer& tokens);
    bool FinishBody(const ShaderStatement& statement, Tokenizer& tokens);
    void SetPass(uint32_t pass);

    std::vector<std::unique_ptr<CommandBlock>> m_blocks;
    int32_t m_type = Plain;
    std::vector<std::unique_ptr<Shader>> m_variants;
    std::vector<RefPtr<Texture>> m_textures;
    std::vector<RefPtr<GLSLShader>> m_programs;
    // Not counted: each also stands in m_textures, which holds its reference.
    std::vector<ScriptedTextureUnit*> m_scriptUnits;
    std::unique_ptr<ScriptSymbolTable> m_symbols;
    bool m_tangentSpace = false;
    bool m_mergesItems = false;
    uint32_t m_key = 0;
    uint32_t m_id = 0;
    String m_name;
    // The file a shader-type file resolved the name to; empty for a shader
    // read from the file of its own name.
    String m_typedFile;
};
