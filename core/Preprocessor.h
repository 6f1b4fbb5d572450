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

    // The one preprocessor of the process, built at first use.
    static Preprocessor& Params();

    // The expanded text.
    String Process(const String& text);
    // The same for the text of the file `fileName`, so that the file
    // including itself is caught at once.
    String Process(const String& text, const String& fileName);

    // The stored value, with its leading tab; false when not defined.
    bool Get(const String& name, String& value) const;

private:
    Preprocessor() = default;
    String Expand(const String& text);
    void Include(const std::vector<String>& words, const String& piece, String& out);

    std::map<String, String> m_params;
    // The files being expanded, outermost first (names as compared).
    std::vector<String> m_including;
};

} // namespace cmn
