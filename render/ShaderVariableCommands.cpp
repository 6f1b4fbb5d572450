/*
 * Compiles "SetVariable" into words of a command list and carries them out for one item at draw
 * time. LoadSetVariable appends the target's symbol index and component, the source kind and that
 * kind's operands; DoSetVariable finds them at offsets 1, 2, 3 and from 4 on. The two must agree
 * on the length of each kind, because the program counter is advanced by it.
 */
#include "render/ShaderVariableCommands.h"

#include "core/Log.h"
#include "core/Tokenizer.h"
#include "render/CommandFamily.h"
#include "render/CommandList.h"
#include "render/LightRecord.h"
#include "render/MeshInstance.h"
#include "render/Shader.h"
#include "render/ShaderVariables.h"

#include <cstring>

namespace {

constexpr int kAuxVectors = MeshInstance::kAuxValues;

// Writes up to `count` floats into the target, never past its end.
void Write(std::vector<float>& target, const float* values, size_t count)
{
    for (size_t i = 0; i < count && i < target.size(); ++i)
        target[i] = values[i];
}
void Write(std::vector<float>& target, const Vector3& v)
{
    const float values[3] = {v.x, v.y, v.z};
    Write(target, values, 3);
}
void Write(std::vector<float>& target, const Vector4& v)
{
    const float values[4] = {v.x, v.y, v.z, v.w};
    Write(target, values, 4);
}

void DoSetVariable(CommandList& list, uint32_t& pc, MeshInstance* item, uint32_t)
{
    const int kind = list.IntArg(pc, 3);
    const uint32_t start = pc;
    // One word ahead of the loader's, three common words and the operands make 1 + 3 + 4 = 8 for
    // Floats, 1 + 3 + 2 = 6 for Symbol and 1 + 3 + 1 = 5 for the rest. The step is taken before
    // any return, so a missing item or target still leaves the counter on the next command.
    pc += kind == ShaderVariableCommands::Floats ? 8 : kind == ShaderVariableCommands::Symbol ? 6 : 5;
    std::vector<float>* target = item ? item->variables.GetSymbol(list.IntArg(start, 1)) : nullptr;
    if (!target)
        return;
    ShaderVariables& variables = item->variables;
    switch (kind) {
    case ShaderVariableCommands::Vector4Variable:
        // Null for a light colour past the bound list; the target then keeps its former values.
        if (const Vector4* v = variables.GetVector4f(list.IntArg(start, 4)))
            Write(*target, *v);
        break;
    case ShaderVariableCommands::EyePos:
        Write(*target, variables.eyePosition);
        break;
    case ShaderVariableCommands::LightVector:
        if (const LightRecord* light = variables.GetLight(list.IntArg(start, 4))) {
            // Points from the object to the light, scaled to length 1: an object at the origin and
            // a light at (3, 4, 0) give (0.6, 0.8, 0).
            const Vector3 d = light->Position() - variables.objectPosition;
            Write(*target, d.Divide(d.Length()));
        }
        break;
    case ShaderVariableCommands::LightPos:
        if (const LightRecord* light = variables.GetLight(list.IntArg(start, 4)))
            Write(*target, light->Position());
        break;
    case ShaderVariableCommands::Floats: {
        const float values[4] = {list.FloatArg(start, 4), list.FloatArg(start, 5), list.FloatArg(start, 6),
                                 list.FloatArg(start, 7)};
        Write(*target, values, 4);
        break;
    }
    case ShaderVariableCommands::Symbol:
        // Copying a variable onto itself would change nothing and is skipped; otherwise at most
        // the first four floats are copied.
        if (const std::vector<float>* source = variables.GetSymbol(list.IntArg(start, 4)))
            if (source != target)
                Write(*target, source->data(), source->size() < 4 ? source->size() : 4);
        break;
    case ShaderVariableCommands::AuxVector:
        // Not checked here, since LoadSetVariable refuses an index outside the range.
        Write(*target, item->aux[list.IntArg(start, 4)]);
        break;
    default:
        break;
    }
}

} // namespace

bool ShaderVariableCommands::LoadSetVariable(Tokenizer& tokens, CommandList& list, Shader* shader, uint32_t)
{
    int index = -1, component = 0, type = 0, width = 0;
    const String target = tokens.NextToken();
    // A null shader is turned away here, which lets the source lookup further down use the pointer
    // unchecked.
    if (!shader || !shader->LookupSymbol(target, index, component, type, width)) {
        Log::Printf("ShaderVariableCommands::LoadSetVariable : UNKNOWN VARIABLE - '%s'", target.c_str());
        return false;
    }
    // Nothing appended is taken back when the source turns out to be wrong, so after a false
    // result the list may end in a partial command.
    list.AppendInt(index);
    list.AppendInt(component);

    const String source = tokens.NextToken();
    // Only the four-float variables can be copied whole; a name of another
    // group is looked up as a script variable like any other word.
    if (ShaderVariables::GroupOf(source) == V4f && ShaderVariables::IndexOf(source) >= 0) {
        list.AppendInt(Vector4Variable);
        list.AppendInt(ShaderVariables::IndexOf(source));
    } else if (std::strcmp(source.c_str(), "EYE_POS") == 0) {
        list.AppendInt(EyePos);
        // A filler that DoSetVariable does not read; it brings this kind to the common length of 5
        // words.
        list.AppendInt(1);
    } else if (std::strcmp(source.c_str(), "LIGHTVECTOR") == 0 || std::strcmp(source.c_str(), "LIGHTPOS") == 0) {
        // The sixth character tells the two words apart: 'V' in LIGHTVECTOR, 'P' in LIGHTPOS.
        list.AppendInt(source.c_str()[5] == 'V' ? LightVector : LightPos);
        // The light number is not checked at load, as the lights are bound per item; GetLight
        // gives null for one outside the list and nothing is written.
        list.AppendInt(CommandFamily::Truncated(tokens.NextFloat()));
    } else if (std::strcmp(source.c_str(), "float") == 0) {
        list.AppendInt(Floats);
        for (int i = 0; i < 4; ++i)
            list.AppendFloat(static_cast<float>(tokens.NextFloat()));
    } else if (std::strcmp(source.c_str(), "AUXVECTOR") == 0) {
        const int32_t aux = CommandFamily::Truncated(tokens.NextFloat());
        if (aux < 0 || aux >= kAuxVectors) {
            Log::Printf("ShaderVariableCommands::LoadSetVariable : WRONG INDEX ON AUXILARY VECTOR - '%s'",
                        source.c_str());
            return false;
        }
        list.AppendInt(AuxVector);
        list.AppendInt(aux);
    } else {
        // Reached only after the fixed words, so a script variable named like one of them cannot
        // be a source. The locals can be reused because the target's values are already in the
        // list.
        if (!shader->LookupSymbol(source, index, component, type, width)) {
            Log::Printf("ShaderVariableCommands::LoadSetVariable : UNKNOWN VARIABLE - '%s'", source.c_str());
            return false;
        }
        list.AppendInt(Symbol);
        list.AppendInt(index);
        list.AppendInt(component);
    }
    return true;
}

void ShaderVariableCommands::Register(CommandRegistry& registry)
{
    registry.Add("SetVariable", LoadSetVariable, DoSetVariable,
                 {CommandFamily::Text("Variable"),
                  CommandFamily::Text("Data (May be more than 1 parameter)",
                                      {"EYE_POS", "LIGHTVECTOR", "LIGHTPOS", "AUXVECTOR", "float"})});
}
