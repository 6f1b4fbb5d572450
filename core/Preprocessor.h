#pragma once
#include "core/String.h"

#include <map>
#include <vector>

namespace cmn {

// Expands the directives of the keyword text formats before they are read:
//   #SetParam NAME value...#  stores a value for the rest of the run,
//   #GetParam NAME#           inserts it,
//   #Include file#            inserts another file, itself expanded.
// Every "#" separates pieces and disappears; a piece is a directive when it
// starts with the directive word (letter case included). Parameters are
// shared by every file read during the run and never cleared.
class Preprocessor {
public:
    // Includes nested deeper than this are not expanded.
    static constexpr int kMaxIncludeDepth = 16;
    // One text's expansion may not grow past this many bytes, nor make more
    // includes than this (a file included several times at every level
    // would be expanded exponentially often).
    static constexpr size_t kMaxExpandedSize = size_t(4) << 20;
    static constexpr int kMaxIncludes = 4096;

    // The one preprocessor of the process, built at first use.
    static Preprocessor& Params();

    // The expanded text; empty, after a log line, past the bounds above.
    String Process(const String& text);
    // The same for the text of the file `fileName`, so that the file
    // including itself is caught at once.
    String Process(const String& text, const String& fileName);
    // As the above; false, with `out` empty, past the bounds.
    bool Process(const String& text, const String& fileName, String& out);

    // The stored value, with its leading tab; false when not defined.
    bool Get(const String& name, String& value) const;

private:
    Preprocessor() = default;
    bool Run(const String& text, const String& name, String& out);
    String Expand(const String& text);
    void Include(const std::vector<String>& words, const String& piece, String& out);
    // False, after logging once, when the expansion has passed a bound.
    bool WithinBounds(size_t size);

    std::map<String, String> m_params;
    // The files being expanded, outermost first (names as compared).
    std::vector<String> m_including;
    // The running expansion: its text's name, the output the enclosing
    // levels hold so far, the includes made, whether a bound was passed.
    String m_runName;
    size_t m_outerSize = 0;
    int m_includes = 0;
    int m_level = 0;
    bool m_failed = false;
};

} // namespace cmn
