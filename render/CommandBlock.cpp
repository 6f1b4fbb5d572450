/*
 * Compiles a pass by handing the shared tokenizer to each of the four lists in array order, each
 * consuming its own braced group.
 */
#include "render/CommandBlock.h"

#include "core/Tokenizer.h"

#include <memory>

std::unique_ptr<CommandBlock> CommandBlock::Parse(Tokenizer& tokens, Shader* shader)
{
    if (!tokens.TokenIs("{"))
        return nullptr;
    auto block = std::make_unique<CommandBlock>();
    tokens.NextToken();
    for (CommandList& list : block->m_lists)
        if (!list.CompileBlock(tokens, shader))
            return nullptr;
    if (!tokens.TokenIs("}"))
        return nullptr;
    return block;
}
