#include "platform/FileLock.h"

#include "platform/OwnFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

FileLock::FileLock(const std::string& path)
{
    // Read access is enough for the lock, and works in a read-only folder
    // where the file already is. Not inherited by programs started later,
    // which would else keep the lock after the holder ends. A link is not
    // followed: the lock would else make or hold a file elsewhere.
    m_fd = OpenOwnFile(path, O_RDONLY | O_CREAT, m_replaced);
    if (m_fd < 0) {
        m_error = errno;
        struct stat info;
        m_folderRefuses = (m_error == EACCES || m_error == EPERM || m_error == EROFS) &&
                          ::lstat(path.c_str(), &info) != 0 && errno == ENOENT;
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
