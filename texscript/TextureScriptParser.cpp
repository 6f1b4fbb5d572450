#include "texscript/TextureScriptParser.h"

#include "core/Directories.h"
#include "core/Log.h"
#include "core/PathNames.h"
#include "core/Matrix3.h"
#include "core/Matrix4.h"
#include "core/Noise.h"
#include "core/Quaternion.h"
#include "core/Random.h"
#include "core/Tokenizer.h"
#include "core/Vector3.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <memory>

namespace {

using Op = TextureScriptOp;

constexpr int F = TextureScriptSymbol::FLOAT;
constexpr int F2 = TextureScriptSymbol::FLOAT2;
constexpr int F3 = TextureScriptSymbol::FLOAT3;
constexpr int F4 = TextureScriptSymbol::FLOAT4;
constexpr int M3 = TextureScriptSymbol::MATRIX3X3;
constexpr int M4 = TextureScriptSymbol::MATRIX4X4;

constexpr int kMaxFileName = 255;

struct Variant {
    Op::Code code;
    int types[4];
};
struct TypedOp {
    const char* word;
    int count;
    std::vector<Variant> variants;
};

const std::vector<TypedOp>& TypedOps()
{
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

struct UntypedOp {
    const char* word;
    int count;
    Op::Code code;
};
constexpr UntypedOp kUntypedOps[] = {
    {"SIN", 2, Op::SIN},     {"COS", 2, Op::COS},     {"ASIN", 2, Op::ASIN},         {"ACOS", 2, Op::ACOS},
    {"TAN", 2, Op::TAN},     {"ATAN", 2, Op::ATAN},    {"SIGN", 2, Op::SIGN},         {"GET_X", 1, Op::GET_X},
    {"GET_Y", 1, Op::GET_Y},   {"GET_S", 1, Op::GET_S},   {"GET_T", 1, Op::GET_T},        {"GET_ST", 1, Op::GET_ST},
    {"GET_XY", 1, Op::GET_XY},  {"STEP", 3, Op::STEP},    {"SMOTHSTEP", 4, Op::SMOOTHSTEP},    {"RAND", 3, Op::RAND},
    {"POW", 3, Op::POW},     {"NOISE", 3, Op::NOISE},   {"SAMPLE", 4, Op::SAMPLE},       {"SUPERSAMPLE", 4, Op::SUPERSAMPLE},
    {"SMOOTHSAMPLE", 4, Op::SMOOTHSAMPLE}, {"TURBULENCE", 4, Op::TURBULENCE}, {"SELECT", 1, Op::SELECT},
};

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
    if (code >= Op::GET_IMG_F3 && code <= Op::SET_IMG_F4)
        return position == 0;
    if (IsSampler(code) || code == Op::GET_HM_NORMAL)
        return position == 1;
    return false;
}

bool IsLiteral(const char* token)
{
    return std::isdigit(static_cast<unsigned char>(token[0])) ||
           (token[0] == '-' && std::isdigit(static_cast<unsigned char>(token[1])));
}

int Wrap(int v, int n)
{
    const int r = v % n;
    return r < 0 ? r + n : r;
}

void Load4(Matrix4& m, const float* v) { std::memcpy(m.m, v, sizeof m.m); }
void Load3(Matrix3& m, const float* v) { std::memcpy(m.m, v, sizeof m.m); }

} // namespace

TextureScriptParser::TextureScriptParser(TextureScriptSymbolTable* symbols, int depth)
    : m_symbols(symbols), m_depth(depth)
{
}

bool TextureScriptParser::AddNamedCell(Op::Code code, const String& name)
{
    TextureScriptCell cell;
    cell.code = code;
    if (!m_symbols->Lookup(name, cell.symbol, cell.component, cell.valueType, cell.elementWidth)) {
        Log::Printf("TextureScriptParser::LoadScript : Unknown symbol '%s'", name.c_str());
        return false;
    }
    m_program.push_back(cell);
    return true;
}

bool TextureScriptParser::LoadScript(Tokenizer* text)
{
    if (!text || !m_symbols)
        return false;
    auto next = [&]() { return String(text->NextToken()); };
    auto nextInt = [&]() { return TextureCanvas::ToInt(float(text->NextFloat())); };
    auto image = [&](const String& name, const char* type) -> TextureScriptSymbol* {
        TextureScriptSymbol* symbol = m_symbols->At(m_symbols->InsertSymbol(name, type, nullptr));
        if (symbol && !symbol->IsImage()) {
            Log::Printf("TextureScriptParser::LoadScript : NOT AN IMAGE - '%s' ", name.c_str());
            return nullptr;
        }
        return symbol;
    };
    for (;;) {
        const String word = next();
        if (word.length() == 0)
            return true;
        if (word == "CREATE_IMAGE") {
            const String name = next();
            const int width = nextInt(), height = nextInt();
            String type = next();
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
            TextureScriptSymbol* symbol = image(name, type == "RGBA" ? "IMAGE_RGBA" : "IMAGE_RGB");
            if (!symbol)
                return false;
            symbol->canvas.reset(); // replaced: its bytes are free again
            if (!m_symbols->HasRoomFor(size_t(width) * size_t(height) * (type == "RGBA" ? 4 : 3))) {
                Log::Printf("TextureScriptParser::LoadScript : OUT OF SYMBOL MEMORY - '%s' ", name.c_str());
                return false;
            }
            symbol->canvas = std::make_unique<TextureCanvas>();
            symbol->canvas->Create(width, height, type == "RGBA" ? 1 : 0);
        } else if (word == "LOAD_IMAGE") {
            const String name = next(), file = next();
            TextureScriptSymbol* symbol = image(name, "IMAGE_RGB");
            if (!symbol || !CheckDataPath(file, "TextureScriptParser::LoadScript"))
                return false;
            symbol->fileName = file;
            symbol->canvas.reset(); // replaced: its bytes are free again
            symbol->canvas = std::make_unique<TextureCanvas>();
            if (!symbol->canvas->Load(file)) {
                Log::Printf("TextureScriptParser::LoadScript : Unable to load image '%s'", file.c_str());
                return false;
            }
            if (m_symbols->IsOverLimit()) {
                symbol->canvas.reset();
                Log::Printf("TextureScriptParser::LoadScript : OUT OF SYMBOL MEMORY - '%s' ", name.c_str());
                return false;
            }
            if (symbol->canvas->HasAlpha())
                symbol->type = TextureScriptSymbol::IMAGE_RGBA;
        } else if (word == "CREATE_FLUID") {
            TextureScriptSymbol* symbol = image(next(), "IMAGE_RGB");
            if (!symbol)
                return false;
            symbol->canvas = std::make_unique<TextureCanvas>();
            symbol->canvas->InitFluid();
        } else if (word == "VAR") {
            const String name = next();
            String type = next();
            type.ToUpper();
            int count = -1;
            if (type == "FLOAT")
                count = 1;
            else if (type == "FLOAT2")
                count = 2;
            else if (type == "FLOAT3")
                count = 3;
            else if (type == "FLOAT4")
                count = 4;
            else if (type == "VECTOR4F" || type == "VECTOR3F" || type == "VECTOR2F" || type == "VECTOR1F" ||
                     type == "SELECTION")
                count = 2;
            else if (type == "MATRIX4X4")
                count = 16;
            else if (type == "MATRIX3X3")
                count = 9;
            if (count < 0)
                continue; // the numbers that follow are read as commands
            float values[16] = {};
            for (int i = 0; i < count; ++i)
                values[i] = float(text->NextFloat());
            if (m_symbols->InsertSymbol(name, type, values) < 0)
                return false;
        } else if (word == "LOAD_SCRIPT") {
            const String name = next(), file = next();
            TextureScriptSymbol* symbol = image(name, "IMAGE_RGB");
            if (!symbol || !CheckDataPath(file, "TextureScriptParser::LoadScript"))
                return false;
            symbol->fileName = file;
            m_program.push_back({Op::LOAD_SCRIPT});
            if (!AddNamedCell(Op::LOAD_SCRIPT, name)) { // a command without its operand would run past the program
                m_program.pop_back();
                return false;
            }
        } else if (word == "RETURN") {
            const String name = next();
            const size_t before = m_program.size();
            m_program.push_back({Op::RETURN});
            if (!AddNamedCell(Op::RETURN, name))
                m_program.resize(before);
        } else if (word == "BEGIN_TEXEL") {
            const String target = next();
            const size_t header = m_program.size();
            m_program.push_back({Op::BEGIN_TEXEL});
            const bool found = AddNamedCell(Op::BEGIN_TEXEL, target);
            if (!found)
                m_program.push_back({Op::BEGIN_TEXEL});
            if (!LoadPerTexelCalculation(text) || !found) {
                m_program.resize(header); // a rejected block leaves nothing to run
                return false;
            }
            const bool closed = m_program.back().code == Op::END_TEXEL && m_program.size() > header + 2;
            m_program[header].symbol = int(m_program.size()) - (closed ? 1 : 0);
        } else if (word == "CREATE_NOISE") {
            const String name = next();
            const float persistence = float(text->NextFloat());
            int octaves = nextInt();
            if (octaves < 0 || octaves > kMaxOctaves) {
                // Every octave is one more pass over the picture.
                const int clamped = std::clamp(octaves, 0, kMaxOctaves);
                Log::Printf("TextureScriptParser::LoadScript : OCTAVE COUNT %d CLAMPED TO %d - '%s' ", octaves,
                            clamped, name.c_str());
                octaves = clamped;
            }
            const size_t before = m_program.size();
            m_program.push_back({Op::CREATE_NOISE});
            if (!AddNamedCell(Op::CREATE_NOISE, name)) {
                m_program.resize(before);
                continue;
            }
            TextureScriptCell p{Op::CREATE_NOISE};
            p.number = persistence;
            TextureScriptCell o{Op::CREATE_NOISE};
            o.symbol = octaves;
            m_program.push_back(p);
            m_program.push_back(o);
        } else if (word == "CREATE_SELFSHADOW") {
            const String output = next(), source = next();
            float light[4];
            for (float& v : light)
                v = float(text->NextFloat());
            if (!image(output, "IMAGE_RGB"))
                return false;
            if (!(light[0] * light[0] + light[1] * light[1] + light[2] * light[2] > 0.0f)) {
                Log::Printf("TextureScriptParser::LoadScript : ZERO LIGHT DIRECTION - '%s' ", output.c_str());
                return false;
            }
            const size_t before = m_program.size();
            m_program.push_back({Op::CREATE_SELFSHADOW});
            if (!AddNamedCell(Op::CREATE_SELFSHADOW, output) || !AddNamedCell(Op::CREATE_SELFSHADOW, source)) {
                m_program.resize(before);
                continue;
            }
            for (float v : light) {
                TextureScriptCell cell{Op::CREATE_SELFSHADOW};
                cell.number = v;
                m_program.push_back(cell);
            }
        } else if (word == "SAVE_IMAGE") {
            const String name = next(), file = next();
            if (file.length() > size_t(kMaxFileName)) {
                Log::Printf("TextureScriptParser::LoadScript : FILE NAME TOO LONG - '%s' ", name.c_str());
                return false;
            }
            if (!CheckDataPath(file, "TextureScriptParser::LoadScript"))
                return false;
            const size_t before = m_program.size();
            m_program.push_back({Op::SAVE_IMAGE});
            if (!AddNamedCell(Op::SAVE_IMAGE, name)) {
                m_program.resize(before);
                continue;
            }
            m_symbols->At(m_program.back().symbol)->fileName = file;
        } else if (word == "TWIRL") {
            const String output = next(), source = next();
            const size_t before = m_program.size();
            m_program.push_back({Op::TWIRL});
            if (!AddNamedCell(Op::TWIRL, output) || !AddNamedCell(Op::TWIRL, source))
                m_program.resize(before);
        } else if (word == "PROCESS_FLUID") {
            const String name = next();
            const size_t before = m_program.size();
            m_program.push_back({Op::PROCESS_FLUID});
            if (!AddNamedCell(Op::PROCESS_FLUID, name))
                m_program.resize(before);
        } else if (word == "END_TEXEL") {
            // outside a block: nothing to close
        } else {
            Log::Printf("TextureScriptParser::LoadScript : UNKNOWN COMMAND - '%s' ", word.c_str());
        }
    }
}

bool TextureScriptParser::TokenizeVariables(Op::Code code, Tokenizer* text, int count, std::vector<TextureScriptCell>& cells)
{
    cells.push_back({code});
    bool complete = true;
    for (int i = 0; i < count; ++i) {
        const String token = text->NextToken();
        TextureScriptCell cell{code};
        bool found = token.length() > 0 &&
                     m_symbols->Lookup(token, cell.symbol, cell.component, cell.valueType, cell.elementWidth);
        if (!found && token.length() > 0 && IsLiteral(token.c_str())) {
            const float value = float(token.ToFloat());
            m_symbols->InsertSymbol(token, "FLOAT", &value);
            found = m_symbols->Lookup(token, cell.symbol, cell.component, cell.valueType, cell.elementWidth);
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

bool TextureScriptParser::CheckSignature(Op::Code code, std::vector<TextureScriptCell>& cells, const int* expected,
                                         int count) const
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

bool TextureScriptParser::ReadLabel(Op::Code code, Tokenizer* text, std::vector<TextureScriptCell>& cells)
{
    const String label = text->NextToken();
    TextureScriptCell cell{code};
    cell.symbol = label.length() > 0 ? m_symbols->InsertSymbol(label, "FLOAT", nullptr) : -1;
    if (cell.symbol < 0) {
        Log::Printf("TextureScriptParser::LoadPerTexelCalculation : Bad label '%s'", label.c_str());
        return false;
    }
    cells.push_back(cell);
    return true;
}

bool TextureScriptParser::CheckOperands(Op::Code code, const std::vector<TextureScriptCell>& cells) const
{
    for (size_t i = 1; i < cells.size(); ++i) {
        const TextureScriptCell& cell = cells[i];
        const TextureScriptSymbol* symbol = m_symbols->At(cell.symbol);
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
        int needed = FloatsOf(cell.valueType);
        if (position == 0 && IsSampler(code))
            needed = 4;
        else if (position == 0 && (code == Op::GET_ST || code == Op::GET_XY))
            needed = 2;
        else if (position == 0 && code == Op::GET_HM_NORMAL)
            needed = 3;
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

bool TextureScriptParser::LinkLabels(int blockStart)
{
    const int end = int(m_program.size());
    for (int pc = blockStart; pc < end && m_program[pc].code != Op::END_TEXEL; pc += 1 + Op::OperandCount(m_program[pc].code)) {
        const Op::Code code = m_program[pc].code;
        if (code != Op::JUMP && code != Op::IF)
            continue;
        TextureScriptCell& label = m_program[pc + (code == Op::JUMP ? 1 : 3)];
        int mark = -1;
        for (int q = blockStart; q < end && m_program[q].code != Op::END_TEXEL; q += 1 + Op::OperandCount(m_program[q].code))
            if (m_program[q].code == Op::MARK && m_program[q + 1].symbol == label.symbol) {
                mark = q;
                break;
            }
        if (mark < 0) {
            Log::Printf("TextureScriptParser::LoadPerTexelCalculation : No MARK for label '%s'",
                        m_symbols->At(label.symbol)->name.c_str());
            return false;
        }
        label.symbol = mark;
    }
    return true;
}

bool TextureScriptParser::LoadPerTexelCalculation(Tokenizer* text)
{
    const int blockStart = int(m_program.size());
    std::vector<TextureScriptCell> cells;
    for (;;) {
        String word = text->NextToken();
        if (word.length() == 0)
            return LinkLabels(blockStart);
        word.ToUpper();
        if (word == "END_TEXEL") {
            m_program.push_back({Op::END_TEXEL});
            return LinkLabels(blockStart);
        }
        cells.clear();
        bool known = false, ok = true;
        for (const TypedOp& op : TypedOps()) {
            if (word != op.word)
                continue;
            known = true;
            ok = TokenizeVariables(Op::NONE, text, op.count, cells);
            bool matched = false;
            for (const Variant& v : op.variants)
                if (ok && CheckSignature(v.code, cells, v.types, op.count)) {
                    matched = true;
                    break;
                }
            if (ok && !matched) {
                Log::Printf("TextureScriptParser::LoadPerTexelCalculation : Wrong set of arguments for '%s' operation",
                            op.word);
                return false;
            }
            break;
        }
        if (!known)
            for (const UntypedOp& op : kUntypedOps)
                if (word == op.word) {
                    known = true;
                    ok = TokenizeVariables(op.code, text, op.count, cells);
                    break;
                }
        if (!known && (word == "MARK" || word == "JUMP")) {
            known = true;
            const Op::Code code = word == "MARK" ? Op::MARK : Op::JUMP;
            cells.push_back({code});
            ok = ReadLabel(code, text, cells);
        }
        if (!known && word == "IF") {
            known = true;
            ok = TokenizeVariables(Op::IF, text, 2, cells) && ReadLabel(Op::IF, text, cells);
            if (ok) {
                const String op = text->NextToken();
                TextureScriptCell cell{Op::IF};
                cell.symbol = m_symbols->InsertSymbol(op, "OP", nullptr);
                const TextureScriptSymbol* symbol = m_symbols->At(cell.symbol);
                if (!symbol || !symbol->IsOperator()) {
                    Log::Printf("TextureScriptParser::LoadPerTexelCalculation : Unknown operator '%s'", op.c_str());
                    return false;
                }
                cells.push_back(cell);
            }
        }
        if (!known) {
            Log::Printf("TextureScriptParser::LoadPerTexelCalculation : UNKNOWN COMMAND - '%s' ", word.c_str());
            continue;
        }
        // A statement that lost an operand would misalign every cell after it.
        if (!ok || !CheckOperands(cells[0].code, cells))
            return false;
        if (cells[0].code == Op::SELECT)
            m_selections.push_back(cells[1].symbol);
        m_program.insert(m_program.end(), cells.begin(), cells.end());
    }
}

int TextureScriptParser::ExecuteScript()
{
    RunBudget budget;
    return Execute(budget);
}

int TextureScriptParser::Execute(RunBudget& budget)
{
    RunBudget* const outer = m_budget;
    m_budget = &budget;
    const int result = Run();
    m_budget = outer;
    return result;
}

int TextureScriptParser::Run()
{
    // Selections start empty at every run, so a re-run script does not grow them.
    for (int index : m_selections)
        if (TextureScriptSymbol* s = m_symbols->At(index))
            s->selection.clear();
    const int size = int(m_program.size());
    int pc = 0;
    while (pc < size) {
        const TextureScriptCell& cell = m_program[pc];
        switch (cell.code) {
        case Op::LOAD_SCRIPT:
            if (RunLoadScript(m_symbols->At(m_program[pc + 1].symbol)) < 0)
                return -1;
            pc += 2;
            break;
        case Op::RETURN:
            return m_program[pc + 1].symbol;
        case Op::BEGIN_TEXEL: {
            int start = pc + 1;
            RunTexelBlock(start, m_symbols->At(m_program[start].symbol));
            if (m_budget->exhausted)
                return -1;
            pc = start + 1;
            break;
        }
        case Op::CREATE_NOISE: {
            TextureScriptSymbol* s = m_symbols->At(m_program[pc + 1].symbol);
            if (s->canvas)
                s->canvas->FillNoise(m_program[pc + 2].number, m_program[pc + 3].symbol);
            pc += 4;
            break;
        }
        case Op::CREATE_SELFSHADOW: {
            TextureScriptSymbol* output = m_symbols->At(m_program[pc + 1].symbol);
            const TextureScriptSymbol* source = m_symbols->At(m_program[pc + 2].symbol);
            float lx = m_program[pc + 3].number, ly = m_program[pc + 4].number, lz = m_program[pc + 5].number;
            const float length = std::sqrt(lx * lx + ly * ly + lz * lz);
            lx /= length;
            ly /= length;
            lz /= length;
            auto canvas = std::make_unique<TextureCanvas>();
            const size_t side = source->canvas ? size_t(source->canvas->Width()) : 0;
            const size_t replaced = output->canvas ? size_t(output->canvas->Width()) * output->canvas->Height() *
                                                         output->canvas->Channels()
                                                   : 0;
            if (!m_symbols->HasRoomFor(side * side * 3 > replaced ? side * side * 3 - replaced : 0))
                Log::Printf("TextureScriptingParser::ExecuteScript : OUT OF SYMBOL MEMORY - '%s'",
                            output->name.c_str());
            else if (source->canvas &&
                canvas->SelfShadow(*source->canvas, lx, ly, lz, source->canvas->Width(), m_program[pc + 6].number))
                output->canvas = std::move(canvas);
            else
                Log::Printf("TextureScriptingParser::ExecuteScript : No self-shadow from '%s'", source->name.c_str());
            pc += 7;
            break;
        }
        case Op::SAVE_IMAGE: {
            const TextureScriptSymbol* s = m_symbols->At(m_program[pc + 1].symbol);
            String folder;
            if (!s->canvas || !s->canvas->HasImage())
                Log::Printf("TextureScriptingParser::ExecuteScript : No image to save in '%s'", s->name.c_str());
            else if (!GetUserDataFolder(folder))
                Log::Write("TextureScriptingParser::ExecuteScript : No per-user folder to save images in");
            else {
                const String path = folder + NormalizeSeparators(s->fileName);
                CreateDirectories(path);
                s->canvas->Save(path);
            }
            pc += 2;
            break;
        }
        case Op::TWIRL: {
            TextureScriptSymbol* output = m_symbols->At(m_program[pc + 1].symbol);
            const TextureScriptSymbol* source = m_symbols->At(m_program[pc + 2].symbol);
            if (output->canvas) {
                const TextureCanvas none; // a source without canvas: the angle still advances
                output->canvas->Twirl(source->canvas ? *source->canvas : none);
            }
            pc += 3;
            break;
        }
        case Op::PROCESS_FLUID: {
            TextureScriptSymbol* s = m_symbols->At(m_program[pc + 1].symbol);
            if (s->canvas)
                s->canvas->StepFluid();
            pc += 2;
            break;
        }
        default:
            ++pc;
            break;
        }
    }
    return -1;
}

int TextureScriptParser::RunLoadScript(TextureScriptSymbol* symbol)
{
    if (m_depth + 1 > kMaxScriptDepth) {
        Log::Printf("TextureScriptingParser::ExecuteScript : Scripts load each other too deeply - '%s'",
                    symbol->fileName.c_str());
        return -1;
    }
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
    TextureScriptSymbolTable table(m_symbols->BytesLeft());
    int result;
    {
        TextureScriptParser loaded(&table, m_depth + 1);
        loaded.LoadScript(text.get());
        text.reset();
        result = loaded.Execute(*m_budget);
    }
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

bool TextureScriptParser::BlockFitsDomain(int bodyStart, int end) const
{
    const size_t texels = size_t(m_width) * size_t(m_height);
    for (int pc = bodyStart; pc < end; ++pc) {
        const TextureScriptCell& cell = m_program[pc];
        if (cell.elementWidth <= 0 || cell.code == Op::MARK || cell.code == Op::JUMP)
            continue;
        const TextureScriptSymbol* symbol = m_symbols->At(cell.symbol);
        if (symbol && symbol->value.size() < texels * size_t(cell.elementWidth)) {
            Log::Printf("TextureScriptParser::RunTexelBlock : Grid '%s' is smaller than the block's domain",
                        symbol->name.c_str());
            return false;
        }
    }
    return true;
}

void TextureScriptParser::RunTexelBlock(int& start, TextureScriptSymbol* target)
{
    m_blockStart = start;
    const int end = m_program[start - 1].symbol; // the closing cell, or the program's end
    const int body = start + 1;
    start = end;
    if (!target)
        return;
    switch (target->type) {
    case TextureScriptSymbol::IMAGE_RGB:
    case TextureScriptSymbol::IMAGE_RGBA:
        if (!target->canvas || !target->canvas->HasImage())
            return;
        m_width = target->canvas->Width();
        m_height = target->canvas->Height();
        break;
    case TextureScriptSymbol::FLOAT:
    case TextureScriptSymbol::FLOAT4:
        m_width = m_height = 1;
        break;
    case TextureScriptSymbol::VECTOR1F:
    case TextureScriptSymbol::VECTOR2F:
    case TextureScriptSymbol::VECTOR3F:
    case TextureScriptSymbol::VECTOR4F:
    case TextureScriptSymbol::SELECTION:
        m_width = target->width;
        m_height = target->height;
        break;
    default:
        return;
    }
    if (m_width <= 0 || m_height <= 0 || !BlockFitsDomain(body, end))
        return;
    if (target->type == TextureScriptSymbol::SELECTION) {
        // The count at the start: a block may append to the selection it runs over.
        const size_t count = target->selection.size();
        const int texels = m_width * m_height;
        for (size_t i = 0; i < count; ++i) {
            const int index = target->selection[i];
            if (index >= 0 && index < texels && !m_budget->exhausted)
                RunTexel(body, end, index % m_width, index / m_width);
        }
        return;
    }
    for (int x = 0; x < m_width && !m_budget->exhausted; ++x)
        for (int y = 0; y < m_height && !m_budget->exhausted; ++y)
            RunTexel(body, end, x, y);
}

float* TextureScriptParser::Operand(const TextureScriptCell& cell) const
{
    return m_symbols->At(cell.symbol)->value.data() + size_t(m_texelIndex) * size_t(cell.elementWidth) +
           size_t(cell.component);
}

void TextureScriptParser::RunTexel(int start, int end, int x, int y)
{
    m_texelIndex = m_width * y + x;
    m_pc = start;
    while (m_pc < end) {
        if (--m_budget->steps < 0) {
            Log::Write("TextureScriptParser::RunTexel : Too many steps in one run; the script is stopped");
            m_budget->exhausted = true;
            return;
        }
        const TextureScriptCell* cell = &m_program[m_pc];
        const Op::Code code = cell->code;
        if (code == Op::END_TEXEL)
            return;
        if (code == Op::JUMP) { // JUMP: on with the statement after the MARK
            m_pc = cell[1].symbol + 2;
            continue;
        }
        switch (Op::OperandCount(code)) {
        case 1:
            ExecUnary(code, x, y, cell + 1);
            m_pc += 2;
            break;
        case 2:
            ExecBinary(code, x, y, cell + 1);
            m_pc += 3;
            break;
        case 3:
            ExecTernary(code, x, y, cell + 1);
            m_pc += 4;
            break;
        case 4:
            if (ExecQuaternary(code, x, y, cell + 1))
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

void TextureScriptParser::ExecUnary(Op::Code code, int x, int y, const TextureScriptCell* cells)
{
    TextureScriptSymbol* symbol = m_symbols->At(cells[0].symbol);
    float* d = Operand(cells[0]);
    switch (code) {
    case Op::GET_X: d[0] = float(x); break;
    case Op::GET_Y: d[0] = float(y); break;
    case Op::GET_S: d[0] = float(x) / float(m_width); break;
    case Op::GET_T: d[0] = float(y) / float(m_height); break;
    case Op::GET_ST:
        d[0] = float(x) / float(m_width);
        d[1] = float(y) / float(m_height);
        break;
    case Op::GET_XY:
        d[0] = float(x);
        d[1] = float(y);
        break;
    case Op::GET_IMG_F3:
    case Op::GET_IMG_F4:
    case Op::SET_IMG_F3:
    case Op::SET_IMG_F4: {
        TextureCanvas* canvas = symbol->canvas.get();
        if (!canvas || x >= canvas->Width() || y >= canvas->Height())
            break;
        // The canvas's own layout: scripts may replace an image by one with or without alpha.
        const int channels = canvas->Channels();
        const int count = (code == Op::GET_IMG_F3 || code == Op::SET_IMG_F3) ? 3 : channels;
        unsigned char* p = canvas->Pixels() + (size_t(canvas->Width()) * y + x) * channels;
        float* reg = symbol->value.data();
        if (code <= Op::GET_IMG_F4)
            for (int k = 0; k < count; ++k)
                reg[k] = p[k] * 0.003921569f;
        else
            for (int k = 0; k < count; ++k)
                p[k] = static_cast<unsigned char>(TextureCanvas::ToInt(reg[k] * 255.0f) & 0xff);
        break;
    }
    case Op::NORMALIZE_F4:
    case Op::NORMALIZE_F3: {
        const int n = code == Op::NORMALIZE_F4 ? 4 : 3;
        float sum = 0.0f;
        for (int k = 0; k < n; ++k)
            sum += d[k] * d[k];
        if (sum > 0.0f) { // a zero vector stays zero
            const float inverse = 1.0f / std::sqrt(sum);
            for (int k = 0; k < n; ++k)
                d[k] *= inverse;
        }
        break;
    }
    case Op::SELECT: symbol->selection.push_back(m_texelIndex); break;
    case Op::TRANSPOSE_M4:
    case Op::INVERSE_M4: {
        Matrix4 m;
        Load4(m, d);
        if (code == Op::TRANSPOSE_M4)
            m.Transpose();
        else
            m.InvertAffine();
        std::memcpy(d, m.m, sizeof m.m);
        break;
    }
    default: break;
    }
}

void TextureScriptParser::ExecBinary(Op::Code code, int x, int y, const TextureScriptCell* cells)
{
    float* d = Operand(cells[0]);
    const float* s = Operand(cells[1]);
    float r[16];
    int written = 0; // floats of r that go to d
    switch (code) {
    case Op::SIN: r[0] = std::sin(s[0]); written = 1; break;
    case Op::COS: r[0] = std::cos(s[0]); written = 1; break;
    case Op::ASIN: r[0] = std::asin(s[0]); written = 1; break;
    case Op::ACOS: r[0] = std::acos(s[0]); written = 1; break;
    case Op::TAN: r[0] = std::tan(s[0]); written = 1; break;
    case Op::ATAN: r[0] = std::atan(s[0]); written = 1; break;
    case Op::SIGN: r[0] = s[0] < 0.0f ? -1.0f : 1.0f; written = 1; break;
    case Op::LENGTH_F4:
    case Op::LENGTH_F3:
    case Op::LENGTH_F2: {
        const int n = code == Op::LENGTH_F4 ? 4 : code == Op::LENGTH_F3 ? 3 : 2;
        float sum = 0.0f;
        for (int k = 0; k < n; ++k)
            sum += s[k] * s[k];
        r[0] = std::sqrt(sum);
        written = 1;
        break;
    }
    case Op::ABS_F:
    case Op::ABS_F4:
    case Op::ABS_F3:
    case Op::ABS_F2:
        written = code == Op::ABS_F ? 1 : code == Op::ABS_F4 ? 4 : code == Op::ABS_F3 ? 3 : 2;
        for (int k = 0; k < written; ++k)
            r[k] = std::fabs(s[k]);
        break;
    case Op::SET_F_F:
    case Op::SET_F4_F4:
    case Op::SET_F3_F3:
    case Op::SET_F2_F2:
    case Op::SET_M3_M3:
    case Op::SET_M4_M4:
        written = code == Op::SET_F_F ? 1 : code == Op::SET_F4_F4 ? 4 : code == Op::SET_F3_F3 ? 3 : code == Op::SET_F2_F2 ? 2 : code == Op::SET_M3_M3 ? 9 : 16;
        std::memcpy(r, s, sizeof(float) * size_t(written));
        break;
    case Op::SET_F4_F:
    case Op::SET_F3_F:
    case Op::SET_F2_F:
    case Op::SET_M4_F:
    case Op::SET_M3_F:
        written = code == Op::SET_F4_F ? 4 : code == Op::SET_F3_F ? 3 : code == Op::SET_F2_F ? 2 : code == Op::SET_M4_F ? 16 : 9;
        for (int k = 0; k < written; ++k)
            r[k] = s[0];
        break;
    case Op::SET_M3_M4: {
        Matrix4 m4;
        Load4(m4, s);
        Matrix3 m3;
        m3.FromMatrix4(m4);
        std::memcpy(r, m3.m, sizeof m3.m);
        written = 9;
        break;
    }
    case Op::SET_M4_M3: {
        Matrix4 m4;
        Load4(m4, d);
        Matrix3 m3;
        Load3(m3, s);
        m4.SetRotation(m3);
        std::memcpy(r, m4.m, sizeof m4.m);
        written = 16;
        break;
    }
    case Op::QROTATE_M4:
    case Op::QROTATE_M3: { // the rotation goes into the second operand
        const Quaternion q(d[0], d[1], d[2], d[3]);
        float* m = Operand(cells[1]);
        Matrix4 m4;
        if (code == Op::QROTATE_M4)
            Load4(m4, m);
        q.ToMatrix(m4);
        if (code == Op::QROTATE_M4) {
            std::memcpy(m, m4.m, sizeof m4.m);
        } else {
            Matrix3 m3;
            m3.FromMatrix4(m4);
            std::memcpy(m, m3.m, sizeof m3.m);
        }
        break;
    }
    case Op::TOQUATERNION_M4:
    case Op::TOQUATERNION_EULER: {
        Quaternion q;
        if (code == Op::TOQUATERNION_M4) {
            Matrix4 m4;
            Load4(m4, s);
            Matrix3 m3;
            m3.FromMatrix4(m4);
            q.FromMatrix(m3);
        } else {
            q.FromEuler(Vector3(s[0], s[1], s[2]));
        }
        r[0] = q.x;
        r[1] = q.y;
        r[2] = q.z;
        r[3] = q.w;
        written = 4;
        break;
    }
    case Op::ROTATION_M3:
    case Op::SCALE_M3: {
        Matrix3 m3;
        if (code == Op::ROTATION_M3)
            m3.SetEuler(s[0], s[1], s[2]);
        else
            m3.SetScale(s[0]);
        std::memcpy(r, m3.m, sizeof m3.m);
        written = 9;
        break;
    }
    case Op::ITRANSFORM_M4:
    case Op::ITRANSFORMROT_M4:
    case Op::TRANSFORM_M4:
    case Op::TRANSFORMROT_M4:
    case Op::TRANSFORM_M3: {
        Vector3 v(d[0], d[1], d[2]);
        if (code == Op::TRANSFORM_M3) {
            Matrix3 m3;
            Load3(m3, s);
            v.Rotate(m3);
        } else {
            Matrix4 m4;
            Load4(m4, s);
            if (code == Op::ITRANSFORM_M4)
                v.InverseTransform(m4);
            else if (code == Op::ITRANSFORMROT_M4)
                v.RotateByMatrix4(m4);
            else if (code == Op::TRANSFORM_M4)
                v.TransformPoint(m4);
            else
                v.TransformDirection(m4);
        }
        r[0] = v.x;
        r[1] = v.y;
        r[2] = v.z;
        written = 3;
        break;
    }
    case Op::GET_HM_NORMAL: {
        const TextureScriptSymbol* image = m_symbols->At(cells[1].symbol);
        if (!image->canvas || !image->canvas->HasImage())
            break;
        TextureCanvas::HeightNormal(r, x, y, *image->canvas);
        written = 3;
        break;
    }
    default: break;
    }
    std::memcpy(d, r, sizeof(float) * size_t(written));
}

void TextureScriptParser::ExecTernary(Op::Code code, int, int, const TextureScriptCell* cells)
{
    float* d = Operand(cells[0]);
    const float* a = Operand(cells[1]);
    const float* b = Operand(cells[2]);
    float r[16];
    int written = 0;
    auto apply = [&](int n, bool scalar, char op) {
        for (int k = 0; k < n; ++k) {
            const float rhs = scalar ? b[0] : b[k];
            switch (op) {
            case '+': r[k] = a[k] + rhs; break;
            case '-': r[k] = a[k] - rhs; break;
            case '*': r[k] = a[k] * rhs; break;
            default: r[k] = a[k] / rhs; break;
            }
        }
        written = n;
    };
    switch (code) {
    case Op::ADD_F: apply(1, false, '+'); break;
    case Op::SUB_F: apply(1, false, '-'); break;
    case Op::MUL_F: apply(1, false, '*'); break;
    case Op::DIV_F: apply(1, false, '/'); break;
    case Op::ADD_F4_F: apply(4, true, '+'); break;
    case Op::SUB_F4_F: apply(4, true, '-'); break;
    case Op::MUL_F4_F: apply(4, true, '*'); break;
    case Op::DIV_F4_F: {
        const float inverse = 1.0f / b[0];
        for (int k = 0; k < 4; ++k)
            r[k] = a[k] * inverse;
        written = 4;
        break;
    }
    case Op::ADD_F3_F: apply(3, true, '+'); break;
    case Op::SUB_F3_F: apply(3, true, '-'); break;
    case Op::MUL_F3_F: apply(3, true, '*'); break;
    case Op::DIV_F3_F: apply(3, true, '/'); break;
    case Op::ADD_F2_F: apply(2, true, '+'); break;
    case Op::SUB_F2_F: apply(2, true, '-'); break;
    case Op::MUL_F2_F: apply(2, true, '*'); break;
    case Op::ADD_F4: apply(4, false, '+'); break;
    case Op::SUB_F4: apply(4, false, '-'); break;
    case Op::MUL_F4: apply(4, false, '*'); break;
    case Op::DIV_F4: apply(4, false, '/'); break;
    case Op::ADD_F3: apply(3, false, '+'); break;
    case Op::SUB_F3: apply(3, false, '-'); break;
    case Op::MUL_F3: apply(3, false, '*'); break;
    case Op::DIV_F3: apply(3, false, '/'); break;
    case Op::ADD_F2: apply(2, false, '+'); break;
    case Op::SUB_F2: apply(2, false, '-'); break;
    case Op::MUL_F2: apply(2, false, '*'); break;
    case Op::DIV_F2: apply(2, false, '/'); break;
    case Op::MUL_M3: {
        Matrix3 ma, mb, out;
        Load3(ma, a);
        Load3(mb, b);
        ma.Multiply(out, mb);
        std::memcpy(r, out.m, sizeof out.m);
        written = 9;
        break;
    }
    case Op::MUL_M4: {
        Matrix4 ma, mb, out;
        Load4(ma, a);
        Load4(mb, b);
        ma.Multiply(out, mb);
        std::memcpy(r, out.m, sizeof out.m);
        written = 16;
        break;
    }
    case Op::CROSS_F4:
    case Op::CROSS_F3: {
        const Vector3 c = Vector3::Cross(Vector3(a[0], a[1], a[2]), Vector3(b[0], b[1], b[2]));
        r[0] = c.x;
        r[1] = c.y;
        r[2] = c.z;
        r[3] = a[3];
        written = code == Op::CROSS_F4 ? 4 : 3;
        break;
    }
    case Op::DOT_F4:
    case Op::DOT_F3:
    case Op::DOT_F2: {
        const int n = code == Op::DOT_F4 ? 4 : code == Op::DOT_F3 ? 3 : 2;
        r[0] = 0.0f;
        for (int k = 0; k < n; ++k)
            r[0] += a[k] * b[k];
        written = 1;
        break;
    }
    case Op::STEP: r[0] = b[0] < a[0] ? 0.0f : 1.0f; written = 1; break;
    case Op::CLAMP_F: {
        float v = d[0];
        if (v > b[0])
            v = b[0];
        if (v < a[0])
            v = a[0];
        r[0] = v;
        written = 1;
        break;
    }
    case Op::CLAMP_F4:
    case Op::CLAMP_F3:
    case Op::CLAMP_F2:
        written = code == Op::CLAMP_F4 ? 4 : code == Op::CLAMP_F3 ? 3 : 2;
        for (int k = 0; k < written; ++k)
            r[k] = d[k] > b[0] ? b[0] : d[k] < a[0] ? a[0] : d[k];
        break;
    case Op::RAND: {
        const int n = Random::Program().Next() % 1000;
        r[0] = a[0] + float(n) * (b[0] - a[0]) * 0.001001001f;
        written = 1;
        break;
    }
    case Op::POW: r[0] = std::pow(a[0], b[0]); written = 1; break;
    case Op::NOISE: r[0] = PerlinNoise2D(a[0], b[0], 0.5f, 4); written = 1; break;
    default: break;
    }
    std::memcpy(d, r, sizeof(float) * size_t(written));
}

bool TextureScriptParser::ExecQuaternary(Op::Code code, int x, int y, const TextureScriptCell* cells)
{
    if (code == Op::IF) {
        const float a = *Operand(cells[0]), b = *Operand(cells[1]);
        switch (m_symbols->At(cells[3].symbol)->type) {
        case TextureScriptSymbol::OP_EQUAL: return a == b;
        case TextureScriptSymbol::OP_GREATER: return a > b;
        case TextureScriptSymbol::OP_LESS: return a < b;
        case TextureScriptSymbol::OP_GREATER_EQUAL: return a >= b;
        case TextureScriptSymbol::OP_LESS_EQUAL: return a <= b;
        default: return a != b;
        }
    }
    float* d = Operand(cells[0]);
    float r[4];
    int written = 0;
    switch (code) {
    case Op::SAMPLE:
    case Op::SUPERSAMPLE:
    case Op::SMOOTHSAMPLE: {
        const TextureCanvas* canvas = m_symbols->At(cells[1].symbol)->canvas.get();
        if (!canvas || !canvas->HasImage())
            break;
        const int w = canvas->Width(), h = canvas->Height();
        const int px = Wrap(TextureCanvas::ToInt(*Operand(cells[2]) * float(w)), w);
        const int py = Wrap(TextureCanvas::ToInt(*Operand(cells[3]) * float(h)), h);
        if (code == Op::SAMPLE)
            canvas->Sample(r, px, py);
        else if (code == Op::SUPERSAMPLE)
            canvas->SuperSample(r, px, py);
        else
            canvas->SmoothSample(r, px, py);
        written = 4;
        break;
    }
    case Op::TURBULENCE: {
        const int count = std::clamp(TextureCanvas::ToInt(*Operand(cells[1])), 0, kMaxOctaves);
        r[0] = Turbulence2D(float(x) / float(m_width), float(y) / float(m_height), count, *Operand(cells[2]),
                            *Operand(cells[3]));
        written = 1;
        break;
    }
    case Op::SMOOTHSTEP: {
        const float e0 = *Operand(cells[1]), e1 = *Operand(cells[2]), v = *Operand(cells[3]);
        if (e1 == e0) {
            r[0] = v < e0 ? 0.0f : 1.0f; // no width: a plain step
        } else {
            const float s = (v - e0) / (e1 - e0);
            r[0] = 3.0f * std::pow(s, 2.0f) - 2.0f * std::pow(s, 3.0f);
        }
        written = 1;
        break;
    }
    case Op::INTERPOLATE_F: {
        const float a = *Operand(cells[1]), b = *Operand(cells[2]), t = *Operand(cells[3]);
        r[0] = t * (a - b);
        written = 1;
        break;
    }
    case Op::INTERPOLATE_F4:
    case Op::INTERPOLATE_F3:
    case Op::INTERPOLATE_F2: {
        const float* a = Operand(cells[1]);
        const float* b = Operand(cells[2]);
        const float t = *Operand(cells[3]);
        written = code == Op::INTERPOLATE_F4 ? 4 : code == Op::INTERPOLATE_F3 ? 3 : 2;
        for (int k = 0; k < written; ++k)
            r[k] = a[k] + (b[k] - a[k]) * t;
        break;
    }
    case Op::SLERP: {
        const float* a = Operand(cells[1]);
        const float* b = Operand(cells[2]);
        const Quaternion q = Quaternion::Slerp(Quaternion(a[0], a[1], a[2], a[3]), Quaternion(b[0], b[1], b[2], b[3]),
                                               *Operand(cells[3]));
        r[0] = q.x;
        r[1] = q.y;
        r[2] = q.z;
        r[3] = q.w;
        written = 4;
        break;
    }
    default: break;
    }
    std::memcpy(d, r, sizeof(float) * size_t(written));
    return true;
}
