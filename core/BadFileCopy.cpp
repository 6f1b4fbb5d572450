#include "core/BadFileCopy.h"

#include "core/Log.h"
#include "core/PathNames.h"
#include "platform/LastError.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>

namespace {

// Beyond this many set-aside copies of one file something else is wrong;
// the file is then left where it is, and the failure logged.
constexpr int kMaxBadCopies = 1000;

// Renames unless `to` exists (then false with EEXIST), in one step where the
// file system can.
bool RenameNoReplace(const std::string& from, const std::string& to)
{
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL)
        return false;
    struct stat info;
    if (::lstat(to.c_str(), &info) == 0) {
        errno = EEXIST;
        return false;
    }
    return std::rename(from.c_str(), to.c_str()) == 0;
}

} // namespace

bool SetAsideBadFile(const String& path)
{
    const String from = NormalizeSeparators(path);
    std::string found;
    if (!FindOnDisk(from.Std(), found))
        found = from.Std();
    // Every copy set aside is kept: the first is "<file>.bad", later ones
    // are numbered, and none replaces another.
    std::string to;
    for (int number = 1; number <= kMaxBadCopies; ++number) {
        to = found + ".bad" + (number == 1 ? std::string() : "." + std::to_string(number));
        if (RenameNoReplace(found, to)) {
            Log::Printf("SetAsideBadFile : '%s' could not be read and was kept as '%s'", found.c_str(), to.c_str());
            return true;
        }
        if (errno != EEXIST)
            break;
    }
    platform::LastError::SetFromErrno();
    Log::WriteLastError(("SetAsideBadFile : Could not rename '" + found + "' to '" + to + "'").c_str());
    return false;
}
