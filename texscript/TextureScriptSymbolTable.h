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

    // The index of `name`; an existing name returns its index and changes
    // nothing. Otherwise a symbol of `typeWord` (upper case) is appended,
    // initialised from `initial` (may be null; see the type table): images
    // take ownership of a TextureCanvas, FLOAT..FLOAT4 copy 1..4 floats,
    // grids and selections read two floats (width, height), matrices 9 or
    // 16 floats. -1, logged, for an unknown type word, an operator name
    // that is none of the six, or grid dimensions outside 0..kMaxGridSide.
    int InsertSymbol(const String& name, const String& typeWord, const void* initial);
    // Finds a name with an optional ".selector" (rgba, xyz, uv, r, w, ...).
    // Outputs the index, the first float selected, the value type seen by
    // the texel language and the floats per grid element (0 for no grid).
    bool Lookup(const String& name, int& index, int& component, int& valueType, int& elementWidth) const;
    // The symbol at `index`; null outside the table.
    TextureScriptSymbol* At(int index) const;
    int Count() const { return int(m_symbols.size()); }

private:
    std::vector<std::shared_ptr<TextureScriptSymbol>> m_symbols;
};
