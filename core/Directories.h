#pragma once
#include "core/String.h"

#include <string>

// The per-user application-data folder followed by "/"; false, leaving the
// argument unchanged, when the system has none.
bool GetUserDataFolder(String& folder);

// Creates every directory along a file path; the part after the last
// separator (the file name) is never created. "/" and "\" both separate.
// False when some folder is not there and cannot be made, or something
// other than a folder stands in its place, with the system's reason for
// that folder as the last error.
bool CreateDirectories(const String& path);

// Whether a new file can be made in the folder (a path ending in a
// separator), found by making one, empty, and removing it again: the
// folder and those above it are created first (CreateDirectories), as a
// save would create them. False, with the system's reason as the last
// error, when a folder cannot be made or a file cannot be created there
// (a read-only disk or folder, a file in place of a folder).
bool CanWriteInFolder(const String& folder);

// The folder of the system's own per-user files: the per-user folder
// followed by "Kestrine/Vorlix/" (that alone, relative to the working
// folder, when the system has no per-user folder).
String GetUserFilesFolder();

// Files the program writes under a data name ("data/Levels.xml",
// "data/levels/level01.lvl") are kept in the per-user files folder under
// that name, and every read of a data name looks there first: what is
// saved is what is read back, over the content package and the working
// folder, in this run and the next. Answers the per-user copy of `name`, or
// an empty String when `name` is no data name (absolute, with a ".."
// component, or already below the per-user files folder).
String UserCopyOf(const String& name);
// The per-user copy of a data name as it is on the disk (the name's
// components matched without regard to letter case, as disk lookups are);
// false when there is none.
bool FindUserCopy(const String& name, std::string& found);
