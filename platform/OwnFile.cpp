#include "platform/OwnFile.h"

#include "platform/AsideCopy.h"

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

// What `info` describes, when it is nothing the caller may open as its own;
// null for a regular file with a single name, and for a character device
// (/dev/null, /dev/full), which writes through to no file and never waits.
const char* Misfit(const struct stat& info)
{
    if (S_ISREG(info.st_mode))
        return info.st_nlink == 1 ? nullptr : "a second name of another file";
    if (S_ISCHR(info.st_mode))
        return nullptr;
    if (S_ISDIR(info.st_mode))
        return "a folder";
    if (S_ISFIFO(info.st_mode))
        return "a named pipe";
    if (S_ISSOCK(info.st_mode))
        return "a socket";
    if (S_ISBLK(info.st_mode))
        return "a device";
    return "no plain file";
}

// Keeps `fd` when it is a plain file of its own, made to block as usual and
// emptied when asked; else closes it and sets `misfit` (errno then EEXIST).
int KeepOwn(int fd, bool truncate, const char*& misfit)
{
    struct stat info;
    if (::fstat(fd, &info) != 0) {
        const int error = errno;
        ::close(fd);
        errno = error;
        return -1;
    }
    misfit = Misfit(info);
    if (misfit) {
        ::close(fd);
        errno = EEXIST;
        return -1;
    }
    const int status = ::fcntl(fd, F_GETFL);
    if (status >= 0)
        ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK);
    if (truncate && S_ISREG(info.st_mode) && ::ftruncate(fd, 0) != 0) {
        const int error = errno;
        ::close(fd);
        errno = error;
        return -1;
    }
    return fd;
}

// Whether an open that failed so may have met something in the file's
// place that is to be put out of the way; other failures (a missing folder,
// too many open files, a read-only disk) leave the path alone.
bool InTheWay(int error)
{
    switch (error) {
    case ELOOP:
    case EISDIR:
    case ENXIO:
    case ENODEV:
    case EACCES:
    case EPERM:
    case EWOULDBLOCK:
        return true;
    default:
        return false;
    }
}

// Opens a file just made at the path, or one another opener made there
// meanwhile when it is a plain one of its own.
int OpenNew(const std::string& path, int flags, bool truncate)
{
    int fd = OpenRetrying(path, flags | O_CREAT | O_EXCL);
    if (fd >= 0 || errno != EEXIST)
        return fd;
    fd = OpenRetrying(path, flags);
    if (fd < 0)
        return -1;
    const char* misfit = nullptr;
    return KeepOwn(fd, truncate, misfit);
}

} // namespace

int OpenOwnFile(const std::string& path, int flags, OwnFileReplacement& replaced)
{
    // Emptied only once it is known to be a file of its own.
    const bool truncate = (flags & O_TRUNC) != 0;
    flags = (flags & ~O_TRUNC) | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK;
    int fd = OpenRetrying(path, flags);
    const char* misfit = nullptr;
    if (fd >= 0) {
        fd = KeepOwn(fd, truncate, misfit);
        if (fd >= 0 || !misfit)
            return fd;
    } else if (!InTheWay(errno)) {
        return -1;
    }
    const int openError = errno;
    struct stat info;
    if (::lstat(path.c_str(), &info) != 0) {
        // Gone meanwhile, or never there in a folder that refuses files.
        if (errno != ENOENT)
            return -1;
        errno = openError;
        return openError == ENOENT ? -1 : OpenNew(path, flags, truncate);
    }
    if (S_ISLNK(info.st_mode)) {
        // Only the link goes. One another opener removed first is gone as well.
        if (::unlink(path.c_str()) == 0)
            replaced.link = true;
        else if (errno != ENOENT)
            return -1;
        return OpenNew(path, flags, truncate);
    }
    // A device node is the system's: it is never moved.
    if (S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode)) {
        errno = openError;
        return -1;
    }
    if (!misfit)
        misfit = Misfit(info);
    // A plain file the flags cannot open: its mode keeps this program out.
    if (!misfit)
        misfit = "a file that could not be opened";
    std::string keptAs;
    if (!MoveAsideAsBad(path, keptAs))
        return -1;
    replaced.what = misfit;
    replaced.keptAs = keptAs;
    return OpenNew(path, flags, truncate);
}

} // namespace platform
