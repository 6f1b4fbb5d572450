#pragma once
#include "core/String.h"

#include <vector>

// A shader's table of texture-script variables ("CreateVariable" lines),
// seen from the rendering side. The texture-script library provides the
// implementation (installed through ScriptedTextures at start-up).
class ScriptSymbolTable {
public:
    virtual ~ScriptSymbolTable() = default;

    // A new table referring to the same symbols (light variants share the
    // variables of their base); each table may be deleted on its own.
    virtual ScriptSymbolTable* Share() const = 0;
    // The index of `name`; an existing name returns its index unchanged.
    // `upperType` is an upper-case type word ("FLOAT", "FLOAT4", "VECTOR4F",
    // ...); `values` holds as many floats as the type takes (may be null for
    // zeros). -1, logged, for an unknown type word or an image type.
    virtual int InsertSymbol(const String& name, const String& upperType, const float* values) = 0;
    // Finds a name with an optional ".selector" (rgba, xyz, uv, r, w, ...):
    // the index, the first float selected, the value type of the selection
    // and the floats per grid element (0 for no grid).
    virtual bool Lookup(const String& name, int& index, int& component, int& type, int& width) const = 0;
    // The float values of symbol `index`: at least four floats (every
    // scalar, vector and image has them); null outside the table and for a
    // symbol holding fewer (an empty grid).
    virtual std::vector<float>* Values(int index) = 0;
    virtual int Count() const = 0;
};
