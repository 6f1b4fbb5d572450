#include "platform/AsideCopy.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>

namespace platform {

namespace {

// Beyond this many set-aside copies of one file something else is wrong;
// the file is then left where it is.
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

bool MoveAsideAsBad(const std::string& path, std::string& keptAs)
{
    for (int number = 1; number <= kMaxBadCopies; ++number) {
        keptAs = path + ".bad" + (number == 1 ? std::string() : "." + std::to_string(number));
        if (RenameNoReplace(path, keptAs))
            return true;
        if (errno != EEXIST)
            return false;
    }
    errno = EEXIST;
    return false;
}

} // namespace platform
