/*
 * Turns the text of a texture script into a flat array of cells. Compile reads one command word at
 * a time and calls that command's reader, which takes its operands from the same tokenizer.
 * CREATE_IMAGE, LOAD_IMAGE, CREATE_FLUID and VAR take effect while compiling; the other commands
 * leave cells to run later. In a texel block each statement is first read into a temporary list,
 * matched with a code and checked against the room its operands have, and only then appended. When
 * the block ends, the labels of its jumps are replaced by cell positions.
 */
#include "texscript/TextureScriptCompiler.h"

#include "core/Log.h"
#include "core/PathNames.h"
#include "core/Tokenizer.h"

#include <algorithm>
#include <cctype>
#include <memory>

namespace {

using Op = TextureScriptOp;

constexpr int F = TextureScriptSymbol::FLOAT;
constexpr int F2 = TextureScriptSymbol::FLOAT2;
constexpr int F3 = TextureScriptSymbol::FLOAT3;
constexpr int F4 = TextureScriptSymbol::FLOAT4;
constexpr int M3 = TextureScriptSymbol::MATRIX3X3;
constexpr int M4 = TextureScriptSymbol::MATRIX4X4;

// The longest file name SAVE_IMAGE takes; a length of exactly 255 still passes.
constexpr int kMaxFileName = 255;

// One accepted list of operand types and the code it selects. Only the first `count` entries of
// the owning TypedOp are compared; the rest are zero.
struct Variant {
    Op::Code code;
    int types[4];
};
// The variants are tried in order and the first match wins, so a second entry with the same types
// would never be reached.
struct TypedOp {
    const char* word;
    int count;
    std::vector<Variant> variants;
};

// Statements whose code follows from the value types of their operands.
const std::vector<TypedOp>& TypedOps()
{
    // Built on first use and kept for later compiles. GET_HM_NORMAL is listed twice with one code
    // because its second operand is an image, which may count as three or four floats.
    static const std::vector<TypedOp> ops = {
        {"SET", 2, {{Op::SET_F_F, {F, F}}, {Op::SET_F4_F, {F4, F}}, {Op::SET_F4_F4, {F4, F4}}, {Op::SET_F3_F, {F3, F}}, {Op::SET_F3_F3, {F3, F3}},
                    {Op::SET_M3_F, {M3, F}}, {Op::SET_M3_M3, {M3, M3}}, {Op::SET_M3_M4, {M3, M4}}, {Op::SET_M4_F, {M4, F}}, {Op::SET_M4_M3, {M4, M3}},
                    {Op::SET_M4_M4, {M4, M4}}, {Op::SET_F2_F, {F2, F}}, {Op::SET_F2_F2, {F2, F2}}}},
        {"ADD", 3, {{Op::ADD_F, {F, F, F}}, {Op::ADD_F4_F, {F4, F4, F}}, {Op::ADD_F4, {F4, F4, F4}}, {Op::ADD_F3, {F3, F3, F3}},
                    {Op::ADD_F3_F, {F3, F3, F}}, {Op::ADD_F2_F, {F2, F2, F}}, {Op::ADD_F2, {F2, F2, F2}}}},
        {"SUB", 3, {{Op::SUB_F, {F, F, F}}, {Op::SUB_F4_F, {F4, F4, F}}, {Op::SUB_F4, {F4, F4, F4}}, {Op::SUB_F3, {F3, F3, F3}},
                    {Op::SUB_F3_F, {F3, F3, F}}, {Op::SUB_F2_F, {F2, F2, F}}, {Op::SUB_F2, {F2, F2, F2}}}},
        {"MUL", 3, {{Op::MUL_F, {F, F, F}}, {Op::MUL_F4_F, {F4, F4, F}}, {Op::MUL_F4, {F4, F4, F4}}, {Op::MUL_F3, {F3, F3, F3}},
                    {Op::MUL_F3_F, {F3, F3, F}}, {Op::MUL_M3, {M3, M3, M3}}, {Op::MUL_M4, {M4, M4, M4}}, {Op::MUL_F2_F, {F2, F2, F}},
                    {Op::MUL_F2, {F2, F2, F2}}}},
        {"DIV", 3, {{Op::DIV_F, {F, F, F}}, {Op::DIV_F4_F, {F4, F4, F}}, {Op::DIV_F4, {F4, F4, F4}}, {Op::DIV_F3, {F3, F3, F3}},
                    {Op::DIV_F3_F, {F3, F3, F}}, {Op::DIV_F2, {F2, F2, F2}}}},
        {"LENGTH", 2, {{Op::LENGTH_F4, {F, F4}}, {Op::LENGTH_F3, {F, F3}}, {Op::LENGTH_F2, {F, F2}}}},
        {"CROSS", 3, {{Op::CROSS_F4, {F4, F4, F4}}, {Op::CROSS_F3, {F3, F3, F3}}}},
        {"DOT", 3, {{Op::DOT_F4, {F, F4, F4}}, {Op::DOT_F3, {F, F3, F3}}, {Op::DOT_F2, {F, F2, F2}}}},
        {"INTERPOLATE", 4, {{Op::INTERPOLATE_F, {F, F, F, F}}, {Op::INTERPOLATE_F4, {F4, F4, F4, F}}, {Op::INTERPOLATE_F3, {F3, F3, F3, F}}, {Op::INTERPOLATE_F2, {F2, F2, F2, F}}}},
        {"SLERP", 4, {{Op::SLERP, {F4, F4, F4, F}}}},
        {"CLAMP", 3, {{Op::CLAMP_F, {F, F, F}}, {Op::CLAMP_F4, {F4, F, F}}, {Op::CLAMP_F3, {F3, F, F}}, {Op::CLAMP_F2, {F2, F, F}}}},
        {"QROTATE", 2, {{Op::QROTATE_M3, {F4, M3}}, {Op::QROTATE_M4, {F4, M4}}}},
        {"TOQUATERNION", 2, {{Op::TOQUATERNION_M4, {F4, M4}}, {Op::TOQUATERNION_EULER, {F4, F4}}}},
        {"ROTATION", 2, {{Op::ROTATION_M3, {M3, F3}}}},
        {"SCALE", 2, {{Op::SCALE_M3, {M3, F}}}},
        {"TRANSPOSE", 1, {{Op::TRANSPOSE_M4, {M4}}}},
        {"INVERSE", 1, {{Op::INVERSE_M4, {M4}}}},
        {"ITRANSFORM", 2, {{Op::ITRANSFORM_M4, {F3, M4}}}},
        {"ITRANSFORMROT", 2, {{Op::ITRANSFORMROT_M4, {F3, M4}}}},
        {"TRANSFORM", 2, {{Op::TRANSFORM_M4, {F3, M4}}, {Op::TRANSFORM_M3, {F3, M3}}}},
        {"TRANSFORMROT", 2, {{Op::TRANSFORMROT_M4, {F3, M4}}}},
        {"NORMALIZE", 1, {{Op::NORMALIZE_F4, {F4}}, {Op::NORMALIZE_F3, {F3}}}},
        {"GET_HM_NORMAL", 2, {{Op::GET_HM_NORMAL, {F3, F3}}, {Op::GET_HM_NORMAL, {F3, F4}}}},
        {"ABS", 2, {{Op::ABS_F, {F, F}}, {Op::ABS_F4, {F4, F4}}, {Op::ABS_F3, {F3, F3}}, {Op::ABS_F2, {F2, F2}}}},
        {"GET_IMG", 1, {{Op::GET_IMG_F3, {F3}}, {Op::GET_IMG_F4, {F4}}}},
        {"SET_IMG", 1, {{Op::SET_IMG_F3, {F3}}, {Op::SET_IMG_F4, {F4}}}},
    };
    return ops;
}

// A statement with a single code. The types of its operands are not compared with a list;
// CheckOperands still tests their room and whether an image stands where one is needed.
struct UntypedOp {
    const char* word;
    int count;
    Op::Code code;
};
// Searched after TypedOps, so a word placed in both tables would be read as a typed statement.
constexpr UntypedOp kUntypedOps[] = {
    {"SIN", 2, Op::SIN},     {"COS", 2, Op::COS},     {"ASIN", 2, Op::ASIN},         {"ACOS", 2, Op::ACOS},
    {"TAN", 2, Op::TAN},     {"ATAN", 2, Op::ATAN},    {"SIGN", 2, Op::SIGN},         {"GET_X", 1, Op::GET_X},
    {"GET_Y", 1, Op::GET_Y},   {"GET_S", 1, Op::GET_S},   {"GET_T", 1, Op::GET_T},        {"GET_ST", 1, Op::GET_ST},
    {"GET_XY", 1, Op::GET_XY},  {"STEP", 3, Op::STEP},    {"SMOTHSTEP", 4, Op::SMOOTHSTEP},    {"RAND", 3, Op::RAND},
    {"POW", 3, Op::POW},     {"NOISE", 3, Op::NOISE},   {"SAMPLE", 4, Op::SAMPLE},       {"SUPERSAMPLE", 4, Op::SUPERSAMPLE},
    {"SMOOTHSAMPLE", 4, Op::SMOOTHSAMPLE}, {"TURBULENCE", 4, Op::TURBULENCE}, {"SELECT", 1, Op::SELECT},
};

// A type that is not listed counts as one float, and FLOAT itself is handled that way.
int FloatsOf(int valueType)
{
    switch (valueType) {
    case F2: return 2;
    case F3: return 3;
    case F4: return 4;
    case M3: return 9;
    case M4: return 16;
    default: return 1;
    }
}

bool IsSampler(Op::Code code) { return code == Op::SAMPLE || code == Op::SUPERSAMPLE || code == Op::SMOOTHSAMPLE; }

// Whether operand `position` of a statement names an image's canvas rather
// than a value.
bool TakesImage(Op::Code code, int position)
{
    // Relies on the codes from GET_IMG_F3 to SET_IMG_F4 standing together in the enum: a code
    // inserted between them would be taken for one with an image operand. Positions count from 0
    // and leave out the header.
    if (code >= Op::GET_IMG_F3 && code <= Op::SET_IMG_F4)
        return position == 0;
    if (IsSampler(code) || code == Op::GET_HM_NORMAL)
        return position == 1;
    return false;
}

// Floats the first operand of a statement must hold where the statement
// writes more than its value type shows.
int FloatsWritten(Op::Code code, int valueType)
{
    // A sampler needs four floats of room even if its destination is a FLOAT3, which by its type
    // alone would pass with three.
    if (IsSampler(code))
        return 4;
    if (code == Op::GET_ST || code == Op::GET_XY)
        return 2;
    if (code == Op::GET_HM_NORMAL)
        return 3;
    return FloatsOf(valueType);
}

bool IsLiteral(const char* token)
{
    // The casts are needed because isdigit is undefined for negative char values. "7" and "-2"
    // pass; ".5", "+1" and "-.5" do not and can only be names.
    return std::isdigit(static_cast<unsigned char>(token[0])) ||
           (token[0] == '-' && std::isdigit(static_cast<unsigned char>(token[1])));
}

// The floats that follow a VAR of this type word; -1 for no type.
int VarValueCount(const String& type)
{
    if (type == "FLOAT")
        return 1;
    if (type == "FLOAT2")
        return 2;
    if (type == "FLOAT3")
        return 3;
    if (type == "FLOAT4")
        return 4;
    // These words take two numbers whatever digit they contain. The count has to agree with the
    // scripts, since a number left unread would be taken for the next command word.
    if (type == "VECTOR4F" || type == "VECTOR3F" || type == "VECTOR2F" || type == "VECTOR1F" || type == "SELECTION")
        return 2;
    if (type == "MATRIX4X4")
        return 16;
    if (type == "MATRIX3X3")
        return 9;
    return -1;
}

} // namespace

TextureScriptCompiler::TextureScriptCompiler(TextureScriptSymbolTable& symbols, TextureScriptProgram& program)
    : m_symbols(symbols), m_program(program)
{
}

// An empty token means the end of the text and a successful compile. An unknown word is logged and
// skipped by itself, so whatever follows it is again read as a command. When a reader returns
// false the compile stops at once, but the cells and symbols of the commands before it stay in the
// program and the table.
bool TextureScriptCompiler::Compile(Tokenizer* text)
{
    if (!text)
        return false;
    using Reader = bool (TextureScriptCompiler::*)();
    struct Command {
        const char* word;
        Reader read;
    };
    static constexpr Command kCommands[] = {
        {"CREATE_IMAGE", &TextureScriptCompiler::ReadCreateImage},
        {"LOAD_IMAGE", &TextureScriptCompiler::ReadLoadImage},
        {"CREATE_FLUID", &TextureScriptCompiler::ReadCreateFluid},
        {"VAR", &TextureScriptCompiler::ReadVar},
        {"LOAD_SCRIPT", &TextureScriptCompiler::ReadLoadScript},
        {"RETURN", &TextureScriptCompiler::ReadReturn},
        {"BEGIN_TEXEL", &TextureScriptCompiler::ReadBeginTexel},
        {"CREATE_NOISE", &TextureScriptCompiler::ReadCreateNoise},
        {"CREATE_SELFSHADOW", &TextureScriptCompiler::ReadCreateSelfShadow},
        {"SAVE_IMAGE", &TextureScriptCompiler::ReadSaveImage},
        {"TWIRL", &TextureScriptCompiler::ReadTwirl},
        {"PROCESS_FLUID", &TextureScriptCompiler::ReadProcessFluid},
    };
    m_text = text;
    for (;;) {
        const String word = NextWord();
        if (word.length() == 0)
            break;
        // The word is compared as written here, whereas texel blocks turn theirs to upper case
        // first.
        const Command* command = std::find_if(std::begin(kCommands), std::end(kCommands),
                                              [&](const Command& c) { return word == c.word; });
        if (command != std::end(kCommands)) {
            if (!(this->*command->read)()) {
                // The tokenizer is borrowed for this call only, so the pointer is cleared on both
                // ways out of the loop.
                m_text = nullptr;
                return false;
            }
        } else if (word != "END_TEXEL") { // outside a block: nothing to close
            Log::Printf("TextureScriptParser::LoadScript : UNKNOWN COMMAND - '%s' ", word.c_str());
        }
    }
    m_text = nullptr;
    return true;
}

String TextureScriptCompiler::NextWord() { return String(m_text->NextToken()); }

// Casting a float beyond the range of int is undefined in C++, so the conversion is left to ToInt.
int TextureScriptCompiler::NextInt() { return TextureCanvas::ToInt(float(m_text->NextFloat())); }

// Returns null when the table does not take the name and also when the name already belongs to
// something other than an image. Only the second case is logged here. The symbol may come without
// a canvas.
TextureScriptSymbol* TextureScriptCompiler::ImageSymbol(const String& name, const char* type)
{
    TextureScriptSymbol* symbol = m_symbols.At(m_symbols.InsertSymbol(name, type, nullptr));
    if (symbol && !symbol->IsImage()) {
        Log::Printf("TextureScriptParser::LoadScript : NOT AN IMAGE - '%s' ", name.c_str());
        return nullptr;
    }
    return symbol;
}

// Appends nothing when the name is unknown, so a caller that has already added a header must
// remove it or fill the gap.
bool TextureScriptCompiler::AddNamedCell(Op::Code code, const String& name)
{
    TextureScriptCell cell;
    cell.code = code;
    if (!m_symbols.Lookup(name, cell.symbol, cell.component, cell.valueType, cell.elementWidth)) {
        Log::Printf("TextureScriptParser::LoadScript : Unknown symbol '%s'", name.c_str());
        return false;
    }
    m_program.cells.push_back(cell);
    return true;
}

// All or nothing. For a TWIRL with a known output and an unknown source, the header and the output
// cell are appended first and then cut off again, so no half command is left for Run to step into.
bool TextureScriptCompiler::AddCommand(Op::Code code, std::initializer_list<String> names)
{
    const size_t before = m_program.cells.size();
    m_program.cells.push_back({code});
    for (const String& name : names)
        if (!AddNamedCell(code, name)) {
            m_program.cells.resize(before);
            return false;
        }
    return true;
}

bool TextureScriptCompiler::ReadCreateImage()
{
    const String name = NextWord();
    const int width = NextInt(), height = NextInt();
    String type = NextWord();
    type.ToUpper();
    if (type != "RGB" && type != "RGBA") {
        Log::Printf("TextureScriptParser::LoadScript : UNKNOWN IMAGE TYPE - '%s' ", type.c_str());
        return false;
    }
    if (width < 1 || height < 1 || width > TextureCanvas::kMaxSide || height > TextureCanvas::kMaxSide) {
        Log::Printf("TextureScriptParser::LoadScript : BAD IMAGE SIZE - %d x %d - '%s' ", width, height,
                    name.c_str());
        return false;
    }
    const bool alpha = type == "RGBA";
    // The symbol is touched only after type and size have been accepted, so a bad size leaves an
    // existing picture alone.
    TextureScriptSymbol* symbol = ImageSymbol(name, alpha ? "IMAGE_RGBA" : "IMAGE_RGB");
    if (!symbol)
        return false;
    symbol->canvas.reset(); // replaced: its bytes are free again
    // Counts one byte per channel: 256 x 256 in RGBA asks for 262144. When there is no room the
    // symbol stays in the table without a canvas.
    if (!m_symbols.HasRoomFor(size_t(width) * size_t(height) * (alpha ? 4 : 3))) {
        Log::Printf("TextureScriptParser::LoadScript : OUT OF SYMBOL MEMORY - '%s' ", name.c_str());
        return false;
    }
    symbol->canvas = std::make_unique<TextureCanvas>();
    symbol->canvas->Create(width, height, alpha ? 1 : 0);
    return true;
}

bool TextureScriptCompiler::ReadLoadImage()
{
    const String name = NextWord(), file = NextWord();
    // The type is provisional, because the channels are known only once the file has been loaded;
    // a picture with alpha changes it at the end.
    TextureScriptSymbol* symbol = ImageSymbol(name, "IMAGE_RGB");
    if (!symbol || !CheckDataPath(file, "TextureScriptParser::LoadScript"))
        return false;
    symbol->fileName = file;
    symbol->canvas.reset(); // replaced: its bytes are free again
    symbol->canvas = std::make_unique<TextureCanvas>();
    if (!symbol->canvas->Load(file)) {
        Log::Printf("TextureScriptParser::LoadScript : Unable to load image '%s'", file.c_str());
        return false;
    }
    // The size is not known before loading, so the limit can only be tested afterwards. Dropping
    // the canvas gives its bytes back.
    if (m_symbols.IsOverLimit()) {
        symbol->canvas.reset();
        Log::Printf("TextureScriptParser::LoadScript : OUT OF SYMBOL MEMORY - '%s' ", name.c_str());
        return false;
    }
    if (symbol->canvas->HasAlpha())
        symbol->type = TextureScriptSymbol::IMAGE_RGBA;
    return true;
}

bool TextureScriptCompiler::ReadCreateFluid()
{
    // The script gives no size; InitFluid sets the canvas up. A canvas the symbol already had is
    // freed by the assignment.
    TextureScriptSymbol* symbol = ImageSymbol(NextWord(), "IMAGE_RGB");
    if (!symbol)
        return false;
    symbol->canvas = std::make_unique<TextureCanvas>();
    symbol->canvas->InitFluid();
    return true;
}

bool TextureScriptCompiler::ReadVar()
{
    const String name = NextWord();
    String type = NextWord();
    type.ToUpper();
    const int count = VarValueCount(type);
    if (count < 0)
        return true; // the numbers that follow are read as commands
    // Sixteen floats fit the largest type, MATRIX4X4. A MATRIX3X3 reads 9 numbers and the other 7
    // stay 0.
    float values[16] = {};
    for (int i = 0; i < count; ++i)
        values[i] = float(m_text->NextFloat());
    return m_symbols.InsertSymbol(name, type, values) >= 0;
}

// The script itself is not read here: its file name is stored on the symbol and the command
// becomes two cells, header and image.
bool TextureScriptCompiler::ReadLoadScript()
{
    const String name = NextWord(), file = NextWord();
    TextureScriptSymbol* symbol = ImageSymbol(name, "IMAGE_RGB");
    if (!symbol || !CheckDataPath(file, "TextureScriptParser::LoadScript"))
        return false;
    symbol->fileName = file;
    // A command without its operand would run past the program.
    return AddCommand(Op::LOAD_SCRIPT, {name});
}

bool TextureScriptCompiler::ReadReturn()
{
    // The result is not used: with an unknown name the command is logged and left out, and
    // compiling goes on.
    AddCommand(Op::RETURN, {NextWord()});
    return true;
}

// Lays a block out as header, target image, statements and END_TEXEL. The header's `symbol` is
// filled in last, when the length is known.
bool TextureScriptCompiler::ReadBeginTexel()
{
    const String target = NextWord();
    const size_t header = m_program.cells.size();
    m_program.cells.push_back({Op::BEGIN_TEXEL});
    const bool found = AddNamedCell(Op::BEGIN_TEXEL, target);
    // A filler takes the place of an unknown target, so the block is still read behind two leading
    // cells and its own errors are logged. For the same reason ReadTexelBlock is called before
    // `found` is tested.
    if (!found)
        m_program.cells.push_back({Op::BEGIN_TEXEL});
    if (!ReadTexelBlock() || !found) {
        m_program.cells.resize(header); // a rejected block leaves nothing to run
        return false;
    }
    // With the header at cell 10, the target at 11, statements from 12 to 17 and END_TEXEL at 18,
    // the size is 19 and the header gets 18. If the text ends without END_TEXEL the size is 18 and
    // the header gets 18 too, now one past the last cell.
    const bool closed = m_program.cells.back().code == Op::END_TEXEL && m_program.cells.size() > header + 2;
    m_program.cells[header].symbol = int(m_program.cells.size()) - (closed ? 1 : 0);
    return true;
}

bool TextureScriptCompiler::ReadCreateNoise()
{
    const String name = NextWord();
    const float persistence = float(m_text->NextFloat());
    int octaves = NextInt();
    if (octaves < 0 || octaves > kMaxOctaves) {
        // Every octave is one more pass over the picture.
        const int clamped = std::clamp(octaves, 0, kMaxOctaves);
        Log::Printf("TextureScriptParser::LoadScript : OCTAVE COUNT %d CLAMPED TO %d - '%s' ", octaves, clamped,
                    name.c_str());
        octaves = clamped;
    }
    // The numbers have been read by now, so leaving out the command for an unknown image still
    // leaves the text at the next command.
    if (!AddCommand(Op::CREATE_NOISE, {name}))
        return true;
    // Persistence travels in `number` and the octaves in `symbol`, in the order in which
    // TextureScriptCommands reads them at pc + 2 and pc + 3.
    TextureScriptCell p{Op::CREATE_NOISE};
    p.number = persistence;
    TextureScriptCell o{Op::CREATE_NOISE};
    o.symbol = octaves;
    m_program.cells.push_back(p);
    m_program.cells.push_back(o);
    return true;
}

bool TextureScriptCompiler::ReadCreateSelfShadow()
{
    const String output = NextWord(), source = NextWord();
    float light[4];
    for (float& v : light)
        v = float(m_text->NextFloat());
    // The output may be a new name and is added here. The source is not: if it is unknown,
    // AddCommand leaves the command out.
    if (!ImageSymbol(output, "IMAGE_RGB"))
        return false;
    // The negated comparison also refuses NaN. RunSelfShadow divides by the length of these three
    // numbers; the fourth is not part of the direction.
    if (!(light[0] * light[0] + light[1] * light[1] + light[2] * light[2] > 0.0f)) {
        Log::Printf("TextureScriptParser::LoadScript : ZERO LIGHT DIRECTION - '%s' ", output.c_str());
        return false;
    }
    if (!AddCommand(Op::CREATE_SELFSHADOW, {output, source}))
        return true;
    // These four literal cells bring the command to seven, the step Run takes over it.
    for (float v : light) {
        TextureScriptCell cell{Op::CREATE_SELFSHADOW};
        cell.number = v;
        m_program.cells.push_back(cell);
    }
    return true;
}

bool TextureScriptCompiler::ReadSaveImage()
{
    const String name = NextWord(), file = NextWord();
    if (file.length() > size_t(kMaxFileName)) {
        Log::Printf("TextureScriptParser::LoadScript : FILE NAME TOO LONG - '%s' ", name.c_str());
        return false;
    }
    if (!CheckDataPath(file, "TextureScriptParser::LoadScript"))
        return false;
    // The image is the last cell AddCommand appended, so back() is its operand. RunSaveImage takes
    // the file name from the symbol, not from a cell.
    if (AddCommand(Op::SAVE_IMAGE, {name}))
        m_symbols.At(m_program.cells.back().symbol)->fileName = file;
    return true;
}

bool TextureScriptCompiler::ReadTwirl()
{
    const String output = NextWord(), source = NextWord();
    // Both names must already be known, as neither is added here; otherwise the command is left
    // out and compiling goes on.
    AddCommand(Op::TWIRL, {output, source});
    return true;
}

bool TextureScriptCompiler::ReadProcessFluid()
{
    AddCommand(Op::PROCESS_FLUID, {NextWord()});
    return true;
}

// ---- Texel blocks ----

bool TextureScriptCompiler::ReadTexelBlock()
{
    // The first statement's header, after the block's header and target. The label walks must
    // start on a header, so this has to be taken before anything is appended.
    const int blockStart = int(m_program.cells.size());
    std::vector<TextureScriptCell> cells;
    for (;;) {
        String word = NextWord();
        // The end of the text ends the block as well, but without an END_TEXEL cell.
        if (word.length() == 0)
            return LinkLabels(blockStart);
        word.ToUpper();
        if (word == "END_TEXEL") {
            m_program.cells.push_back({Op::END_TEXEL});
            return LinkLabels(blockStart);
        }
        cells.clear();
        // Separates a word that no table holds, which is skipped, from a known statement with bad
        // operands, which rejects the whole block.
        bool known = false;
        const bool ok = ReadStatement(word, cells, known);
        if (!known) {
            Log::Printf("TextureScriptParser::LoadPerTexelCalculation : UNKNOWN COMMAND - '%s' ", word.c_str());
            continue;
        }
        // A statement that lost an operand would misalign every cell after it.
        if (!ok || !CheckOperands(cells[0].code, cells))
            return false;
        // Keeps the symbol index of the selection for the program; one that is used in two
        // statements is listed twice.
        if (cells[0].code == Op::SELECT)
            m_program.selections.push_back(cells[1].symbol);
        m_program.cells.insert(m_program.cells.end(), cells.begin(), cells.end());
    }
}

bool TextureScriptCompiler::ReadStatement(const String& word, std::vector<TextureScriptCell>& cells, bool& known)
{
    // False can mean a word that is not typed or a typed statement with bad operands. `known`
    // tells them apart, so the other tables are tried only in the first case.
    const bool typed = ReadTypedStatement(word, cells, known);
    if (known)
        return typed;
    for (const UntypedOp& op : kUntypedOps)
        if (word == op.word) {
            known = true;
            return TokenizeVariables(op.code, op.count, cells);
        }
    if (word == "MARK" || word == "JUMP") {
        known = true;
        const Op::Code code = word == "MARK" ? Op::MARK : Op::JUMP;
        cells.push_back({code});
        return ReadLabel(code, cells);
    }
    if (word == "IF") {
        known = true;
        return ReadIf(cells);
    }
    return false;
}

bool TextureScriptCompiler::ReadTypedStatement(const String& word, std::vector<TextureScriptCell>& cells, bool& known)
{
    for (const TypedOp& op : TypedOps()) {
        if (word != op.word)
            continue;
        known = true;
        // The operands are read under NONE because the code depends on their types. SET with a
        // FLOAT3 and a FLOAT passes over SET_F_F, SET_F4_F and SET_F4_F4 and stops at SET_F3_F.
        if (!TokenizeVariables(Op::NONE, op.count, cells))
            return false;
        for (const Variant& v : op.variants)
            if (CheckSignature(v.code, cells, v.types, op.count))
                return true;
        Log::Printf("TextureScriptParser::LoadPerTexelCalculation : Wrong set of arguments for '%s' operation",
                    op.word);
        return false;
    }
    return false;
}

bool TextureScriptCompiler::ReadIf(std::vector<TextureScriptCell>& cells)
{
    // The cells follow the order of the text: header, two values, label, operator. LinkLabels
    // counts on the label being at pc + 3.
    if (!TokenizeVariables(Op::IF, 2, cells) || !ReadLabel(Op::IF, cells))
        return false;
    const String op = NextWord();
    TextureScriptCell cell{Op::IF};
    // The operator is held as a symbol, so its cell carries an index like the others. A word that
    // does not come back as an operator is refused.
    cell.symbol = m_symbols.InsertSymbol(op, "OP", nullptr);
    const TextureScriptSymbol* symbol = m_symbols.At(cell.symbol);
    if (!symbol || !symbol->IsOperator()) {
        Log::Printf("TextureScriptParser::LoadPerTexelCalculation : Unknown operator '%s'", op.c_str());
        return false;
    }
    cells.push_back(cell);
    return true;
}

// After an unknown name the loop goes on to the remaining operands, so each bad one is logged. The
// list is then too short, and false makes the callers give the statement up.
bool TextureScriptCompiler::TokenizeVariables(Op::Code code, int count, std::vector<TextureScriptCell>& cells)
{
    cells.push_back({code});
    bool complete = true;
    for (int i = 0; i < count; ++i) {
        const String token = m_text->NextToken();
        TextureScriptCell cell{code};
        bool found = token.length() > 0 &&
                     m_symbols.Lookup(token, cell.symbol, cell.component, cell.valueType, cell.elementWidth);
        // A literal becomes a FLOAT symbol named by its own text, so a second "0.5" is found by
        // the first lookup and adds nothing. The result of InsertSymbol needs no test, because the
        // lookup after it fails if nothing was added.
        if (!found && token.length() > 0 && IsLiteral(token.c_str())) {
            const float value = float(token.ToFloat());
            m_symbols.InsertSymbol(token, "FLOAT", &value);
            found = m_symbols.Lookup(token, cell.symbol, cell.component, cell.valueType, cell.elementWidth);
        }
        if (!found) {
            Log::Printf("TextureScriptParser::TokenizeVariables : Unknown symbol '%s'", token.c_str());
            complete = false;
            continue;
        }
        cells.push_back(cell);
    }
    return complete;
}

// The size includes the header, hence count + 1. A mismatch changes no cell, so the next variant
// can be tried on the same list; a match stamps its code on the header and the operands alike.
bool TextureScriptCompiler::CheckSignature(Op::Code code, std::vector<TextureScriptCell>& cells, const int* expected,
                                           int count)
{
    if (int(cells.size()) != count + 1)
        return false;
    for (int i = 0; i < count; ++i)
        if (cells[size_t(i) + 1].valueType != expected[i])
            return false;
    for (TextureScriptCell& cell : cells)
        cell.code = code;
    return true;
}

bool TextureScriptCompiler::ReadLabel(Op::Code code, std::vector<TextureScriptCell>& cells)
{
    const String label = m_text->NextToken();
    TextureScriptCell cell{code};
    // The symbol's index identifies the label: a JUMP and a MARK with the same word share it,
    // whichever is read first, so jumps can go forward as well as back. An empty token gives -1
    // and is refused below.
    cell.symbol = label.length() > 0 ? m_symbols.InsertSymbol(label, "FLOAT", nullptr) : -1;
    if (cell.symbol < 0) {
        Log::Printf("TextureScriptParser::LoadPerTexelCalculation : Bad label '%s'", label.c_str());
        return false;
    }
    cells.push_back(cell);
    return true;
}

// Has to run before LinkLabels, while the `symbol` of a label cell is still an index into the
// symbol table and not a cell position.
bool TextureScriptCompiler::CheckOperands(Op::Code code, const std::vector<TextureScriptCell>& cells) const
{
    for (size_t i = 1; i < cells.size(); ++i) {
        const TextureScriptCell& cell = cells[i];
        const TextureScriptSymbol* symbol = m_symbols.At(cell.symbol);
        if (!symbol)
            return false;
        const int position = int(i) - 1;
        if (TakesImage(code, position)) {
            if (!symbol->IsImage()) {
                Log::Printf("TextureScriptParser::LoadPerTexelCalculation : '%s' is no image", symbol->name.c_str());
                return false;
            }
            continue;
        }
        if (code == Op::SELECT && symbol->type != TextureScriptSymbol::SELECTION) {
            Log::Printf("TextureScriptParser::LoadPerTexelCalculation : '%s' is no selection", symbol->name.c_str());
            return false;
        }
        // Only the first operand is measured by what the statement writes; the others need what
        // their value type shows.
        const int needed = position == 0 ? FloatsWritten(code, cell.valueType) : FloatsOf(cell.valueType);
        // Room runs from the operand's first float to the end of its grid element or, without a
        // grid, of its value. GET_XY writes 2 floats: at component 2 of a FLOAT4 there is room for
        // 4 - 2 = 2 and it passes, at component 3 only 1 is left and it is refused.
        const int room = cell.elementWidth > 0 ? cell.elementWidth - cell.component
                                               : int(symbol->value.size()) - cell.component;
        if (needed > room) {
            Log::Printf("TextureScriptParser::LoadPerTexelCalculation : '%s' holds fewer floats than the statement uses",
                        symbol->name.c_str());
            return false;
        }
    }
    return true;
}

// Returns the position of the MARK's header, or -1. If a label is marked twice in the block, the
// first one counts.
int TextureScriptCompiler::FindMark(int blockStart, int label) const
{
    const std::vector<TextureScriptCell>& cells = m_program.cells;
    const int end = int(cells.size());
    // Steps from header to header. Operand cells carry their statement's code, so a walk cell by
    // cell would take a MARK's label for another MARK. OperandCount must therefore equal the
    // number of cells the reader appended.
    for (int q = blockStart; q < end && cells[q].code != Op::END_TEXEL; q += 1 + Op::OperandCount(cells[q].code))
        if (cells[q].code == Op::MARK && cells[q + 1].symbol == label)
            return q;
    return -1;
}

// Searches start at blockStart, so a jump cannot leave its block and different blocks can use the
// same label. It must run once per block, since a linked label no longer holds a symbol index.
bool TextureScriptCompiler::LinkLabels(int blockStart)
{
    std::vector<TextureScriptCell>& cells = m_program.cells;
    const int end = int(cells.size());
    for (int pc = blockStart; pc < end && cells[pc].code != Op::END_TEXEL; pc += 1 + Op::OperandCount(cells[pc].code)) {
        const Op::Code code = cells[pc].code;
        if (code != Op::JUMP && code != Op::IF)
            continue;
        TextureScriptCell& label = cells[pc + (code == Op::JUMP ? 1 : 3)];
        const int mark = FindMark(blockStart, label.symbol);
        if (mark < 0) {
            Log::Printf("TextureScriptParser::LoadPerTexelCalculation : No MARK for label '%s'",
                        m_symbols.At(label.symbol)->name.c_str());
            return false;
        }
        // From here on the cell holds a position in the whole program. With a MARK at cell 12 and
        // its JUMP at 20, the `symbol` of cell 21 changes from the label's index to 12, so cells
        // before the mark must not be added or removed later.
        label.symbol = mark;
    }
    return true;
}
