#pragma once
#include "texscript/TextureScriptCell.h"
#include "texscript/TextureScriptInterpreter.h"
#include "texscript/TextureScriptProgram.h"
#include "texscript/TextureScriptSymbolTable.h"
#include <vector>

class Tokenizer;

// Reads a texture script into a program of cells once and runs it as often
// as asked. The symbol table is used, not owned.
class TextureScriptParser {
public:
    static constexpr int kMaxScriptDepth = TextureScriptInterpreter::kMaxScriptDepth;
    static constexpr long long kMaxStepsPerRun = TextureScriptInterpreter::kMaxStepsPerRun;
    static constexpr int kMaxLoadsPerRun = TextureScriptInterpreter::kMaxLoadsPerRun;

    explicit TextureScriptParser(TextureScriptSymbolTable* symbols, int depth = 0);
    TextureScriptParser(const TextureScriptParser&) = delete;
    TextureScriptParser& operator=(const TextureScriptParser&) = delete;

    // Appends the commands of the whole text; false (logged) when a
    // LOAD_IMAGE finds no image, a texel block is rejected or a command's
    // arguments are out of range. The rest of the text is then not read; a
    // rejected block leaves no cells.
    bool LoadScript(Tokenizer* text);
    // Runs the program; the symbol index named by the first RETURN reached,
    // or -1 (also, logged, when the run spends its steps or loads).
    int ExecuteScript();

    const std::vector<TextureScriptCell>& Program() const { return m_program.cells; }

private:
    TextureScriptProgram m_program;
    TextureScriptSymbolTable* m_symbols;
    int m_depth;
};
