/*
 * Turns save results into a queue of failures keyed by the path on disk: Note fills it, and Take
 * empties it oldest first.
 */
#include "game/SaveFailures.h"

#include "core/Directories.h"
#include "platform/LastError.h"

void SaveFailures::Note(const String& file, bool saved)
{
    const String copy = file.empty() || file[0] == '/' ? String() : UserCopyOf(file);
    const String path = copy.empty() ? file : copy;
    if (saved) {
        m_failing.erase(path);
        m_muted = false;
        return;
    }
    const int code = platform::LastError::Code();
    if (code == 0)
        return;
    const String reason = platform::LastError::Message(code).c_str();
    platform::LastError::Set(0);
    // While muted the path is not recorded either, so its next failure after unmuting is still
    // told.
    if (m_muted || !m_failing.insert(path).second)
        return;
    m_waiting.push_back({path, reason});
}

bool SaveFailures::Take(Failure& failure)
{
    if (m_waiting.empty())
        return false;
    failure = m_waiting.front();
    m_waiting.pop_front();
    return true;
}
