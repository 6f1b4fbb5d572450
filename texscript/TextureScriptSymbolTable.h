#pragma once
#include "core/String.h"
#include "texscript/TextureScriptSymbol.h"
#include <memory>
#include <vector>

// The typed symbols of texture scripts, addressed by an index that never
// changes once a symbol is inserted. Copies share the symbol objects (a
// shader's light variants use the symbols of their base); a symbol lives as
// long as the last table that holds it.
class TextureScriptSymbolTable {
public:
    // Widest grid side accepted from script text.
    static constexpr int kMaxGridSide = 4096;
    // Bytes that the values and pictures of one table may hold in all.
    static constexpr size_t kMaxBytes = size_t(128) << 20;

    explicit TextureScriptSymbolTable(size_t byteLimit = kMaxBytes) : m_byteLimit(byteLimit) {}

    // The index of `name`; an existing name returns its index and changes
    // nothing. Otherwise a symbol of `typeWord` (upper case) is appended,
    // initialised from `values` (may be null): FLOAT..FLOAT4 copy 1..4
    // floats, grids and selections read two floats (width, height),
    // matrices 9 or 16 floats; images start without a canvas. -1, logged,
    // for an unknown type word, an operator name that is none of the six, a
    // name that Lookup would read as a name and a selector (or an empty
    // one), grid dimensions outside 0..kMaxGridSide, or a value the table
    // has no room left for.
    int InsertSymbol(const String& name, const String& typeWord, const float* values);
    // As InsertSymbol for an image type word, the new image holding
    // `canvas`; the canvas is released when the name exists already or the
    // type word names no image (-1, logged).
    int InsertImage(const String& name, const String& typeWord, std::unique_ptr<TextureCanvas> canvas);
    // Finds a name with an optional ".selector" (rgba, xyz, uv, r, w, ...).
    // Outputs the index, the first float selected, the value type seen by
    // the texel language and the floats per grid element (0 for no grid).
    bool Lookup(const String& name, int& index, int& component, int& valueType, int& elementWidth) const;
    // The symbol at `index`; null outside the table.
    TextureScriptSymbol* At(int index) const;
    int Count() const { return int(m_symbols.size()); }

    // Bytes held by the values and pictures of the table's symbols.
    size_t Bytes() const;
    // What may still be added before the limit.
    size_t BytesLeft() const;
    bool HasRoomFor(size_t bytes) const { return bytes <= BytesLeft(); }
    bool IsOverLimit() const { return Bytes() > m_byteLimit; }

private:
    std::vector<std::shared_ptr<TextureScriptSymbol>> m_symbols;
    size_t m_byteLimit;
};
