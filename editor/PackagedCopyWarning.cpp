/*
 * Looks the file up in the package list and logs a warning when it is found.
 */
#include "editor/PackagedCopyWarning.h"

#include "core/Log.h"
#include "core/MemoryFile.h"
#include "core/PackageList.h"

#include <memory>

bool WarnIfPackaged(const char* who, const String& file)
{
    // Only its presence matters; the found file is freed on return.
    std::unique_ptr<MemoryFile> packaged(PackageList::Instance().Find(file.c_str()));
    if (!packaged)
        return false;
    Log::Printf("%s : '%s' is also in the content package, which is read first: the saved file is not what the game "
                "will read",
                who, file.c_str());
    return true;
}
