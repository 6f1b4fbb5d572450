#pragma once
#include <string>

namespace platform {

// The per-user application-data folder: $XDG_DATA_HOME, else $HOME/.local/share.
// Fills `folder` without a trailing slash; false when neither is set.
bool GetApplicationDataFolder(std::string& folder);

} // namespace platform
