/*
 * Passes one kept program from a compiler to an interpreter, each built for a single call.
 */
#include "texscript/TextureScriptParser.h"

#include "texscript/TextureScriptCompiler.h"

TextureScriptParser::TextureScriptParser(TextureScriptSymbolTable* symbols, int depth)
    : m_symbols(symbols), m_depth(depth)
{
}

bool TextureScriptParser::LoadScript(Tokenizer* text)
{
    if (!text || !m_symbols)
        return false;
    return TextureScriptCompiler(*m_symbols, m_program).Compile(text);
}

int TextureScriptParser::ExecuteScript()
{
    if (!m_symbols)
        return -1;
    // Made anew at each call, so the steps and loads of one run do not count against the next.
    TextureScriptInterpreter::RunBudget budget;
    return TextureScriptInterpreter(*m_symbols, m_program, m_depth).Run(budget);
}
