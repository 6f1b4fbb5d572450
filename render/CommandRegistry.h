#pragma once
#include "core/String.h"
#include "render/CommandCell.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

class CommandList;
class Shader;
class Tokenizer;

// Compiles one command's arguments: on entry the current token is the
// command's name; reads the arguments (Tokenizer::NextToken / NextFloat),
// appends one argument cell per value and leaves the current token on the
// last argument read. False when an argument is not acceptable. `shader` is
// the shader (or light variant) being compiled.
using LoadFunction = bool (*)(Tokenizer& tokens, CommandList& list, Shader* shader, uint32_t user);

// The description of one parameter, kept to document the language;
// compiling and running never read it.
struct ParamDesc {
    String name;
    // 1 for a number, 0 for a word.
    int32_t numeric = 0;
    // The accepted words in order; empty when anything is accepted.
    std::vector<String> words;
};

// One command of the language.
struct CommandDesc {
    // Absent for commands without arguments.
    LoadFunction load = nullptr;
    DoFunction run = nullptr;
    // Copied into every command cell and passed to both functions, so that
    // one Load/Do pair can serve several commands.
    uint32_t user = 0;
    std::vector<ParamDesc> params;
};

// The process-wide table from command name to its functions, ordered and
// compared byte by byte (names are case-sensitive). Filled once, by the
// first CommandList, with the seven command families in their fixed order;
// entries are never removed or replaced.
class CommandRegistry {
public:
    static CommandRegistry& Instance();

    // Fills the registry with the families when it is still empty.
    static void EnsureFilled();
    // The families' registrations in their order: OGLStateCommands,
    // ArrayCommands, VertexCommands, GLSLCommands, LightCommands,
    // ShaderVariableCommands, TextureCommands.
    static void RegisterFamilies(CommandRegistry& registry);

    // Stores a new entry {load, run, user 0, params}. A name already present
    // keeps its entry and the existing one is returned; null when `run` is
    // missing.
    CommandDesc* Add(const String& name, LoadFunction load, DoFunction run,
                     const std::vector<ParamDesc>& params = {});
    // Sets the user word of a registered command; false when absent.
    bool SetUserWord(const String& name, uint32_t user);
    // Exact, case-sensitive lookup; null when absent.
    const CommandDesc* Find(const String& name) const;

    bool Empty() const { return m_entries.empty(); }
    std::size_t Size() const { return m_entries.size(); }
    const std::map<String, std::unique_ptr<CommandDesc>>& Entries() const { return m_entries; }

private:
    CommandRegistry() = default;

    std::map<String, std::unique_ptr<CommandDesc>> m_entries;
};
