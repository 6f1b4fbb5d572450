#pragma once
#include "core/String.h"
#include "texscript/TextureScriptCell.h"
#include "texscript/TextureScriptSymbolTable.h"
#include <vector>

class Tokenizer;

// Reads a texture script into a program of cells once and runs it as often
// as asked. The symbol table is used, not owned.
class TextureScriptParser {
public:
    // Scripts that load scripts nest at most this deep.
    static constexpr int kMaxScriptDepth = 8;
    // Statements one run may execute, over every texel of every block and
    // of the scripts it loads; past it the run stops (backward jumps).
    static constexpr long long kMaxStepsPerRun = 1LL << 26;
    // Scripts one run may load in all, however they nest.
    static constexpr int kMaxLoadsPerRun = 64;
    // Octave counts of CREATE_NOISE; more are clamped.
    static constexpr int kMaxOctaves = 16;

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

    const std::vector<TextureScriptCell>& Program() const { return m_program; }

private:
    bool LoadPerTexelCalculation(Tokenizer* text);
    bool TokenizeVariables(TextureScriptOp::Code code, Tokenizer* text, int count, std::vector<TextureScriptCell>& cells);
    bool CheckSignature(TextureScriptOp::Code code, std::vector<TextureScriptCell>& cells, const int* expected, int count) const;
    bool ReadLabel(TextureScriptOp::Code code, Tokenizer* text, std::vector<TextureScriptCell>& cells);
    bool CheckOperands(TextureScriptOp::Code code, const std::vector<TextureScriptCell>& cells) const;
    bool LinkLabels(int blockStart);
    // Appends a command cell naming `name`; false, logged, when absent.
    bool AddNamedCell(TextureScriptOp::Code code, const String& name);

    void RunTexelBlock(int& start, TextureScriptSymbol* target);
    bool BlockFitsDomain(int bodyStart, int end) const;
    void RunTexel(int start, int end, int x, int y);
    float* Operand(const TextureScriptCell& cell) const;
    void ExecUnary(TextureScriptOp::Code code, int x, int y, const TextureScriptCell* cells);
    void ExecBinary(TextureScriptOp::Code code, int x, int y, const TextureScriptCell* cells);
    void ExecTernary(TextureScriptOp::Code code, int x, int y, const TextureScriptCell* cells);
    // False when an IF's comparison fails.
    bool ExecQuaternary(TextureScriptOp::Code code, int x, int y, const TextureScriptCell* cells);

    // What one run and the scripts it loads may still spend.
    struct RunBudget {
        long long steps = kMaxStepsPerRun;
        int loads = kMaxLoadsPerRun;
        bool exhausted = false;
    };
    int Execute(RunBudget& budget);
    int Run();
    int RunLoadScript(TextureScriptSymbol* symbol);

    std::vector<TextureScriptCell> m_program;
    TextureScriptSymbolTable* m_symbols;
    int m_depth;
    std::vector<int> m_selections; // selections the program fills, emptied at each run
    // Run state of texel blocks.
    int m_width = 0;
    int m_height = 0;
    int m_pc = 0;
    int m_blockStart = 0;
    int m_texelIndex = 0;
    RunBudget* m_budget = nullptr; // set while the program runs
};
