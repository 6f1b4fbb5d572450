#include "core/BadFileCopy.h"

#include "core/FolderListings.h"
#include "core/Log.h"
#include "core/PathNames.h"
#include "platform/AsideCopy.h"
#include "platform/LastError.h"

#include <string>

bool SetAsideBadFile(const String& path)
{
    const String from = NormalizeSeparators(path);
    std::string found;
    if (!FindOnDisk(from.Std(), found))
        found = from.Std();
    // Every copy set aside is kept: the first is "<file>.bad", later ones
    // are numbered, and none replaces another.
    std::string to;
    const bool moved = platform::MoveAsideAsBad(found, to);
    FolderListings::Forget();
    if (moved) {
        Log::Printf("SetAsideBadFile : '%s' could not be read and was kept as '%s'", found.c_str(), to.c_str());
        return true;
    }
    platform::LastError::SetFromErrno();
    Log::WriteLastError(("SetAsideBadFile : Could not rename '" + found + "' to '" + to + "'").c_str());
    return false;
}
