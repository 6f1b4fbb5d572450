#pragma once
#include "core/String.h"

// The player's own files in the per-user folder (profiles, high scores,
// settings, the log, the start lock) sit beside the copies of data names
// the editor and the menu save there. No data name may reach them, so a
// name from the data or the user that names one is refused, whatever its
// form.

// True when `name`, read as a name below the per-user folder, is one of the
// player's own files or a copy kept beside one: a set-aside ".bad" or
// ".bad.N" copy, or a save's temporary file. Letter case is ignored, "\"
// and "/" both separate, and empty and "." components are skipped.
bool IsPlayerFileName(const String& name);
