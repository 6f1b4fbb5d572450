#include "render/CommandList.h"

#include "core/Tokenizer.h"
#include "render/CommandRegistry.h"

CommandList::CommandList()
{
    CommandRegistry::EnsureFilled();
}

void CommandList::Execute(MeshInstance* item)
{
    // Runs may nest (a command drawing through another list); each keeps its
    // own counter and the outer run gets its item back afterwards.
    MeshInstance* outer = m_item;
    m_item = item;
    uint32_t pc = 0;
    while (pc < m_cells.size()) {
        const CommandCell& cell = m_cells[pc];
        if (!cell.function) {
            // Only a mis-compiled list gets here: skip the cell rather than
            // calling through nothing.
            ++pc;
            continue;
        }
        cell.function(*this, pc, item, cell.user);
    }
    m_item = outer;
}

bool CommandList::CompileCommand(Tokenizer& tokens, Shader* shader)
{
    const CommandDesc* desc = CommandRegistry::Instance().Find(tokens.Token());
    if (!desc)
        return false;
    Append(CommandCell::Command(desc->run, desc->user));
    if (!desc->load)
        return true;
    return desc->load(tokens, *this, shader, desc->user);
}

bool CommandList::CompileBlock(Tokenizer& tokens, Shader* shader)
{
    if (!tokens.TokenIs("{"))
        return false;
    for (;;) {
        tokens.NextToken();
        if (tokens.TokenIs("}")) {
            tokens.NextToken();
            return true;
        }
        if (!CompileCommand(tokens, shader))
            return false;
    }
}
