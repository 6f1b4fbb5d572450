#pragma once
#include "core/String.h"

// The per-user application-data folder followed by "/"; false, leaving the
// argument unchanged, when the system has none.
bool GetUserDataFolder(String& folder);

// Creates every directory along a file path; the part after the last
// separator (the file name) is never created. "/" and "\" both separate.
bool CreateDirectories(const String& path);
