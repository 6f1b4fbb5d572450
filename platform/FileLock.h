#pragma once
#include "platform/OwnFile.h"

#include <string>

namespace platform {

// An advisory lock on one file, held while the object lives. Another holder
// of the same file, in this process or another, keeps it from being taken;
// the system drops the lock when its holder ends, however it ends, so a
// crashed holder never keeps the next one out. The file is made when missing
// and is never written or removed; it is opened without waiting, and
// anything in its place that is no plain file of its own (a link, a pipe, a
// folder, a second name of another file, a file of mode 000) gives way to a
// plain file as OpenOwnFile tells.
class FileLock {
public:
    enum class State {
        HELD,
        // Another holder has the lock.
        TAKEN,
        // The file could not be opened or locked at all (ErrorCode says why).
        FAILED,
    };

    // Tries once, without waiting.
    explicit FileLock(const std::string& path);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    State GetState() const { return m_state; }
    // The system's error code of a FAILED lock, else 0.
    int ErrorCode() const { return m_error; }
    // Whether a link stood at the path and was replaced by a plain file.
    bool ReplacedLink() const { return m_replaced.link; }
    // What else stood at the path and where it was kept.
    const OwnFileReplacement& Replaced() const { return m_replaced; }
    // A FAILED lock whose file is missing and whose folder refuses new files
    // (a read-only folder or disk): no copy can make the file there.
    bool FolderRefusesFile() const { return m_folderRefuses; }

private:
    int m_fd = -1;
    State m_state = State::FAILED;
    int m_error = 0;
    OwnFileReplacement m_replaced;
    bool m_folderRefuses = false;
};

} // namespace platform
