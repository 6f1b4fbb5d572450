#include "render/Shader.h"

#include "core/Log.h"
#include "core/PathNames.h"
#include "core/ResourceRegistry.h"
#include "core/Tokenizer.h"
#include "render/ArrayCommands.h"
#include "render/CommandBlock.h"
#include "render/GLSLShader.h"
#include "render/LiveResources.h"
#include "render/Preferences.h"
#include "render/ScriptedTextures.h"
#include "render/ShaderStatements.h"
#include "render/ShaderType.h"
#include "render/Texture.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <deque>
#include <map>
#include <memory>

namespace {

class ShaderRegistry : public ResourceRegistry<Shader> {
public:
    ShaderRegistry() : ResourceRegistry<Shader>(Names::LowerCase)
    {
        rnd::LiveResources::Track(rnd::ResourceKind::Shaders, &Shader::Count, &Shader::DumpData);
    }
    ~ShaderRegistry() override { rnd::LiveResources::Untrack(rnd::ResourceKind::Shaders); }
};

ShaderRegistry& Registry()
{
    static ShaderRegistry registry;
    return registry;
}

// Shaders read through a shader-type file, by requested name and the set of
// enabled preferences (which choose the file). Several keys may lead to one
// shader: sets that resolve the name to the same file share it.
std::map<String, Shader*>& TypedCache()
{
    // Never destroyed: a shader released during the exit-time destruction
    // of other objects still finds it.
    static auto* cache = new std::map<String, Shader*>;
    return *cache;
}

// The lower-cased name and the enabled preferences in byte order: the order
// in which they were enabled does not change what a type file picks.
String PreferenceKey(const String& name)
{
    std::vector<String> names = Preferences::Instance().Names();
    std::sort(names.begin(), names.end());
    String key = name;
    key.ToLower();
    for (const String& preference : names) {
        key += "|";
        key += preference;
    }
    return key;
}

// Shader ids: freed ids are reused, the most recently freed first.
std::deque<uint32_t>& FreeIds()
{
    static std::deque<uint32_t> ids;
    return ids;
}
uint16_t g_nextId = 0;

// A number from the file truncated toward zero, kept inside int's range.
int Truncate(double value)
{
    if (!(value == value))
        return 0;
    if (value >= 2147483647.0)
        return 2147483647;
    if (value <= -2147483648.0)
        return -2147483647 - 1;
    return static_cast<int>(value);
}

constexpr uint32_t kPassShift = 25;
constexpr uint32_t kIdShift = 16;
constexpr uint32_t kIdMask = 0x1FFu;
constexpr uint32_t kMaxPass = 127;

} // namespace

Shader::Shader()
{
    std::deque<uint32_t>& free = FreeIds();
    if (!free.empty()) {
        m_id = free.front();
        free.pop_front();
    } else {
        m_id = g_nextId++;
    }
    if (m_id >= kIdLimit)
        Log::Printf("Possible number of shaders exeeded: %i", static_cast<int>(m_id));
    m_key = (kDefaultPass << kPassShift) | ((m_id & kIdMask) << kIdShift);
    m_symbols.reset(ScriptedTextures::NewTable());
}

Shader::Shader(const String& name) : Shader()
{
    m_name = name;
    Registry().Register(this, Registry().Key(name));
}

Shader::~Shader()
{
    if (!m_typedFile.empty()) {
        std::map<String, Shader*>& cache = TypedCache();
        for (auto it = cache.begin(); it != cache.end();)
            it = it->second == this ? cache.erase(it) : std::next(it);
        // The name goes on to another live shader the type file gave for it.
        const String key = Registry().Key(m_name);
        if (Registry().Unregister(key, this))
            for (const auto& entry : cache)
                if (!entry.second->GetManager() && Registry().Key(entry.second->m_name) == key) {
                    Registry().Register(entry.second, key);
                    break;
                }
    }
    m_textures.clear();
    m_programs.clear();
    m_variants.clear();
    m_blocks.clear();
    m_symbols.reset();
    FreeIds().push_front((m_key >> kIdShift) & kIdMask);
}

Shader* Shader::Find(const String& name)
{
    return Registry().Get(Registry().Key(name));
}

// Typed shaders that another one of the same name has displaced from the
// registry are still alive: they are counted and dumped too.
std::vector<const Shader*> Shader::Unregistered()
{
    std::vector<const Shader*> shaders;
    for (const auto& entry : TypedCache())
        if (!entry.second->GetManager() &&
            std::find(shaders.begin(), shaders.end(), entry.second) == shaders.end())
            shaders.push_back(entry.second);
    return shaders;
}

int Shader::Count()
{
    return static_cast<int>(Registry().Size() + Unregistered().size());
}

RefPtr<Shader> Shader::Load(const String& name)
{
    if (name.empty())
        return nullptr;
    Shader* registered = Find(name);
    if (registered && registered->m_typedFile.empty())
        return RefPtr<Shader>(registered);
    // A type file picks its shader by the preferences in force, so what it
    // gave under other preferences must not be handed out here.
    const String key = PreferenceKey(name);
    std::map<String, Shader*>& cache = TypedCache();
    const auto hit = cache.find(key);
    if (hit != cache.end())
        return RefPtr<Shader>(hit->second);
    // A plain shader file comes back read, so it is opened only once.
    std::unique_ptr<Tokenizer> tokens;
    const String file = ShaderType::Resolve(name, &tokens);
    if (file.empty())
        return nullptr;
    if (file != name) {
        // Other preferences that chose the same file share its shader.
        for (const auto& entry : cache)
            if (entry.second->m_typedFile == file && Registry().Key(entry.second->m_name) == Registry().Key(name)) {
                cache[key] = entry.second;
                return RefPtr<Shader>(entry.second);
            }
    }
    if (!tokens)
        tokens = Tokenizer::Open(file.c_str());
    if (!tokens)
        return nullptr;
    tokens->NextToken();
    if (!tokens->TokenIs("SHADER_BEGIN"))
        return nullptr;
    // Array notes left by a file that failed earlier must not judge this one.
    ArrayCommands::ClearChecks();
    if (file == name) {
        // Held while it loads: one that fails goes with the holder.
        RefPtr<Shader> shader(new Shader(name));
        if (shader->LoadShader(*tokens))
            return shader;
        shader.Reset();
        ArrayCommands::ClearChecks();
        return nullptr;
    }
    // Registered only once it has loaded: a failing file must not take the
    // name from a shader the type file gave under other preferences.
    RefPtr<Shader> shader(new Shader());
    shader->m_name = name;
    if (!shader->LoadShader(*tokens)) {
        shader.Reset();
        ArrayCommands::ClearChecks();
        return nullptr;
    }
    shader->m_typedFile = file;
    Registry().Register(shader.Get(), Registry().Key(name));
    cache[key] = shader.Get();
    return shader;
}

Shader* Shader::GetVariant(int i) const
{
    return i >= 0 && std::size_t(i) < m_variants.size() ? m_variants[std::size_t(i)].get() : nullptr;
}

GLSLShader* Shader::GetGLSLProgram(int i) const
{
    return i >= 0 && std::size_t(i) < m_programs.size() ? m_programs[std::size_t(i)].Get() : nullptr;
}

ScriptedTextureUnit* Shader::GetScriptUnit(int i) const
{
    return i >= 0 && std::size_t(i) < m_scriptUnits.size() ? m_scriptUnits[std::size_t(i)] : nullptr;
}

bool Shader::LookupSymbol(const String& name, int& index, int& component, int& type, int& width) const
{
    return m_symbols && m_symbols->Lookup(name, index, component, type, width);
}

void Shader::SetPass(uint32_t pass)
{
    m_key = (m_key & (kIdMask << kIdShift)) | (pass << kPassShift);
}

bool Shader::LoadShader(Tokenizer& tokens)
{
    tokens.NextToken();
    for (;;) {
        bool blockFailed = false;
        String stop;
        int stopLine = 0;
        if (tokens.TokenIs("{")) {
            // The array notes of a block that fails go with its commands.
            const ArrayCommands::Notes notes = ArrayCommands::SaveChecks();
            if (std::unique_ptr<CommandBlock> block = CommandBlock::Parse(tokens, this)) {
                m_blocks.push_back(std::move(block));
                tokens.NextToken();
                continue;
            }
            ArrayCommands::RestoreChecks(notes);
            // The keyword tests go on with the token where compiling
            // stopped; as a rule it is no keyword and fails the file.
            blockFailed = true;
            stop = tokens.Token();
            stopLine = tokens.Line();
        }
        bool ended = false;
        if (!ReadStatement(tokens, ended))
            return false;
        if (blockFailed)
            Log::Printf("Shader::LoadShader : command block left out, it ends at '%s' in file %s, line %i",
                        stop.c_str(), tokens.FileName(), stopLine);
        if (ended)
            return true;
        tokens.NextToken();
    }
}

const ShaderStatements& Shader::Statements()
{
    // Tried in any order: no two keywords are alike.
    static const ShaderStatements statements({
        {"TYPE", "word", &Shader::ReadType, {{"SKIN", Skin}, {"ENTITY", Entity}}, Plain},
        {"PASS", "word (and a number after NUMBER)", &Shader::ReadPass,
         {{"SKY", 10}, {"2D_BACKGROUND", 20}, {"TRANSPARENT_MESH", 40}, {"PARTICLE", 50}, {"2D_OVERLAY", 60}},
         kDefaultPass,
         // The pass has seven bits in the key; a wider number would spill
         // into the shader id.
         {"NUMBER", 0, kMaxPass}},
        {"TANGENT_SPACE", "word", &Shader::ReadTangentSpace, {{"true", 1}}, 0},
        {"MERGE", "word", &Shader::ReadMerge, {{"true", 1}}, 0},
        {"LoadTexture", "texture file", &Shader::LoadTexture},
        {"CREATE_TEXTURE", "creator word, argument word", &Shader::CreateTexture},
        {"SCRIPTED_TEXTURE", "", &Shader::AddScriptUnit},
        {"SCRIPTED_TEXTURE_MAGNIFIED", "", &Shader::AddMagnifiedScriptUnit},
        {"LOAD_TEXTURE_SCRIPT", "unit number, script file", &Shader::LoadTextureScript},
        {"RUN_TEXTURE_SCRIPT", "unit number, script number", &Shader::RunTextureScript},
        // A type word gives the count of numbers that follow it; any other
        // type word fails the file.
        {"CreateVariable", "name, type word, numbers", &Shader::CreateVariable,
         {{"FLOAT", 1}, {"FLOAT4", 4}, {"VECTOR4F", 1}}, 0},
        {"LoadGLSL", "vertex file, fragment file", &Shader::LoadProgram},
        {"SHADER_BEGIN", "a light variant's body", &Shader::ReadVariant},
        {"SHADER_END", "", &Shader::FinishBody, {}, 0, {}, ShaderStatement::EndsBody},
    });
    return statements;
}

bool Shader::ReadStatement(Tokenizer& tokens, bool& ended)
{
    const ShaderStatement* statement = Statements().Find(tokens.Token());
    if (!statement) {
        Log::Printf("Unknown Token: '%s' in file %s, line %i", tokens.Token(), tokens.FileName(),
                    tokens.Line());
        return false;
    }
    ended = statement->ending == ShaderStatement::EndsBody;
    return (this->*statement->step)(*statement, tokens);
}

bool Shader::ReadType(const ShaderStatement& statement, Tokenizer& tokens)
{
    tokens.NextToken();
    m_type = statement.ValueOf(tokens);
    return true;
}

bool Shader::ReadPass(const ShaderStatement& statement, Tokenizer& tokens)
{
    tokens.NextToken();
    int32_t pass = statement.ValueOf(tokens);
    if (tokens.TokenIs(statement.number.word)) {
        const int32_t least = statement.number.least;
        const int32_t most = statement.number.most;
        pass = Truncate(tokens.NextFloat());
        if (pass < least || pass > most) {
            Log::Printf("Shader::LoadShader : pass %i out of range %i to %i in file %s, line %i", pass, least, most,
                        tokens.FileName(), tokens.Line());
            pass = pass < least ? least : most;
        }
    }
    SetPass(uint32_t(pass));
    return true;
}

bool Shader::ReadTangentSpace(const ShaderStatement& statement, Tokenizer& tokens)
{
    tokens.NextToken();
    m_tangentSpace = statement.ValueOf(tokens) != 0;
    return true;
}

bool Shader::ReadMerge(const ShaderStatement& statement, Tokenizer& tokens)
{
    tokens.NextToken();
    m_mergesItems = statement.ValueOf(tokens) != 0;
    return true;
}

bool Shader::LoadTexture(const ShaderStatement&, Tokenizer& tokens)
{
    const String file = tokens.NextToken();
    // The shader file may be a per-user copy: a texture name out of the
    // data is never opened, and fails the shader as a missing one would.
    if (!CheckDataPath(file, "Shader::LoadTexture"))
        return false;
    Texture* texture = Texture::Load(file);
    if (!texture) {
        Log::Printf("Could Not Load Texture: '%s' in file %s, line %i", file.c_str(), tokens.FileName(),
                    tokens.Line());
        return false;
    }
    m_textures.emplace_back(texture);
    return true;
}

bool Shader::CreateTexture(const ShaderStatement&, Tokenizer& tokens)
{
    const String creator = tokens.NextToken();
    const String argument = tokens.NextToken();
    const String name = creator + argument;
    // Creators read the argument as a file name (a script, a noise file).
    if (!CheckDataPath(argument, "Shader::CreateTexture"))
        return false;
    Texture* texture = nullptr;
    if (Texture::IsLoaded(name)) {
        texture = Texture::GetOrCreate(name, 0);
        Log::Write("REUSED TEXTURE");
    } else {
        const int id = ScriptedTextures::CreateTexture(creator, argument);
        if (id == -1)
            return false;
        texture = Texture::GetOrCreate(name, GLuint(id));
    }
    if (!texture) {
        Log::Printf("Could Not Create Texture: '%s' in file %s, line %i", argument.c_str(), tokens.FileName(),
                    tokens.Line());
        return false;
    }
    m_textures.emplace_back(texture);
    return true;
}

bool Shader::AddScriptUnit(const ShaderStatement&, Tokenizer& tokens)
{
    ScriptedTextureUnit* unit = ScriptedTextures::NewUnit();
    if (!unit) {
        Log::Printf("Shader::LoadShader : no texture scripts in this program, file %s, line %i", tokens.FileName(),
                    tokens.Line());
        return false;
    }
    m_scriptUnits.push_back(unit);
    m_textures.emplace_back(unit);
    return true;
}

bool Shader::AddMagnifiedScriptUnit(const ShaderStatement& statement, Tokenizer& tokens)
{
    if (!AddScriptUnit(statement, tokens))
        return false;
    m_scriptUnits.back()->SetMipmapped(false);
    return true;
}

bool Shader::LoadTextureScript(const ShaderStatement&, Tokenizer& tokens)
{
    const int unit = Truncate(tokens.NextFloat());
    const String file = tokens.NextToken();
    if (!CheckDataPath(file, "Shader::LoadTextureScript"))
        return true;
    if (ScriptedTextureUnit* u = GetScriptUnit(unit))
        u->AddScript(file);
    return true;
}

bool Shader::RunTextureScript(const ShaderStatement&, Tokenizer& tokens)
{
    const int unit = Truncate(tokens.NextFloat());
    const int script = Truncate(tokens.NextFloat());
    ScriptedTextureUnit* u = GetScriptUnit(unit);
    if (!u)
        return true;
    if (script < 0 || script >= u->ScriptCount()) {
        Log::Printf("Shader::LoadShader : unit %i has no texture script %i in file %s, line %i", unit, script,
                    tokens.FileName(), tokens.Line());
        return true;
    }
    const int symbol = u->RunScript(script);
    if (symbol != -1)
        u->Upload(symbol);
    return true;
}

bool Shader::CreateVariable(const ShaderStatement& statement, Tokenizer& tokens)
{
    const String name = tokens.NextToken();
    String type = tokens.NextToken();
    const int count = statement.ValueOf(tokens);
    if (count == 0) {
        Log::Write("Shader::LoadShader : Could Not Create shaderVariable");
        return false;
    }
    type.ToUpper();
    // Room for the widest initial value; a grid named here gets one row.
    float values[4] = {0.0f, type == "VECTOR4F" ? 1.0f : 0.0f, 0.0f, 0.0f};
    for (int i = 0; i < count; ++i)
        values[i] = float(tokens.NextFloat());
    if (!m_symbols) {
        Log::Write("Shader::LoadShader : Could Not Create shaderVariable");
        return false;
    }
    m_symbols->InsertSymbol(name, type, values);
    return true;
}

bool Shader::LoadProgram(const ShaderStatement&, Tokenizer& tokens)
{
    const String vertex = tokens.NextToken();
    const String fragment = tokens.NextToken();
    // The shader file may be a per-user copy: sources out of the data are
    // never opened.
    if (!CheckDataPath(vertex, "Shader::LoadProgram") || !CheckDataPath(fragment, "Shader::LoadProgram"))
        return true;
    if (GLSLShader* program = GLSLShader::LoadProgram(vertex, fragment))
        m_programs.emplace_back(program);
    return true;
}

bool Shader::ReadVariant(const ShaderStatement&, Tokenizer& tokens)
{
    std::unique_ptr<Shader> variant = std::make_unique<Shader>();
    variant->m_programs = m_programs;
    // The variant sees the symbols defined so far at the same indices.
    variant->m_symbols.reset(m_symbols ? m_symbols->Share() : nullptr);
    if (!variant->LoadShader(tokens))
        return false;
    m_variants.push_back(std::move(variant));
    return true;
}

bool Shader::FinishBody(const ShaderStatement&, Tokenizer& tokens)
{
    for (const std::unique_ptr<Shader>& variant : m_variants)
        variant->m_textures.insert(variant->m_textures.end(), m_textures.begin(), m_textures.end());
    if (!ArrayCommands::CheckArrays()) {
        // A designer's file: it is refused like any other bad file, and the
        // checks start afresh for the next one.
        Log::Printf("Shader::LoadShader : Critical error in shader %s", tokens.FileName());
        ArrayCommands::ClearChecks();
        return false;
    }
    return true;
}

void Shader::DumpData()
{
    Log::Write("Shader::DumpData : Dumping Shader data begin");
    Log::Write("Shader::DumpData : Loaded Shaders");
    long long total = 0;
    int lines = 0;
    const auto dump = [&](const Shader* shader, const String& key) {
        Log::Printf("Shader::DumpData : \t Shader %s %d %s", shader->m_name.c_str(), shader->RefCounted::Count(),
                    key.c_str());
        for (const RefPtr<Texture>& texture : shader->m_textures) {
            Log::Printf("Shader::DumpData : \t\t Texture  %d   \t\t %s", static_cast<int>(texture->TextureName()),
                        texture->Name().c_str());
            total += static_cast<long long>(texture->Width()) * texture->Height() * texture->BytesPerPixel();
            ++lines;
        }
    };
    for (const auto& entry : Registry().Entries())
        dump(entry.second, entry.first);
    for (const Shader* shader : Unregistered())
        dump(shader, Registry().Key(shader->m_name));
    Log::Printf("Shader::DumpData : Allocated memory %d Bytes in %d textures", static_cast<int>(total), lines);
}
