#pragma once
#include "core/String.h"

#include <string>

// Helpers for file names as the data writes them: "\" and "/" both
// separate, and letter case does not matter on the disk.

// The name with every "\" replaced by "/".
String NormalizeSeparators(const String& name);

// True when a name taken from game data or from the user stays below the
// folder it is meant for: not absolute (no leading "/" or "\", no drive
// such as "C:"), no ".." path component, no NUL character, and none of the
// player's own files in the per-user folder (IsPlayerFileName).
bool IsSafeDataPath(const String& name);

// IsSafeDataPath, writing "<caller> : Refused file name '<name>'" to the log
// when the name is refused. Call it on the name from the data, before a
// folder is put in front of it.
bool CheckDataPath(const String& name, const char* caller);

// CheckDataPath for each name of a list such as "a.shader:b.shader"; empty
// names pass.
bool CheckDataPathList(const String& names, char separator, const char* caller);

// Finds a disk path: `path` itself when it exists, else the first match of
// each missing component without regard to ASCII letter case. False when
// some component has no match.
bool FindOnDisk(const std::string& path, std::string& found);
// The same for `relative` below `folder` ("" for the working folder, else
// ending in "/"), whose own letter case is taken as it is.
bool FindOnDiskBelow(const std::string& folder, const std::string& relative, std::string& found);
