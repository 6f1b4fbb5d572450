#pragma once
#include "texscript/TextureScriptProgram.h"
#include "texscript/TextureScriptQuaternaryOps.h"
#include "texscript/TextureScriptSymbolTable.h"
#include "texscript/TextureScriptTexel.h"

// Runs a compiled texture-script program on its symbol table; neither is
// owned. Texel blocks run their statements once per texel of their target;
// the statements and the commands over whole pictures live in units of
// their own, one per family.
class TextureScriptInterpreter {
public:
    // Scripts that load scripts nest at most this deep.
    static constexpr int kMaxScriptDepth = 8;
    // Statements one run may execute, over every texel of every block and
    // of the scripts it loads; past it the run stops (backward jumps). A
    // step is about the work of the costliest plain statement (a sine, a
    // matrix product: some 40 ns in an optimised build); a statement that
    // does the work of several (noise octaves, samples) counts as that many,
    // and a command over a whole picture as its texels times its work per
    // texel. Scripts are run while levels load: a run that spends the bound
    // takes about a fifth of a second, twice what the largest shipped script
    // spends.
    static constexpr long long kMaxStepsPerRun = 1LL << 22;
    // Scripts one run may load in all, however they nest.
    static constexpr int kMaxLoadsPerRun = 64;
    // Octave counts of TURBULENCE; more are clamped.
    static constexpr int kMaxOctaves = kMaxTurbulenceOctaves;

    // What one run and the scripts it loads may still spend.
    struct RunBudget {
        long long steps = kMaxStepsPerRun;
        int loads = kMaxLoadsPerRun;
        bool exhausted = false;
    };

    TextureScriptInterpreter(TextureScriptSymbolTable& symbols, const TextureScriptProgram& program, int depth);
    TextureScriptInterpreter(const TextureScriptInterpreter&) = delete;
    TextureScriptInterpreter& operator=(const TextureScriptInterpreter&) = delete;

    // Runs the program; the symbol index named by the first RETURN reached,
    // or -1 (also, logged, when the run spends its steps or loads).
    int Run(RunBudget& budget);

private:
    int RunCommands();
    // The command at `pc` but RETURN and BEGIN_TEXEL; the cell after it,
    // or -1 to stop the run.
    int RunCommand(int pc);
    int RunLoadScript(TextureScriptSymbol* symbol);

    void RunTexelBlock(int& start, TextureScriptSymbol* target);
    // Takes the size of the block's domain from its target; false when the
    // target has none.
    bool SetDomain(const TextureScriptSymbol& target);
    bool BlockFitsDomain(int bodyStart, int end) const;
    void RunTexel(int start, int end, int x, int y);
    // The steps the texel statement at `cell` counts as.
    long long StatementCost(const TextureScriptTexel& texel, const TextureScriptCell* cell) const;
    // Takes `steps` from the run's budget; false, logged once, and the run
    // stopped when they are not there.
    bool Spend(long long steps);

    TextureScriptSymbolTable& m_symbols;
    const TextureScriptProgram& m_program;
    int m_depth;
    RunBudget* m_budget = nullptr; // set while the program runs
    // Run state of texel blocks.
    int m_width = 0;
    int m_height = 0;
    int m_pc = 0;
};
