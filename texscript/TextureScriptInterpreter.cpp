/*
 * Walks a program's cells from the front, running each command once and a texel block's statements
 * over the texels of its target. Run lends the caller's budget to RunCommands, which passes blocks
 * to RunTexelBlock and other commands to RunCommand. Work is paid for through Spend before it is
 * done, and a loaded script draws on the same budget through an interpreter of its own. The texel
 * functions return nothing, so running out travels upward in the budget's `exhausted` flag, which
 * the loops test.
 */
#include "texscript/TextureScriptInterpreter.h"

#include "core/Log.h"
#include "core/Tokenizer.h"
#include "texscript/TextureScriptBinaryOps.h"
#include "texscript/TextureScriptCommands.h"
#include "texscript/TextureScriptCompiler.h"
#include "texscript/TextureScriptTernaryOps.h"
#include "texscript/TextureScriptUnaryOps.h"

#include <algorithm>
#include <memory>

using Op = TextureScriptOp;

TextureScriptInterpreter::TextureScriptInterpreter(TextureScriptSymbolTable& symbols,
                                                   const TextureScriptProgram& program, int depth)
    : m_symbols(symbols), m_program(program), m_depth(depth)
{
}

int TextureScriptInterpreter::Run(RunBudget& budget)
{
    // The former pointer is put back afterwards, so `m_budget` does not outlive the caller's
    // budget object.
    RunBudget* const outer = m_budget;
    m_budget = &budget;
    const int result = RunCommands();
    m_budget = outer;
    return result;
}

int TextureScriptInterpreter::RunCommands()
{
    // Selections start empty at every run, so a re-run script does not grow them.
    for (int index : m_program.selections)
        if (TextureScriptSymbol* s = m_symbols.At(index))
            s->selection.clear();
    const std::vector<TextureScriptCell>& cells = m_program.cells;
    const int size = int(cells.size());
    int pc = 0;
    while (pc < size) {
        switch (cells[pc].code) {
        case Op::RETURN:
            return cells[pc + 1].symbol;
        // A block is laid out as header, target, statements, closing cell. RunTexelBlock moves
        // `start` to the closing cell: with the header at 10, the target at 11 and the close at
        // 20, the next command is read at 21.
        case Op::BEGIN_TEXEL: {
            int start = pc + 1;
            RunTexelBlock(start, m_symbols.At(cells[start].symbol));
            if (m_budget->exhausted)
                return -1;
            pc = start + 1;
            break;
        }
        default:
            pc = RunCommand(pc);
            if (pc < 0)
                return -1;
            break;
        }
    }
    return -1;
}

bool TextureScriptInterpreter::Spend(long long steps)
{
    // A cost is paid in full or not at all: with 5 steps left, a statement of 7 does not run.
    if (steps <= m_budget->steps) {
        m_budget->steps -= steps;
        return true;
    }
    // The remainder is dropped, so that no cheaper statement can carry on after a refused one.
    m_budget->steps = 0;
    if (!m_budget->exhausted)
        Log::Write("TextureScriptParser::RunTexel : Too many steps in one run; the script is stopped");
    m_budget->exhausted = true;
    return false;
}

long long TextureScriptInterpreter::StatementCost(const TextureScriptTexel& texel, const TextureScriptCell* cell) const
{
    switch (cell->code) {
    case Op::NOISE: // four octaves of Perlin noise
        return 7;
    case Op::SUPERSAMPLE:
        return 3;
    case Op::SMOOTHSAMPLE:
        return 2;
    // Clamped like the statement itself, so that the charge matches the work: 4 octaves cost 33
    // steps, 16 or more cost 129.
    case Op::TURBULENCE: // the octaves, the operand after the result
        return 1 + 8 * std::clamp(TextureCanvas::ToInt(*texel.Operand(cell[2])), 0, kMaxOctaves);
    default:
        return 1;
    }
}

int TextureScriptInterpreter::RunCommand(int pc)
{
    const std::vector<TextureScriptCell>& cells = m_program.cells;
    const TextureScriptCommands commands(m_symbols, cells);
    if (!Spend(commands.Cost(pc)))
        return -1;
    // Handled here because loading needs the depth and the budget, which TextureScriptCommands is
    // not given. The command takes two cells, its header and the symbol.
    if (cells[pc].code == Op::LOAD_SCRIPT)
        return RunLoadScript(m_symbols.At(cells[pc + 1].symbol)) < 0 ? -1 : pc + 2;
    return commands.Run(pc);
}

int TextureScriptInterpreter::RunLoadScript(TextureScriptSymbol* symbol)
{
    // A script at depth 7 may still load one; that one, at depth 8, may not. The -1 ends the
    // loading script without a result, so the scripts around it fail in turn.
    if (m_depth + 1 > kMaxScriptDepth) {
        Log::Printf("TextureScriptingParser::ExecuteScript : Scripts load each other too deeply - '%s'",
                    symbol->fileName.c_str());
        return -1;
    }
    // Counted down before the file is opened, so a missing file uses up a load too. The 64th load
    // passes and the 65th stops the whole run.
    if (--m_budget->loads < 0) {
        Log::Printf("TextureScriptingParser::ExecuteScript : Too many scripts loaded in one run - '%s'",
                    symbol->fileName.c_str());
        m_budget->exhausted = true;
        return -1;
    }
    std::unique_ptr<Tokenizer> text = Tokenizer::Open(symbol->fileName.c_str());
    if (!text) {
        Log::Printf("TextureScriptingParser::ExecuteScript : (FILE NOT FOUND - '%s' )", symbol->fileName.c_str());
        return -1;
    }
    // The loaded script's symbols share what this table may still hold.
    TextureScriptSymbolTable table(m_symbols.BytesLeft());
    int result;
    {
        // The program may go once it has run, but `table` must stay: `result` is an index into it,
        // and it holds the returned canvas.
        TextureScriptProgram program;
        // The outcome is not consulted: commands appended before an error still run.
        TextureScriptCompiler(table, program).Compile(text.get());
        // Frees the text before the run, so nested loads do not keep every enclosing script's text
        // in memory.
        text.reset();
        result = TextureScriptInterpreter(table, program, m_depth + 1).Run(*m_budget);
    }
    // Tested before the result, so a spent budget is not also logged as a missing image.
    if (m_budget->exhausted)
        return -1;
    TextureScriptSymbol* returned = table.At(result);
    if (!returned || !returned->canvas || !returned->canvas->HasImage()) {
        Log::Printf("TextureScriptingParser::ExecuteScript : Script '%s' returned no image", symbol->fileName.c_str());
        return -1;
    }
    if (!symbol->canvas)
        symbol->canvas = std::make_unique<TextureCanvas>();
    symbol->canvas->TakeImage(*returned->canvas);
    return 0;
}

// ---- Running texel blocks ----

bool TextureScriptInterpreter::BlockFitsDomain(int bodyStart, int end) const
{
    const size_t texels = size_t(m_width) * size_t(m_height);
    // Done once per block instead of at each texel. Total floats are compared, not sides: a 64 x
    // 32 block needs 6144 floats of a VECTOR3F grid, which a 32 x 64 grid has as well.
    for (int pc = bodyStart; pc < end; ++pc) {
        const TextureScriptCell& cell = m_program.cells[pc];
        if (cell.elementWidth <= 0 || cell.code == Op::MARK || cell.code == Op::JUMP)
            continue;
        const TextureScriptSymbol* symbol = m_symbols.At(cell.symbol);
        if (symbol && symbol->value.size() < texels * size_t(cell.elementWidth)) {
            Log::Printf("TextureScriptParser::RunTexelBlock : Grid '%s' is smaller than the block's domain",
                        symbol->name.c_str());
            return false;
        }
    }
    return true;
}

bool TextureScriptInterpreter::SetDomain(const TextureScriptSymbol& target)
{
    switch (target.type) {
    case TextureScriptSymbol::IMAGE_RGB:
    case TextureScriptSymbol::IMAGE_RGBA:
        if (!target.canvas || !target.canvas->HasImage())
            return false;
        m_width = target.canvas->Width();
        m_height = target.canvas->Height();
        return true;
    // These targets run the block once, at texel 0, 0.
    case TextureScriptSymbol::FLOAT:
    case TextureScriptSymbol::FLOAT4:
        m_width = m_height = 1;
        return true;
    case TextureScriptSymbol::VECTOR1F:
    case TextureScriptSymbol::VECTOR2F:
    case TextureScriptSymbol::VECTOR3F:
    case TextureScriptSymbol::VECTOR4F:
    case TextureScriptSymbol::SELECTION:
        m_width = target.width;
        m_height = target.height;
        return true;
    default:
        return false;
    }
}

void TextureScriptInterpreter::RunTexelBlock(int& start, TextureScriptSymbol* target)
{
    const int end = m_program.cells[start - 1].symbol; // the closing cell, or the program's end
    const int body = start + 1;
    // Set before the early returns, so that a skipped block still moves the caller past its
    // statements.
    start = end;
    if (!target || !SetDomain(*target))
        return;
    if (m_width <= 0 || m_height <= 0 || !BlockFitsDomain(body, end))
        return;
    if (target->type == TextureScriptSymbol::SELECTION) {
        // The count at the start: a block may append to the selection it runs over.
        const size_t count = target->selection.size();
        const int texels = m_width * m_height;
        // Indexed afresh at each step, since appending may move the vector's storage. An index is
        // row-major: at width 8, 19 means x 3, y 2. Indices outside the domain are passed over.
        for (size_t i = 0; i < count; ++i) {
            const int index = target->selection[i];
            if (index >= 0 && index < texels && !m_budget->exhausted)
                RunTexel(body, end, index % m_width, index / m_width);
        }
        return;
    }
    // Column by column, with y running fastest; symbols are not reset between texels.
    for (int x = 0; x < m_width && !m_budget->exhausted; ++x)
        for (int y = 0; y < m_height && !m_budget->exhausted; ++y)
            RunTexel(body, end, x, y);
}

void TextureScriptInterpreter::RunTexel(int start, int end, int x, int y)
{
    const TextureScriptTexel texel{m_symbols, x, y, m_width, m_height, m_width * y + x};
    m_pc = start;
    while (m_pc < end) {
        const TextureScriptCell* cell = &m_program.cells[m_pc];
        // Charged at each pass, so a backward jump that never leaves its loop still ends when the
        // steps run out.
        if (!Spend(StatementCost(texel, cell)))
            return;
        const Op::Code code = cell->code;
        if (code == Op::END_TEXEL)
            return;
        if (code == Op::JUMP) { // on with the statement after the MARK
            m_pc = cell[1].symbol + 2;
            continue;
        }
        // A statement takes one cell for its code and one per operand, hence the step of operand
        // count plus one.
        switch (Op::OperandCount(code)) {
        case 1:
            RunUnaryStatement(code, texel, cell + 1);
            m_pc += 2;
            break;
        case 2:
            RunBinaryStatement(code, texel, cell + 1);
            m_pc += 3;
            break;
        case 3:
            RunTernaryStatement(code, texel, cell + 1);
            m_pc += 4;
            break;
        case 4:
            // An IF at 12 whose MARK is at 30 goes on at 17 when it holds and at 32 when it fails,
            // past the MARK and its label.
            if (RunQuaternaryStatement(code, texel, cell + 1))
                m_pc += 5;
            else
                m_pc = cell[3].symbol + 2; // a failed IF goes on after its MARK
            break;
        default:
            ++m_pc;
            break;
        }
    }
}
