/*
 * Runs and prices the commands of a compiled program that work on whole canvases. A program is
 * walked by cell position: Run carries out the command at a position and returns the position of
 * the next, while Cost estimates its work without changing anything. Both read the operands at
 * fixed offsets from the header, in the layout that TextureScriptCompiler writes, so a change of
 * layout has to be made on both sides. Results end up in the canvases that the symbols own.
 */
#include "texscript/TextureScriptCommands.h"

#include "core/Directories.h"
#include "core/Log.h"
#include "core/PathNames.h"
#include "texscript/TextureScriptOp.h"

#include <algorithm>
#include <cmath>
#include <memory>

using Op = TextureScriptOp;

// Both arguments are kept by reference and must outlive this object.
TextureScriptCommands::TextureScriptCommands(TextureScriptSymbolTable& symbols,
                                             const std::vector<TextureScriptCell>& cells)
    : m_symbols(symbols), m_cells(cells)
{
}

long long TextureScriptCommands::Cost(int pc) const
{
    const auto texels = [](const TextureScriptSymbol* s) {
        return s && s->canvas ? (long long)s->canvas->Width() * s->canvas->Height() : 0LL;
    };
    switch (m_cells[pc].code) {
    case Op::CREATE_NOISE:
        // The octave count sits in the `symbol` of the fourth cell, and 0 is priced like 1. A 256
        // x 256 picture with 4 octaves costs 2 * 65536 * 4 = 524288.
        return 2 * texels(m_symbols.At(m_cells[pc + 1].symbol)) * std::max(1, m_cells[pc + 3].symbol);
    case Op::CREATE_SELFSHADOW: {
        // Every texel traces its way toward the light, at worst across the
        // picture: 256 x 256 takes a few milliseconds.
        const TextureScriptSymbol* source = m_symbols.At(m_cells[pc + 2].symbol);
        // The division is whole: a source 256 wide has the factor 1 + 8 = 9, one narrower than 32
        // has 1.
        return texels(source) * (1 + (source && source->canvas ? source->canvas->Width() : 0) / 32);
    }
    case Op::TWIRL:
        return texels(m_symbols.At(m_cells[pc + 1].symbol));
    case Op::PROCESS_FLUID:
        return texels(m_symbols.At(m_cells[pc + 1].symbol)) * 4;
    default:
        return 1;
    }
}

int TextureScriptCommands::Run(int pc) const
{
    switch (m_cells[pc].code) {
    case Op::CREATE_NOISE: {
        TextureScriptSymbol* s = m_symbols.At(m_cells[pc + 1].symbol);
        if (s->canvas)
            s->canvas->FillNoise(m_cells[pc + 2].number, m_cells[pc + 3].symbol);
        // Header, image, persistence and octaves are stepped over even when there is no canvas to
        // fill.
        return pc + 4;
    }
    case Op::CREATE_SELFSHADOW:
        RunSelfShadow(pc);
        return pc + 7;
    case Op::SAVE_IMAGE:
        RunSaveImage(pc);
        return pc + 2;
    case Op::TWIRL: {
        TextureScriptSymbol* output = m_symbols.At(m_cells[pc + 1].symbol);
        const TextureScriptSymbol* source = m_symbols.At(m_cells[pc + 2].symbol);
        if (output->canvas) {
            const TextureCanvas none; // a source without canvas: the angle still advances
            output->canvas->Twirl(source->canvas ? *source->canvas : none);
        }
        return pc + 3;
    }
    case Op::PROCESS_FLUID: {
        TextureScriptSymbol* s = m_symbols.At(m_cells[pc + 1].symbol);
        if (s->canvas)
            s->canvas->StepFluid();
        return pc + 2;
    }
    default:
        return pc + 1;
    }
}

void TextureScriptCommands::RunSelfShadow(int pc) const
{
    TextureScriptSymbol* output = m_symbols.At(m_cells[pc + 1].symbol);
    const TextureScriptSymbol* source = m_symbols.At(m_cells[pc + 2].symbol);
    float lx = m_cells[pc + 3].number, ly = m_cells[pc + 4].number, lz = m_cells[pc + 5].number;
    const float length = std::sqrt(lx * lx + ly * ly + lz * lz);
    // ReadCreateSelfShadow refuses a direction of zero length, so this does not divide by zero.
    lx /= length;
    ly /= length;
    lz /= length;
    // The result goes into a new canvas, so the output may also be the source, and a failure
    // leaves the old picture in place.
    auto canvas = std::make_unique<TextureCanvas>();
    const size_t side = source->canvas ? size_t(source->canvas->Width()) : 0;
    const size_t replaced =
        output->canvas ? size_t(output->canvas->Width()) * output->canvas->Height() * output->canvas->Channels() : 0;
    // Only the growth needs room, since the old canvas is freed on success. A side of 512 takes
    // 786432 bytes; replacing a 256 x 256 RGB picture of 196608 bytes, it asks for 589824.
    if (!m_symbols.HasRoomFor(side * side * 3 > replaced ? side * side * 3 - replaced : 0))
        Log::Printf("TextureScriptingParser::ExecuteScript : OUT OF SYMBOL MEMORY - '%s'", output->name.c_str());
    else if (source->canvas &&
             canvas->SelfShadow(*source->canvas, lx, ly, lz, source->canvas->Width(), m_cells[pc + 6].number))
        output->canvas = std::move(canvas);
    else
        Log::Printf("TextureScriptingParser::ExecuteScript : No self-shadow from '%s'", source->name.c_str());
}

void TextureScriptCommands::RunSaveImage(int pc) const
{
    const TextureScriptSymbol* s = m_symbols.At(m_cells[pc + 1].symbol);
    String folder;
    if (!s->canvas || !s->canvas->HasImage()) {
        Log::Printf("TextureScriptingParser::ExecuteScript : No image to save in '%s'", s->name.c_str());
    } else if (!GetUserDataFolder(folder)) {
        Log::Write("TextureScriptingParser::ExecuteScript : No per-user folder to save images in");
    } else {
        const String path = folder + NormalizeSeparators(s->fileName);
        CreateDirectories(path);
        s->canvas->Save(path);
    }
}
