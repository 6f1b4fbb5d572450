#pragma once
#include "render/CommandCell.h"

#include <cstdint>
#include <vector>

class MeshInstance;
class Shader;
class Tokenizer;

// A compiled list of shader commands: command cells, each followed directly
// by its argument cells, run in order by an indexed loop for one item. The
// first list ever constructed fills the command registry.
class CommandList {
public:
    CommandList();
    CommandList(const CommandList&) = delete;
    CommandList& operator=(const CommandList&) = delete;

    // Runs the list for the item. The program counter lives in this call,
    // so a command may run another list (or this one) for another item.
    void Execute(MeshInstance* item);

    // Compiles the command named by the current token; false (nothing
    // appended, nothing logged) for a name the registry lacks, or what the
    // command's Load returns. A failed Load may leave cells behind: the
    // caller discards the whole block.
    bool CompileCommand(Tokenizer& tokens, Shader* shader);
    // Compiles "{" commands "}" into this list; the token after "}" becomes
    // current. False when the current token is no "{", a command fails or
    // the text ends first.
    bool CompileBlock(Tokenizer& tokens, Shader* shader);

    // Used by Load functions to append their argument cells.
    void Append(const CommandCell& cell) { m_cells.push_back(cell); }
    void AppendInt(int32_t v) { Append(CommandCell::Int(v)); }
    void AppendUInt(uint32_t v) { Append(CommandCell::UInt(v)); }
    void AppendFloat(float v) { Append(CommandCell::Float(v)); }
    void AppendByte(int32_t v) { Append(CommandCell::Byte(v)); }

    // Argument k (counted from 1) of the command whose cell is at `pc`;
    // used by Do functions. Unchecked: Load appended them.
    const CommandCell& Arg(uint32_t pc, uint32_t k) const { return m_cells[pc + k]; }
    int32_t IntArg(uint32_t pc, uint32_t k) const { return Arg(pc, k).AsInt(); }
    uint32_t UIntArg(uint32_t pc, uint32_t k) const { return Arg(pc, k).AsUInt(); }
    float FloatArg(uint32_t pc, uint32_t k) const { return Arg(pc, k).AsFloat(); }

    const std::vector<CommandCell>& Cells() const { return m_cells; }
    std::size_t Size() const { return m_cells.size(); }
    bool Empty() const { return m_cells.empty(); }
    // The item of the run in progress (the innermost one), null outside.
    MeshInstance* CurrentItem() const { return m_item; }

private:
    std::vector<CommandCell> m_cells;
    MeshInstance* m_item = nullptr;
};
