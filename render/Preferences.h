#pragma once
#include "core/String.h"

#include <vector>

// The process-wide list of enabled shader preferences that shader-type files
// test (the model code enables "USING_VERTEX_BUFFER_OBJECT" or
// "NOT_USING_VERTEX_BUFFER_OBJECT" before loading a mesh's shader). Each
// name is held once; names compare exactly.
class Preferences {
public:
    static Preferences& Instance();

    // Removes every entry equal to name, then appends it.
    void Add(const String& name);
    void Remove(const String& name);
    bool Contains(const String& name) const;
    void Clear() { m_names.clear(); }

    const std::vector<String>& Names() const { return m_names; }

private:
    Preferences() = default;

    std::vector<String> m_names;
};
