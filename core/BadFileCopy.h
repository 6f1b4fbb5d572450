#pragma once
#include "core/String.h"

// A file the program cannot use is renamed out of the way, never replaced:
// what is saved in its place later then leaves the damaged bytes intact.

// Renames the file to its name plus ".bad", or ".bad.2", ".bad.3" and so
// on when earlier copies are there, with a log line naming both paths; no
// copy is replaced. False, logged with the system's reason, when it could
// not be renamed.
bool SetAsideBadFile(const String& path);
