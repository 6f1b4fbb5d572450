#include "platform/OwnFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

int OpenRetrying(const std::string& path, int flags)
{
    int fd;
    do
        fd = ::open(path.c_str(), flags, 0666);
    while (fd < 0 && errno == EINTR);
    return fd;
}

} // namespace

int OpenOwnFile(const std::string& path, int flags, bool& replacedLink)
{
    flags |= O_NOFOLLOW | O_CLOEXEC;
    int fd = OpenRetrying(path, flags);
    if (fd >= 0 || errno != ELOOP)
        return fd;
    struct stat info;
    if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) {
        errno = ELOOP;
        return -1;
    }
    // Only the link goes. One another opener removed first is gone as well.
    if (::unlink(path.c_str()) == 0)
        replacedLink = true;
    else if (errno != ENOENT)
        return -1;
    fd = OpenRetrying(path, flags | O_CREAT | O_EXCL);
    if (fd < 0 && errno == EEXIST)
        fd = OpenRetrying(path, flags);
    return fd;
}

} // namespace platform
