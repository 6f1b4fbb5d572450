#pragma once
#include "core/String.h"

// The content package is read before the disk, so a file it also holds
// hides the one the editor has just written. Logs that, naming `who`, and
// answers whether it did.
bool WarnIfPackaged(const char* who, const String& file);
