#pragma once
#include "core/String.h"
#include "platform/OwnFile.h"

#include <cstdio>
#include <memory>

// The one process-wide log file. Each line is appended with CR LF to a file
// opened at the first line and kept open, and is flushed before the call
// returns. While the file cannot be opened or written, the lines go to
// standard error instead (after one line that says why), so a read-only
// folder or a full disk still shows them; each later line tries the file
// again. The file is never reached through a link: a link at the path is
// replaced by a plain file (what it names stays as it is), and anything else
// there that is no plain file of its own (a pipe, a folder, a second name of
// another file, a file that cannot be opened) is kept as "<path>.bad" for a
// plain file (OpenOwnFile); the log's next line says so. Neither opening nor
// emptying it ever waits. Every line is UTF-8: control characters but the tab
// and the line feed, and bytes that are not UTF-8, are written as "\xHH",
// whether a format or what it quotes brings them. The writing operations act
// on the global log and do nothing before Create or
// for an empty path.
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
    // Appends one line however long it is: a list the driver gives, which no
    // line buffer bounds.
    static void WriteWhole(const char* text);
    static void Printf(const char* format, ...) __attribute__((format(printf, 1, 2)));
    // "%s : (%i) %s" with the text and the system's last error, then clears
    // the error; nothing when there is no error.
    static void WriteLastError(const char* text);

    const String& Path() const { return m_path; }

private:
    struct FileCloser {
        void operator()(FILE* file) const;
    };

    explicit Log(const char* path);
    void WriteLine(const char* text);
    void WriteText(const char* text, size_t length);
    // Writes what gave way at the path, once.
    void TellReplacement(FILE* file);
    // Opens the file unless it is open; false, leaving standard error to
    // take the line, when it cannot be opened.
    bool OpenFile();

    String m_path;
    std::unique_ptr<FILE, FileCloser> m_file;
    // Set while the file fails, so that the reason is told once.
    bool m_failed = false;
    // What gave way to a plain file at the path, which the next line
    // written tells first.
    platform::OwnFileReplacement m_replaced;
    static std::unique_ptr<Log> s_global;
};
