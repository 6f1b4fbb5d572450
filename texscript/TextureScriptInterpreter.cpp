#include "texscript/TextureScriptInterpreter.h"

#include "core/Directories.h"
#include "core/Log.h"
#include "core/Matrix3.h"
#include "core/Matrix4.h"
#include "core/Noise.h"
#include "core/PathNames.h"
#include "core/Quaternion.h"
#include "core/Random.h"
#include "core/Tokenizer.h"
#include "core/Vector3.h"
#include "texscript/TextureScriptCompiler.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

namespace {

using Op = TextureScriptOp;

int Wrap(int v, int n)
{
    const int r = v % n;
    return r < 0 ? r + n : r;
}

void Load4(Matrix4& m, const float* v) { std::memcpy(m.m, v, sizeof m.m); }
void Load3(Matrix3& m, const float* v) { std::memcpy(m.m, v, sizeof m.m); }

template <typename M> int Store(float* r, const M& m)
{
    std::memcpy(r, m.m, sizeof m.m);
    return int(sizeof m.m / sizeof(float));
}

int StoreVector(float* r, const Vector3& v)
{
    r[0] = v.x;
    r[1] = v.y;
    r[2] = v.z;
    return 3;
}

int StoreQuaternion(float* r, const Quaternion& q)
{
    r[0] = q.x;
    r[1] = q.y;
    r[2] = q.z;
    r[3] = q.w;
    return 4;
}

// Floats a statement of a vector family writes: the width named by its
// operand types.
int WidthOf(Op::Code code)
{
    switch (code) {
    case Op::ABS_F:
    case Op::SET_F_F: return 1;
    case Op::LENGTH_F2:
    case Op::ABS_F2:
    case Op::SET_F2_F:
    case Op::SET_F2_F2:
    case Op::CLAMP_F2:
    case Op::INTERPOLATE_F2: return 2;
    case Op::LENGTH_F3:
    case Op::ABS_F3:
    case Op::SET_F3_F:
    case Op::SET_F3_F3:
    case Op::CLAMP_F3:
    case Op::INTERPOLATE_F3: return 3;
    case Op::SET_M3_F:
    case Op::SET_M3_M3: return 9;
    case Op::SET_M4_F:
    case Op::SET_M4_M4: return 16;
    default: return 4;
    }
}

// A unary function of floats; the floats written.
int ScalarFunction(Op::Code code, const float* s, float* r)
{
    switch (code) {
    case Op::SIN: r[0] = std::sin(s[0]); break;
    case Op::COS: r[0] = std::cos(s[0]); break;
    case Op::ASIN: r[0] = std::asin(s[0]); break;
    case Op::ACOS: r[0] = std::acos(s[0]); break;
    case Op::TAN: r[0] = std::tan(s[0]); break;
    case Op::ATAN: r[0] = std::atan(s[0]); break;
    default: r[0] = s[0] < 0.0f ? -1.0f : 1.0f; break; // SIGN
    }
    return 1;
}

int ToQuaternion(Op::Code code, const float* s, float* r)
{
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
    return StoreQuaternion(r, q);
}

// The rotation of the quaternion `q` goes into the matrix `m`.
void RotateByQuaternion(Op::Code code, const float* q, float* m)
{
    const Quaternion rotation(q[0], q[1], q[2], q[3]);
    Matrix4 m4;
    if (code == Op::QROTATE_M4)
        Load4(m4, m);
    rotation.ToMatrix(m4);
    if (code == Op::QROTATE_M4) {
        Store(m, m4);
    } else {
        Matrix3 m3;
        m3.FromMatrix4(m4);
        Store(m, m3);
    }
}

int TransformVector(Op::Code code, const float* d, const float* s, float* r)
{
    Vector3 v(d[0], d[1], d[2]);
    if (code == Op::TRANSFORM_M3) {
        Matrix3 m3;
        Load3(m3, s);
        v.Rotate(m3);
        return StoreVector(r, v);
    }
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
    return StoreVector(r, v);
}

// One of the four operators over `width` floats, the right side one float
// for all or one per float.
struct Arithmetic {
    int width = 0;
    bool scalar = false;
    char op = 0;
};

Arithmetic ArithmeticOf(Op::Code code)
{
    switch (code) {
    case Op::ADD_F: return {1, false, '+'};
    case Op::SUB_F: return {1, false, '-'};
    case Op::MUL_F: return {1, false, '*'};
    case Op::DIV_F: return {1, false, '/'};
    case Op::ADD_F4_F: return {4, true, '+'};
    case Op::SUB_F4_F: return {4, true, '-'};
    case Op::MUL_F4_F: return {4, true, '*'};
    case Op::ADD_F3_F: return {3, true, '+'};
    case Op::SUB_F3_F: return {3, true, '-'};
    case Op::MUL_F3_F: return {3, true, '*'};
    case Op::DIV_F3_F: return {3, true, '/'};
    case Op::ADD_F2_F: return {2, true, '+'};
    case Op::SUB_F2_F: return {2, true, '-'};
    case Op::MUL_F2_F: return {2, true, '*'};
    case Op::ADD_F4: return {4, false, '+'};
    case Op::SUB_F4: return {4, false, '-'};
    case Op::MUL_F4: return {4, false, '*'};
    case Op::DIV_F4: return {4, false, '/'};
    case Op::ADD_F3: return {3, false, '+'};
    case Op::SUB_F3: return {3, false, '-'};
    case Op::MUL_F3: return {3, false, '*'};
    case Op::DIV_F3: return {3, false, '/'};
    case Op::ADD_F2: return {2, false, '+'};
    case Op::SUB_F2: return {2, false, '-'};
    case Op::MUL_F2: return {2, false, '*'};
    case Op::DIV_F2: return {2, false, '/'};
    default: return {};
    }
}

int Apply(const Arithmetic& arithmetic, const float* a, const float* b, float* r)
{
    for (int k = 0; k < arithmetic.width; ++k) {
        const float rhs = arithmetic.scalar ? b[0] : b[k];
        switch (arithmetic.op) {
        case '+': r[k] = a[k] + rhs; break;
        case '-': r[k] = a[k] - rhs; break;
        case '*': r[k] = a[k] * rhs; break;
        default: r[k] = a[k] / rhs; break;
        }
    }
    return arithmetic.width;
}

} // namespace

TextureScriptInterpreter::TextureScriptInterpreter(TextureScriptSymbolTable& symbols,
                                                   const TextureScriptProgram& program, int depth)
    : m_symbols(symbols), m_program(program), m_depth(depth)
{
}

int TextureScriptInterpreter::Run(RunBudget& budget)
{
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
    if (steps <= m_budget->steps) {
        m_budget->steps -= steps;
        return true;
    }
    m_budget->steps = 0;
    if (!m_budget->exhausted)
        Log::Write("TextureScriptParser::RunTexel : Too many steps in one run; the script is stopped");
    m_budget->exhausted = true;
    return false;
}

long long TextureScriptInterpreter::StatementCost(const TextureScriptCell* cell) const
{
    switch (cell->code) {
    case Op::NOISE: // four octaves of Perlin noise
        return 7;
    case Op::SUPERSAMPLE:
        return 3;
    case Op::SMOOTHSAMPLE:
        return 2;
    case Op::TURBULENCE: // the octaves, the operand after the result
        return 1 + 8 * std::clamp(TextureCanvas::ToInt(*Operand(cell[2])), 0, kMaxOctaves);
    default:
        return 1;
    }
}

long long TextureScriptInterpreter::CommandCost(int pc) const
{
    const std::vector<TextureScriptCell>& cells = m_program.cells;
    const auto texels = [](const TextureScriptSymbol* s) {
        return s && s->canvas ? (long long)s->canvas->Width() * s->canvas->Height() : 0LL;
    };
    switch (cells[pc].code) {
    case Op::CREATE_NOISE:
        return 2 * texels(m_symbols.At(cells[pc + 1].symbol)) * std::max(1, cells[pc + 3].symbol);
    case Op::CREATE_SELFSHADOW: {
        // Every texel traces its way toward the light, at worst across the
        // picture: 256 x 256 takes a few milliseconds.
        const TextureScriptSymbol* source = m_symbols.At(cells[pc + 2].symbol);
        return texels(source) * (1 + (source && source->canvas ? source->canvas->Width() : 0) / 32);
    }
    case Op::TWIRL:
        return texels(m_symbols.At(cells[pc + 1].symbol));
    case Op::PROCESS_FLUID:
        return texels(m_symbols.At(cells[pc + 1].symbol)) * 4;
    default:
        return 1;
    }
}

int TextureScriptInterpreter::RunCommand(int pc)
{
    const std::vector<TextureScriptCell>& cells = m_program.cells;
    if (!Spend(CommandCost(pc)))
        return -1;
    switch (cells[pc].code) {
    case Op::LOAD_SCRIPT:
        return RunLoadScript(m_symbols.At(cells[pc + 1].symbol)) < 0 ? -1 : pc + 2;
    case Op::CREATE_NOISE: {
        TextureScriptSymbol* s = m_symbols.At(cells[pc + 1].symbol);
        if (s->canvas)
            s->canvas->FillNoise(cells[pc + 2].number, cells[pc + 3].symbol);
        return pc + 4;
    }
    case Op::CREATE_SELFSHADOW:
        RunSelfShadow(pc);
        return pc + 7;
    case Op::SAVE_IMAGE:
        RunSaveImage(pc);
        return pc + 2;
    case Op::TWIRL: {
        TextureScriptSymbol* output = m_symbols.At(cells[pc + 1].symbol);
        const TextureScriptSymbol* source = m_symbols.At(cells[pc + 2].symbol);
        if (output->canvas) {
            const TextureCanvas none; // a source without canvas: the angle still advances
            output->canvas->Twirl(source->canvas ? *source->canvas : none);
        }
        return pc + 3;
    }
    case Op::PROCESS_FLUID: {
        TextureScriptSymbol* s = m_symbols.At(cells[pc + 1].symbol);
        if (s->canvas)
            s->canvas->StepFluid();
        return pc + 2;
    }
    default:
        return pc + 1;
    }
}

void TextureScriptInterpreter::RunSelfShadow(int pc)
{
    const std::vector<TextureScriptCell>& cells = m_program.cells;
    TextureScriptSymbol* output = m_symbols.At(cells[pc + 1].symbol);
    const TextureScriptSymbol* source = m_symbols.At(cells[pc + 2].symbol);
    float lx = cells[pc + 3].number, ly = cells[pc + 4].number, lz = cells[pc + 5].number;
    const float length = std::sqrt(lx * lx + ly * ly + lz * lz);
    lx /= length;
    ly /= length;
    lz /= length;
    auto canvas = std::make_unique<TextureCanvas>();
    const size_t side = source->canvas ? size_t(source->canvas->Width()) : 0;
    const size_t replaced =
        output->canvas ? size_t(output->canvas->Width()) * output->canvas->Height() * output->canvas->Channels() : 0;
    if (!m_symbols.HasRoomFor(side * side * 3 > replaced ? side * side * 3 - replaced : 0))
        Log::Printf("TextureScriptingParser::ExecuteScript : OUT OF SYMBOL MEMORY - '%s'", output->name.c_str());
    else if (source->canvas &&
             canvas->SelfShadow(*source->canvas, lx, ly, lz, source->canvas->Width(), cells[pc + 6].number))
        output->canvas = std::move(canvas);
    else
        Log::Printf("TextureScriptingParser::ExecuteScript : No self-shadow from '%s'", source->name.c_str());
}

void TextureScriptInterpreter::RunSaveImage(int pc) const
{
    const TextureScriptSymbol* s = m_symbols.At(m_program.cells[pc + 1].symbol);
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

int TextureScriptInterpreter::RunLoadScript(TextureScriptSymbol* symbol)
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
    TextureScriptSymbolTable table(m_symbols.BytesLeft());
    int result;
    {
        TextureScriptProgram program;
        TextureScriptCompiler(table, program).Compile(text.get());
        text.reset();
        result = TextureScriptInterpreter(table, program, m_depth + 1).Run(*m_budget);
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

bool TextureScriptInterpreter::BlockFitsDomain(int bodyStart, int end) const
{
    const size_t texels = size_t(m_width) * size_t(m_height);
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
    start = end;
    if (!target || !SetDomain(*target))
        return;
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

float* TextureScriptInterpreter::Operand(const TextureScriptCell& cell) const
{
    return m_symbols.At(cell.symbol)->value.data() + size_t(m_texelIndex) * size_t(cell.elementWidth) +
           size_t(cell.component);
}

void TextureScriptInterpreter::RunTexel(int start, int end, int x, int y)
{
    m_texelIndex = m_width * y + x;
    m_pc = start;
    while (m_pc < end) {
        const TextureScriptCell* cell = &m_program.cells[m_pc];
        if (!Spend(StatementCost(cell)))
            return;
        const Op::Code code = cell->code;
        if (code == Op::END_TEXEL)
            return;
        if (code == Op::JUMP) { // on with the statement after the MARK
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
            ExecTernary(code, cell + 1);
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

void TextureScriptInterpreter::ExecImageTexel(Op::Code code, int x, int y, TextureScriptSymbol& image)
{
    TextureCanvas* canvas = image.canvas.get();
    if (!canvas || x >= canvas->Width() || y >= canvas->Height())
        return;
    // The canvas's own layout: scripts may replace an image by one with or without alpha.
    const int channels = canvas->Channels();
    const int count = (code == Op::GET_IMG_F3 || code == Op::SET_IMG_F3) ? 3 : channels;
    unsigned char* p = canvas->Pixels() + (size_t(canvas->Width()) * y + x) * channels;
    float* reg = image.value.data();
    if (code == Op::GET_IMG_F3 || code == Op::GET_IMG_F4)
        for (int k = 0; k < count; ++k)
            reg[k] = p[k] * 0.003921569f;
    else
        for (int k = 0; k < count; ++k)
            p[k] = static_cast<unsigned char>(TextureCanvas::ToInt(reg[k] * 255.0f) & 0xff);
}

void TextureScriptInterpreter::ExecUnary(Op::Code code, int x, int y, const TextureScriptCell* cells)
{
    TextureScriptSymbol* symbol = m_symbols.At(cells[0].symbol);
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
    case Op::SET_IMG_F4: ExecImageTexel(code, x, y, *symbol); break;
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
        Store(d, m);
        break;
    }
    default: break;
    }
}

void TextureScriptInterpreter::ExecBinary(Op::Code code, int x, int y, const TextureScriptCell* cells)
{
    float* d = Operand(cells[0]);
    const float* s = Operand(cells[1]);
    float r[16];
    int written = 0; // floats of r that go to d
    switch (code) {
    case Op::SIN:
    case Op::COS:
    case Op::ASIN:
    case Op::ACOS:
    case Op::TAN:
    case Op::ATAN:
    case Op::SIGN: written = ScalarFunction(code, s, r); break;
    case Op::LENGTH_F4:
    case Op::LENGTH_F3:
    case Op::LENGTH_F2: {
        float sum = 0.0f;
        for (int k = 0; k < WidthOf(code); ++k)
            sum += s[k] * s[k];
        r[0] = std::sqrt(sum);
        written = 1;
        break;
    }
    case Op::ABS_F:
    case Op::ABS_F4:
    case Op::ABS_F3:
    case Op::ABS_F2:
        written = WidthOf(code);
        for (int k = 0; k < written; ++k)
            r[k] = std::fabs(s[k]);
        break;
    case Op::SET_F_F:
    case Op::SET_F4_F4:
    case Op::SET_F3_F3:
    case Op::SET_F2_F2:
    case Op::SET_M3_M3:
    case Op::SET_M4_M4:
        written = WidthOf(code);
        std::memcpy(r, s, sizeof(float) * size_t(written));
        break;
    case Op::SET_F4_F:
    case Op::SET_F3_F:
    case Op::SET_F2_F:
    case Op::SET_M4_F:
    case Op::SET_M3_F:
        written = WidthOf(code);
        for (int k = 0; k < written; ++k)
            r[k] = s[0];
        break;
    case Op::SET_M3_M4: {
        Matrix4 m4;
        Load4(m4, s);
        Matrix3 m3;
        m3.FromMatrix4(m4);
        written = Store(r, m3);
        break;
    }
    case Op::SET_M4_M3: {
        Matrix4 m4;
        Load4(m4, d);
        Matrix3 m3;
        Load3(m3, s);
        m4.SetRotation(m3);
        written = Store(r, m4);
        break;
    }
    case Op::QROTATE_M4:
    case Op::QROTATE_M3: RotateByQuaternion(code, d, Operand(cells[1])); break;
    case Op::TOQUATERNION_M4:
    case Op::TOQUATERNION_EULER: written = ToQuaternion(code, s, r); break;
    case Op::ROTATION_M3:
    case Op::SCALE_M3: {
        Matrix3 m3;
        if (code == Op::ROTATION_M3)
            m3.SetEuler(s[0], s[1], s[2]);
        else
            m3.SetScale(s[0]);
        written = Store(r, m3);
        break;
    }
    case Op::ITRANSFORM_M4:
    case Op::ITRANSFORMROT_M4:
    case Op::TRANSFORM_M4:
    case Op::TRANSFORMROT_M4:
    case Op::TRANSFORM_M3: written = TransformVector(code, d, s, r); break;
    case Op::GET_HM_NORMAL: {
        const TextureScriptSymbol* image = m_symbols.At(cells[1].symbol);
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

void TextureScriptInterpreter::ExecTernary(Op::Code code, const TextureScriptCell* cells)
{
    float* d = Operand(cells[0]);
    const float* a = Operand(cells[1]);
    const float* b = Operand(cells[2]);
    float r[16];
    int written = 0;
    switch (code) {
    case Op::DIV_F4_F: {
        const float inverse = 1.0f / b[0];
        for (int k = 0; k < 4; ++k)
            r[k] = a[k] * inverse;
        written = 4;
        break;
    }
    case Op::MUL_M3: {
        Matrix3 ma, mb, out;
        Load3(ma, a);
        Load3(mb, b);
        ma.Multiply(out, mb);
        written = Store(r, out);
        break;
    }
    case Op::MUL_M4: {
        Matrix4 ma, mb, out;
        Load4(ma, a);
        Load4(mb, b);
        ma.Multiply(out, mb);
        written = Store(r, out);
        break;
    }
    case Op::CROSS_F4:
    case Op::CROSS_F3:
        StoreVector(r, Vector3::Cross(Vector3(a[0], a[1], a[2]), Vector3(b[0], b[1], b[2])));
        r[3] = a[3];
        written = code == Op::CROSS_F4 ? 4 : 3;
        break;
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
        written = WidthOf(code);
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
    default: written = Apply(ArithmeticOf(code), a, b, r); break;
    }
    std::memcpy(d, r, sizeof(float) * size_t(written));
}

bool TextureScriptInterpreter::CompareForIf(const TextureScriptCell* cells) const
{
    const float a = *Operand(cells[0]), b = *Operand(cells[1]);
    switch (m_symbols.At(cells[3].symbol)->type) {
    case TextureScriptSymbol::OP_EQUAL: return a == b;
    case TextureScriptSymbol::OP_GREATER: return a > b;
    case TextureScriptSymbol::OP_LESS: return a < b;
    case TextureScriptSymbol::OP_GREATER_EQUAL: return a >= b;
    case TextureScriptSymbol::OP_LESS_EQUAL: return a <= b;
    default: return a != b;
    }
}

bool TextureScriptInterpreter::ExecQuaternary(Op::Code code, int x, int y, const TextureScriptCell* cells)
{
    if (code == Op::IF)
        return CompareForIf(cells);
    float* d = Operand(cells[0]);
    float r[4];
    int written = 0;
    switch (code) {
    case Op::SAMPLE:
    case Op::SUPERSAMPLE:
    case Op::SMOOTHSAMPLE: {
        const TextureCanvas* canvas = m_symbols.At(cells[1].symbol)->canvas.get();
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
        written = WidthOf(code);
        for (int k = 0; k < written; ++k)
            r[k] = a[k] + (b[k] - a[k]) * t;
        break;
    }
    case Op::SLERP: {
        const float* a = Operand(cells[1]);
        const float* b = Operand(cells[2]);
        written = StoreQuaternion(r, Quaternion::Slerp(Quaternion(a[0], a[1], a[2], a[3]),
                                                       Quaternion(b[0], b[1], b[2], b[3]), *Operand(cells[3])));
        break;
    }
    default: break;
    }
    std::memcpy(d, r, sizeof(float) * size_t(written));
    return true;
}
