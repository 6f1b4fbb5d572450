#pragma once
#include "core/String.h"

#include <vector>

// A whole file in memory. Every file the system reads comes through here:
// a data name first from its per-user copy (UserCopyOf), then from the
// opened content packages, then from the disk. Files written by the system
// are built up with Append and written with Save, a data name to its
// per-user copy, so that the next read finds what was written.
class MemoryFile {
public:
    MemoryFile();
    ~MemoryFile();
    MemoryFile(const MemoryFile&) = delete;
    MemoryFile& operator=(const MemoryFile&) = delete;

    // Reads the whole file `name` ("\" and "/" both separate): tells the
    // FileLoadListener the name as given, then takes the per-user copy of a
    // data name, else the first content package entry of that name (letter
    // case ignored), else the disk file (a miss on the disk retries each
    // path component without regard to letter case).
    // Only regular files are read. The cursor goes back to 0; false, with
    // no bytes held, when the name is empty or nothing could be read.
    // A per-user copy that is there but cannot be read, or is no regular
    // file (a folder, a pipe: never waited on), is set aside
    // (SetAsideUserCopy) and the shipped file read; the name of one of the
    // player's own files (IsPlayerFileName) is refused, logged.
    bool Open(const String& name);

    // Whether the bytes held came from a data name's per-user copy.
    bool IsFromUserCopy() const;
    // For bytes from a per-user copy that its reader cannot use: renames
    // that copy to "<copy>.bad" (SetAsideBadFile), so that nothing saved
    // later replaces it, logs its full path with `reason` ("does not
    // parse"), and reads the name afresh from the packages or the disk.
    // False, with no bytes held, when the bytes came from no per-user copy
    // or no shipped file is there.
    bool SetAsideUserCopy(const char* reason);

    // Number of bytes held, 0 when none.
    int Size() const;
    // The bytes themselves; null when none are held.
    const unsigned char* Data() const;
    unsigned char* Data();

    // The read cursor, a byte index from 0; not bounds checked (reads treat
    // a cursor at or past the end as the end).
    unsigned GetPosition() const;
    void SetPosition(unsigned position);

    // Copies up to `count` bytes from the cursor and advances it; returns
    // the number copied, 0 at the end.
    unsigned Read(void* buffer, unsigned count);
    // Copies from the cursor up to a CR or LF, the end, or capacity - 1
    // bytes; after a line break skips every following CR and LF. Returns the
    // zero-terminated buffer, or null at the end or when capacity < 2.
    char* ReadLine(char* buffer, unsigned capacity);
    // Copies the first `count` bytes whatever the cursor; false when fewer
    // are held (those are copied).
    bool CopyData(void* buffer, unsigned count) const;

    // Appends `count` bytes at the end.
    bool Append(const void* data, unsigned count);
    // Appends the text's bytes (without a terminator).
    bool AppendString(const String& text);

    // The name, with "/" as the only separator.
    const String& GetFileName() const;
    void SetFileName(const String& name);

    // Writes the bytes to the file named by the name (a data name to its
    // per-user copy), creating missing directories. A relative name that
    // has no per-user copy (one with a ".." component) is refused with a log
    // line: it would be written outside the per-user folder; so is the name
    // of one of the player's own files (IsPlayerFileName). The bytes go
    // to a temporary file beside the target, named with this process, that
    // then replaces it, so a failed save never leaves a half-written file;
    // a failure is logged and gives false, with the system's reason left as
    // the last error (0 for a name refused before anything was written). Temporary files that earlier
    // interrupted saves of the same file left (by their name, the one this
    // program gives them; no other file beside it) are removed first, but none
    // that a save under way, in this process or another, may still write
    // (younger than a save can take, or of a process that runs). A new file
    // gets the mode a plain create gives, a replacing one the mode of the
    // file it replaces; the process's umask is never changed. The folder is
    // synced after the rename. On success the bytes are emptied
    // and the cursor goes to 0, so what is appended next is a new content.
    bool Save();
    // Sets the name, then saves.
    bool SaveAs(const String& name);

    // Whether Open would find `name` (per-user copy, packages or disk),
    // without telling the FileLoadListener.
    static bool Exists(const String& name);

    // Replaces the bytes (cursor back to 0); the way packages hand over an
    // entry they have read.
    void SetBytes(std::vector<unsigned char>&& bytes);

private:
    bool OpenFromDisk(const std::string& path);
    // The packages, then the disk: what is shipped under the name.
    bool OpenShipped();
    bool SetAsideAndOpenShipped(const std::string& copy, const char* reason);

    std::vector<unsigned char> m_bytes;
    String m_name;
    // The per-user copy the bytes came from; empty when they did not.
    std::string m_userCopy;
    unsigned m_position = 0;
};
