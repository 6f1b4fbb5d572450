#pragma once
#include "core/String.h"

#include <memory>

// The one process-wide log file. Each line is appended with CR LF through a
// file opened and closed for that line, so it is on disk when the call returns.
// The writing operations act on the global log and do nothing before Create.
class Log {
public:
    // Replaces the global log by a new one for `path`.
    static void Create(const char* path);
    // The global log, or null before Create.
    static Log* Get();

    // Empties the file if it exists; a missing file stays missing.
    static void Clear();
    // Appends one line; a text of more than 8191 characters is cut.
    static void Write(const char* text);
    static void Printf(const char* format, ...) __attribute__((format(printf, 1, 2)));
    // "%s : (%i) %s" with the text and the system's last error, then clears
    // the error; nothing when there is no error.
    static void WriteLastError(const char* text);

    const String& Path() const { return m_path; }

private:
    explicit Log(const char* path);
    void WriteLine(const char* text) const;

    String m_path;
    static std::unique_ptr<Log> s_global;
};
