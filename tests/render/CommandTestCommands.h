#pragma once
#include "core/Tokenizer.h"
#include "render/CommandList.h"
#include "render/CommandRegistry.h"

#include <cstdint>
#include <vector>

// Commands that record what they are given, registered beside the real
// families for tests of the command machine: "TestRecord n" (one number,
// one cell), "TestNoArgs" (no cells) and "TestRefuse" (a Load that fails
// after appending its command cell).
namespace test_commands {

struct Run {
    uint32_t pc;
    MeshInstance* item;
    uint32_t user;
    int32_t argument; // -1 for TestNoArgs
};

inline std::vector<Run>& Runs()
{
    static std::vector<Run> runs;
    return runs;
}

inline bool LoadRecord(Tokenizer& tokens, CommandList& list, Shader*, uint32_t)
{
    list.AppendInt(static_cast<int32_t>(tokens.NextFloat()));
    return true;
}

inline void DoRecord(CommandList& list, uint32_t& pc, MeshInstance* item, uint32_t user)
{
    Runs().push_back(Run{pc, item, user, list.IntArg(pc, 1)});
    pc += 2;
}

inline void DoNoArgs(CommandList&, uint32_t& pc, MeshInstance* item, uint32_t user)
{
    Runs().push_back(Run{pc, item, user, -1});
    pc += 1;
}

inline bool LoadRefuse(Tokenizer&, CommandList&, Shader*, uint32_t)
{
    return false;
}

// Fills the registry with the families first, then adds the test commands.
inline void Register()
{
    CommandRegistry::EnsureFilled();
    CommandRegistry& registry = CommandRegistry::Instance();
    registry.Add("TestRecord", &LoadRecord, &DoRecord, {ParamDesc{"n", 1, {}}});
    registry.Add("TestNoArgs", nullptr, &DoNoArgs);
    registry.Add("TestRefuse", &LoadRefuse, &DoNoArgs);
    Runs().clear();
}

} // namespace test_commands
