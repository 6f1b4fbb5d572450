#include "platform/FileLock.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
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

FileLock::FileLock(const std::string& path)
{
    // Read access is enough for the lock, and works in a read-only folder
    // where the file already is. Not inherited by programs started later,
    // which would else keep the lock after the holder ends. A link is not
    // followed: the lock would else make or hold a file elsewhere.
    const int flags = O_RDONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW;
    m_fd = OpenRetrying(path, flags);
    struct stat info;
    if (m_fd < 0 && errno == ELOOP && ::lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode)) {
        // Only the link goes; what it names stays as it is. Another start
        // that makes the file in between is found by the plain open after.
        m_replacedLink = ::unlink(path.c_str()) == 0;
        if (m_replacedLink || errno == ENOENT) {
            m_fd = OpenRetrying(path, flags | O_EXCL);
            if (m_fd < 0 && errno == EEXIST)
                m_fd = OpenRetrying(path, flags);
        }
    }
    if (m_fd < 0) {
        m_error = errno;
        return;
    }
    int result;
    do
        result = ::flock(m_fd, LOCK_EX | LOCK_NB);
    while (result != 0 && errno == EINTR);
    if (result == 0) {
        m_state = State::HELD;
        return;
    }
    if (errno == EWOULDBLOCK)
        m_state = State::TAKEN;
    else
        m_error = errno;
    ::close(m_fd);
    m_fd = -1;
}

FileLock::~FileLock()
{
    // Closing the only descriptor of the open file releases the lock.
    if (m_fd >= 0)
        ::close(m_fd);
}

} // namespace platform
