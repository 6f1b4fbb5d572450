#include "render/Shader.h"

#include "core/Log.h"
#include "core/ResourceRegistry.h"
#include "core/Tokenizer.h"
#include "render/ArrayCommands.h"
#include "render/CommandBlock.h"
#include "render/GLSLShader.h"
#include "render/LiveResources.h"
#include "render/Preferences.h"
#include "render/ScriptedTextures.h"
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
            Log::Printf("Shader::LoadShader : command block left out, it ends at \xB4%s\xB4 in file %s, line %i",
                        stop.c_str(), tokens.FileName(), stopLine);
        if (ended)
            return true;
        tokens.NextToken();
    }
}

bool Shader::ReadStatement(Tokenizer& tokens, bool& ended)
{
    if (tokens.TokenIs("TYPE")) {
        tokens.NextToken();
        m_type = tokens.TokenIs("SKIN") ? Skin : tokens.TokenIs("ENTITY") ? Entity : Plain;
    } else if (tokens.TokenIs("PASS")) {
        tokens.NextToken();
        uint32_t pass = kDefaultPass;
        if (tokens.TokenIs("SKY")) {
            pass = 10;
        } else if (tokens.TokenIs("2D_BACKGROUND")) {
            pass = 20;
        } else if (tokens.TokenIs("TRANSPARENT_MESH")) {
            pass = 40;
        } else if (tokens.TokenIs("PARTICLE")) {
            pass = 50;
        } else if (tokens.TokenIs("2D_OVERLAY")) {
            pass = 60;
        } else if (tokens.TokenIs("NUMBER")) {
            const int n = Truncate(tokens.NextFloat());
            // The pass has seven bits in the key; a wider number would spill
            // into the shader id.
            if (n < 0 || n > int(kMaxPass)) {
                Log::Printf("Shader::LoadShader : pass %i out of range 0 to 127 in file %s, line %i", n,
                            tokens.FileName(), tokens.Line());
                pass = n < 0 ? 0 : kMaxPass;
            } else {
                pass = uint32_t(n);
            }
        }
        SetPass(pass);
    } else if (tokens.TokenIs("TANGENT_SPACE")) {
        tokens.NextToken();
        m_tangentSpace = tokens.TokenIs("true");
    } else if (tokens.TokenIs("LoadTexture")) {
        const String file = tokens.NextToken();
        Texture* texture = Texture::Load(file);
        if (!texture) {
            Log::Printf("Could Not Load Texture: \xB4%s\xB4 in file %s, line %i", file.c_str(), tokens.FileName(),
                        tokens.Line());
            return false;
        }
        m_textures.emplace_back(texture);
    } else if (tokens.TokenIs("CREATE_TEXTURE")) {
        const String creator = tokens.NextToken();
        const String argument = tokens.NextToken();
        const String name = creator + argument;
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
            Log::Printf("Could Not Create Texture: \xB4%s\xB4 in file %s, line %i", argument.c_str(),
                        tokens.FileName(), tokens.Line());
            return false;
        }
        m_textures.emplace_back(texture);
    } else if (tokens.TokenIs("SCRIPTED_TEXTURE")) {
        ScriptedTextureUnit* unit = ScriptedTextures::NewUnit();
        if (!unit) {
            Log::Printf("Shader::LoadShader : no texture scripts in this program, file %s, line %i",
                        tokens.FileName(), tokens.Line());
            return false;
        }
        m_scriptUnits.push_back(unit);
        m_textures.emplace_back(unit);
    } else if (tokens.TokenIs("LOAD_TEXTURE_SCRIPT")) {
        const int unit = Truncate(tokens.NextFloat());
        const String file = tokens.NextToken();
        if (ScriptedTextureUnit* u = GetScriptUnit(unit))
            u->AddScript(file);
    } else if (tokens.TokenIs("RUN_TEXTURE_SCRIPT")) {
        const int unit = Truncate(tokens.NextFloat());
        const int script = Truncate(tokens.NextFloat());
        if (ScriptedTextureUnit* u = GetScriptUnit(unit)) {
            if (script >= 0 && script < u->ScriptCount()) {
                const int symbol = u->RunScript(script);
                if (symbol != -1)
                    u->Upload(symbol);
            } else {
                Log::Printf("Shader::LoadShader : unit %i has no texture script %i in file %s, line %i", unit,
                            script, tokens.FileName(), tokens.Line());
            }
        }
    } else if (tokens.TokenIs("CreateVariable")) {
        const String name = tokens.NextToken();
        String type = tokens.NextToken();
        type.ToUpper();
        // Room for the widest initial value; a grid named here gets one row.
        float values[4] = {0.0f, 0.0f, 0.0f, 0.0f};
        int count = 0;
        if (type == "FLOAT") {
            count = 1;
        } else if (type == "FLOAT4") {
            count = 4;
        } else if (type == "VECTOR4F") {
            count = 1;
            values[1] = 1.0f;
        } else {
            Log::Write("Shader::LoadShader : Could Not Create shaderVariable");
            return false;
        }
        for (int i = 0; i < count; ++i)
            values[i] = float(tokens.NextFloat());
        if (!m_symbols) {
            Log::Write("Shader::LoadShader : Could Not Create shaderVariable");
            return false;
        }
        m_symbols->InsertSymbol(name, type, values);
    } else if (tokens.TokenIs("LoadGLSL")) {
        const String vertex = tokens.NextToken();
        const String fragment = tokens.NextToken();
        if (GLSLShader* program = GLSLShader::LoadProgram(vertex, fragment))
            m_programs.emplace_back(program);
    } else if (tokens.TokenIs("SHADER_BEGIN")) {
        return ReadVariant(tokens);
    } else if (tokens.TokenIs("SHADER_END")) {
        ended = true;
        return FinishBody(tokens);
    } else {
        Log::Printf("Unknown Token: \xB4%s\xB4 in file %s, line %i", tokens.Token(), tokens.FileName(),
                    tokens.Line());
        return false;
    }
    return true;
}

bool Shader::ReadVariant(Tokenizer& tokens)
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

bool Shader::FinishBody(Tokenizer& tokens)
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
