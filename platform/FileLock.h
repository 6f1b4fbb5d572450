#pragma once
#include <string>

namespace platform {

// An advisory lock on one file, held while the object lives. Another holder
// of the same file, in this process or another, keeps it from being taken;
// the system drops the lock when its holder ends, however it ends, so a
// crashed holder never keeps the next one out. The file is made when missing
// and is never written or removed; a link in its place is removed (what it
// names is left alone) and a plain file made there.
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
    bool ReplacedLink() const { return m_replacedLink; }

private:
    int m_fd = -1;
    State m_state = State::FAILED;
    int m_error = 0;
    bool m_replacedLink = false;
};

} // namespace platform
