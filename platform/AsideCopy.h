#pragma once
#include <string>

namespace platform {

// Renames whatever stands at `path` (a file, a folder, a pipe, a link) to
// "<path>.bad", or "<path>.bad.2", ".bad.3" and so on when earlier copies
// are there, never over another copy. `keptAs` gets the name it took, or the
// last one tried. False, with errno set, when it could not be renamed.
bool MoveAsideAsBad(const std::string& path, std::string& keptAs);

} // namespace platform
