/*
 * Keeps a script's symbols in a list and hands out positions in it as indices, which cells store
 * in place of pointers. InsertSymbol finds or makes a symbol and sizes its storage, and
 * InsertImage builds on it to attach a canvas. Lookup splits a name into symbol and selector for
 * the texel language, and At turns an index back into the symbol. Insertion appends, so indices
 * given out earlier still name the same symbols. Memory in use is summed from the symbols when
 * asked for and held against the table's limit.
 */
#include "texscript/TextureScriptSymbolTable.h"

#include "core/Log.h"
#include "texscript/TextureCanvas.h"

#include <algorithm>
#include <cstring>

int TextureScriptSymbol::ElementWidth() const
{
    switch (type) {
    case VECTOR4F: return 4;
    case VECTOR3F: return 3;
    case VECTOR2F: return 2;
    case VECTOR1F: return 1;
    // With 0, a SELECTION asks for no grid floats in InsertSymbol, and BlockFitsDomain passes such
    // cells over.
    default: return 0;
    }
}

namespace {

struct TypeWord {
    const char* word;
    int type;
};
// OP stands for six types at once; its -1 tells InsertSymbol to choose by the symbol's name.
constexpr TypeWord kTypes[] = {
    {"IMAGE_RGB", TextureScriptSymbol::IMAGE_RGB}, {"IMAGE_RGBA", TextureScriptSymbol::IMAGE_RGBA},
    {"FLOAT", TextureScriptSymbol::FLOAT},         {"FLOAT2", TextureScriptSymbol::FLOAT2},
    {"FLOAT3", TextureScriptSymbol::FLOAT3},       {"FLOAT4", TextureScriptSymbol::FLOAT4},
    {"VECTOR2F", TextureScriptSymbol::VECTOR2F},   {"VECTOR3F", TextureScriptSymbol::VECTOR3F},
    {"VECTOR4F", TextureScriptSymbol::VECTOR4F},   {"SELECTION", TextureScriptSymbol::SELECTION},
    {"MATRIX3X3", TextureScriptSymbol::MATRIX3X3}, {"MATRIX4X4", TextureScriptSymbol::MATRIX4X4},
    {"VECTOR1F", TextureScriptSymbol::VECTOR1F},   {"OP", -1},
};

// In the order of the enum from OP_EQUAL on, because the position is added to it: ">=" is at 3 and
// gives 511 + 3 = 514, OP_GREATER_EQUAL.
constexpr const char* kOperators[] = {"==", ">", "<", ">=", "<=", "!="};

// A suffix after the point, the type it yields and the offset of its first float.
struct Selector {
    const char* text;
    int valueType;
    int component;
};
// Offset plus width stays within kMinFloats in each entry: `w` is one float at offset 3, `rgb`
// three from offset 0. A new entry must keep to this, or it reaches past the storage of a scalar.
constexpr Selector kSelectors[] = {
    {"rgba", TextureScriptSymbol::FLOAT4, 0}, {"xyzw", TextureScriptSymbol::FLOAT4, 0},
    {"rgb", TextureScriptSymbol::FLOAT3, 0},  {"xyz", TextureScriptSymbol::FLOAT3, 0},
    {"rg", TextureScriptSymbol::FLOAT2, 0},   {"xy", TextureScriptSymbol::FLOAT2, 0},
    {"uv", TextureScriptSymbol::FLOAT2, 0},   {"r", TextureScriptSymbol::FLOAT, 0},
    {"x", TextureScriptSymbol::FLOAT, 0},     {"g", TextureScriptSymbol::FLOAT, 1},
    {"y", TextureScriptSymbol::FLOAT, 1},     {"b", TextureScriptSymbol::FLOAT, 2},
    {"z", TextureScriptSymbol::FLOAT, 2},     {"a", TextureScriptSymbol::FLOAT, 3},
    {"w", TextureScriptSymbol::FLOAT, 3},
};

// The value type that a name without selector shows the texel language.
int PlainValueType(int type)
{
    switch (type) {
    case TextureScriptSymbol::IMAGE_RGB: return TextureScriptSymbol::FLOAT3;
    case TextureScriptSymbol::IMAGE_RGBA: return TextureScriptSymbol::FLOAT4;
    case TextureScriptSymbol::FLOAT2:
    case TextureScriptSymbol::VECTOR2F: return TextureScriptSymbol::FLOAT2;
    case TextureScriptSymbol::FLOAT3:
    case TextureScriptSymbol::VECTOR3F: return TextureScriptSymbol::FLOAT3;
    case TextureScriptSymbol::FLOAT4:
    case TextureScriptSymbol::VECTOR4F: return TextureScriptSymbol::FLOAT4;
    case TextureScriptSymbol::MATRIX3X3: return TextureScriptSymbol::MATRIX3X3;
    case TextureScriptSymbol::MATRIX4X4: return TextureScriptSymbol::MATRIX4X4;
    // FLOAT, VECTOR1F, selections and operators all show as a single float.
    default: return TextureScriptSymbol::FLOAT;
    }
}

// Whether Lookup would split the name into a shorter name and a selector:
// such a symbol could never be found again.
bool SplitsAtSelector(const std::string& name)
{
    // Splits at the first point, as Lookup does; the two must agree. `a.r` is refused, while
    // `a.b.r` passes because `b.r` is no selector.
    const size_t point = name.find('.');
    if (point == std::string::npos)
        return false;
    const std::string selector = name.substr(point + 1);
    for (const Selector& s : kSelectors)
        if (selector == s.text)
            return true;
    return false;
}

} // namespace

size_t TextureScriptSymbolTable::Bytes() const
{
    size_t bytes = 0;
    // Counted afresh at each call, since selections and canvases change outside the table. A
    // canvas counts one byte per channel: 256 x 256 with 4 channels is 262144.
    for (const auto& symbol : m_symbols) {
        bytes += symbol->value.size() * sizeof(float) + symbol->selection.size() * sizeof(int);
        if (symbol->canvas)
            bytes += size_t(symbol->canvas->Width()) * size_t(symbol->canvas->Height()) *
                     size_t(symbol->canvas->Channels());
    }
    return bytes;
}

size_t TextureScriptSymbolTable::BytesLeft() const
{
    const size_t used = Bytes();
    // The sizes are unsigned, so subtracting a larger use from the limit would wrap to a huge
    // number.
    return used < m_byteLimit ? m_byteLimit - used : 0;
}

int TextureScriptSymbolTable::InsertImage(const String& name, const String& typeWord,
                                          std::unique_ptr<TextureCanvas> canvas)
{
    if (typeWord != "IMAGE_RGB" && typeWord != "IMAGE_RGBA") {
        Log::Printf("TextureScriptSymbolTable::InsertImage : NOT AN IMAGE TYPE - '%s' - ON VARIABLE - '%s' )",
                    typeWord.c_str(), name.c_str());
        return -1;
    }
    const int count = Count();
    const int index = InsertSymbol(name, typeWord, nullptr);
    // An index equal to the old count means the symbol is new. A name already in the table keeps
    // the canvas it has, and the one passed in is destroyed on return.
    if (index == count)
        m_symbols.back()->canvas = std::move(canvas);
    return index;
}

int TextureScriptSymbolTable::InsertSymbol(const String& name, const String& typeWord, const float* values)
{
    // The first declaration wins: a repeated name returns the existing symbol, and the new type
    // and values are ignored.
    for (size_t i = 0; i < m_symbols.size(); ++i)
        if (m_symbols[i]->name == name)
            return int(i);
    if (name.length() == 0 || SplitsAtSelector(name.Std())) {
        Log::Printf("TextureScriptSymbolTable::InsertSymbol : BAD NAME - '%s' )", name.c_str());
        return -1;
    }
    // -2 marks an unknown word and -1 an operator still to be named. An OP whose name is none of
    // the six stays at -1 and is refused with the unknown types.
    int type = -2;
    for (const TypeWord& t : kTypes)
        if (typeWord == t.word)
            type = t.type;
    if (type == -1) {
        for (int k = 0; k < 6; ++k)
            if (name == kOperators[k])
                type = TextureScriptSymbol::OP_EQUAL + k;
    }
    if (type < 0) {
        Log::Printf("TextureScriptSymbolTable::InsertSymbol : UNKNOWN TYPE - '%s' - ON VARIABLE - '%s' )",
                    typeWord.c_str(), name.c_str());
        return -1;
    }
    auto symbol = std::make_shared<TextureScriptSymbol>();
    symbol->name = name;
    symbol->type = type;
    switch (type) {
    case TextureScriptSymbol::IMAGE_RGB:
    case TextureScriptSymbol::IMAGE_RGBA:
        symbol->value.assign(TextureScriptSymbol::kMinFloats, 0.0f);
        break;
    case TextureScriptSymbol::FLOAT:
    case TextureScriptSymbol::FLOAT2:
    case TextureScriptSymbol::FLOAT3:
    case TextureScriptSymbol::FLOAT4: {
        // Relies on FLOAT to FLOAT4 being consecutive: FLOAT3 is 4 - 2 + 1 = 3. `values` must hold
        // that many; the rest of the four floats stay zero.
        const int count = type - TextureScriptSymbol::FLOAT + 1;
        symbol->value.assign(TextureScriptSymbol::kMinFloats, 0.0f);
        if (values)
            std::copy(values, values + count, symbol->value.begin());
        break;
    }
    case TextureScriptSymbol::VECTOR1F:
    case TextureScriptSymbol::VECTOR2F:
    case TextureScriptSymbol::VECTOR3F:
    case TextureScriptSymbol::VECTOR4F:
    case TextureScriptSymbol::SELECTION:
        // For these types `values` holds the width and the height, not contents. Without it the
        // size stays 0 x 0, and a texel block over the symbol does not run.
        if (values) {
            const int w = TextureCanvas::ToInt(values[0]), h = TextureCanvas::ToInt(values[1]);
            // Both sides are bounded before they are multiplied.
            if (w < 0 || h < 0 || w > kMaxGridSide || h > kMaxGridSide) {
                Log::Printf("TextureScriptSymbolTable::InsertSymbol : BAD SIZE - %d x %d - ON VARIABLE - '%s' )", w, h,
                            name.c_str());
                return -1;
            }
            symbol->width = w;
            symbol->height = h;
            // A VECTOR3F of 100 x 50 takes 15000 floats, or 60000 bytes, which must fit before
            // anything is allocated.
            const size_t floats = size_t(w) * h * symbol->ElementWidth();
            if (!HasRoomFor(floats * sizeof(float))) {
                Log::Printf("TextureScriptSymbolTable::InsertSymbol : OUT OF SYMBOL MEMORY - %d x %d - ON VARIABLE - "
                            "'%s' )",
                            w, h, name.c_str());
                return -1;
            }
            if (type != TextureScriptSymbol::SELECTION)
                symbol->value.assign(floats, 0.0f);
        }
        if (type == TextureScriptSymbol::SELECTION)
            symbol->value.assign(TextureScriptSymbol::kMinFloats, 0.0f);
        break;
    case TextureScriptSymbol::MATRIX3X3:
    case TextureScriptSymbol::MATRIX4X4: {
        const int side = type == TextureScriptSymbol::MATRIX3X3 ? 3 : 4;
        // Storage always holds the whole matrix, zero without initial values.
        symbol->value.assign(size_t(side) * side, 0.0f);
        // The caller supplies 9 or 16 floats, according to the type.
        if (values) {
            std::copy(values, values + side * side, symbol->value.begin());
            symbol->width = symbol->height = side;
        }
        break;
    }
    default: // operators carry no value, yet any use as a float stays inside
        symbol->value.assign(TextureScriptSymbol::kMinFloats, 0.0f);
        break;
    }
    // Reached after every check has passed, so a refused symbol leaves the table unchanged.
    m_symbols.push_back(std::move(symbol));
    return int(m_symbols.size()) - 1;
}

bool TextureScriptSymbolTable::Lookup(const String& name, int& index, int& component, int& valueType,
                                      int& elementWidth) const
{
    // Set even when the lookup fails, and 0 is a valid index, so callers must go by the return
    // value.
    index = 0;
    component = 0;
    valueType = TextureScriptSymbol::FLOAT;
    elementWidth = 0;
    const std::string& text = name.Std();
    std::string base = text;
    const size_t point = text.find('.');
    if (point != std::string::npos) {
        const std::string selector = text.substr(point + 1);
        // `pic.g` becomes the symbol `pic`, type FLOAT, component 1. A suffix that is no selector
        // stays part of the name, and the whole text is searched for.
        for (const Selector& s : kSelectors)
            if (selector == s.text) {
                base = text.substr(0, point);
                valueType = s.valueType;
                component = s.component;
                break;
            }
    }
    for (size_t i = 0; i < m_symbols.size(); ++i) {
        const TextureScriptSymbol& symbol = *m_symbols[i];
        if (symbol.name.Std() != base)
            continue;
        elementWidth = symbol.ElementWidth();
        // Only a name without a point takes its type from the symbol.
        if (point == std::string::npos)
            valueType = PlainValueType(symbol.type);
        index = int(i);
        return true;
    }
    return false;
}

TextureScriptSymbol* TextureScriptSymbolTable::At(int index) const
{
    // Lets the -1 of a failed insertion or run be passed straight in; it comes back as null. The
    // table keeps ownership of the symbol returned.
    if (index < 0 || index >= int(m_symbols.size()))
        return nullptr;
    return m_symbols[size_t(index)].get();
}
