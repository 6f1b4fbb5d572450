#include "core/Log.h"

#include "core/Utf8.h"
#include "platform/LastError.h"
#include "platform/OwnFile.h"

#include <cerrno>
#include <cstdarg>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace {
constexpr size_t kLineBufferSize = 8192;

// How many bytes at `text` (of the `left` there) are written as they are:
// one printable ASCII character, the tab or the line feed that log texts
// use, or one well-formed UTF-8 sequence (no overlong form, no surrogate,
// nothing above U+10FFFF). 0 for a byte written as \xHH: a control
// character, or a byte that is not UTF-8.
size_t KeptLength(const unsigned char* text, size_t left)
{
    const unsigned char lead = text[0];
    if (lead < 0x80)
        return (lead >= 0x20 || lead == '\t' || lead == '\n') && lead != 0x7F ? 1 : 0;
    return utf8::WellFormedLength(text, left);
}

// Lines may quote what a damaged file holds: every byte KeptLength does not
// keep is written as \xHH, so the log stays UTF-8 text. False when nothing
// needs escaping.
bool EscapeForLog(const char* text, size_t length, std::string& escaped)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(text);
    size_t copied = 0;
    bool changed = false;
    for (size_t i = 0; i < length;) {
        const size_t kept = KeptLength(bytes + i, length - i);
        if (kept != 0) {
            i += kept;
            continue;
        }
        if (!changed)
            escaped.clear();
        escaped.append(text + copied, i - copied);
        char code[5];
        std::snprintf(code, sizeof(code), "\\x%02x", bytes[i]);
        escaped += code;
        copied = ++i;
        changed = true;
    }
    if (changed)
        escaped.append(text + copied, length - copied);
    return changed;
}

} // namespace

std::unique_ptr<Log> Log::s_global;

void Log::FileCloser::operator()(FILE* file) const
{
    if (file)
        std::fclose(file);
}

Log::Log(const char* path) : m_path(path ? path : "") {}

void Log::Create(const char* path)
{
    s_global.reset();
    s_global.reset(new Log(path));
}

Log* Log::Get()
{
    return s_global.get();
}

bool Log::OpenFile()
{
    if (m_file)
        return true;
    // Not inherited by programs this one starts, never through a link.
    const int fd = platform::OpenOwnFile(m_path.Std(), O_WRONLY | O_APPEND | O_CREAT, m_replaced);
    if (fd >= 0) {
        m_file.reset(::fdopen(fd, "a"));
        if (!m_file)
            ::close(fd);
    }
    if (m_file)
        return true;
    if (!m_failed)
        std::fprintf(stderr, "Log : Could not open '%s' (%s); the log continues here\n", m_path.c_str(),
                     std::strerror(errno));
    m_failed = true;
    return false;
}

void Log::Clear()
{
    if (!s_global || s_global->m_path.empty())
        return;
    Log& log = *s_global;
    const char* path = log.m_path.c_str();
    if (log.m_file) {
        // Appending writes always land at the end, so emptying the open
        // file is enough.
        std::fflush(log.m_file.get());
        if (::ftruncate(::fileno(log.m_file.get()), 0) != 0)
            std::fprintf(stderr, "Log::Clear : Could not empty '%s': %s\n", path, std::strerror(errno));
        return;
    }
    // Without creating it; what is no plain file of its own gives way to
    // an empty one.
    const int fd = platform::OpenOwnFile(log.m_path.Std(), O_WRONLY | O_TRUNC, log.m_replaced);
    if (fd >= 0)
        ::close(fd);
}

void Log::TellReplacement(FILE* file)
{
    if (m_replaced.link)
        std::fprintf(file, "Log : '%s' was a link; a plain file of its own took its place\r\n", m_path.c_str());
    if (!m_replaced.keptAs.empty())
        std::fprintf(file, "Log : '%s' was %s; it was kept as '%s' and a plain file of its own took its place\r\n",
                     m_path.c_str(), m_replaced.what.c_str(), m_replaced.keptAs.c_str());
    m_replaced = platform::OwnFileReplacement();
}

void Log::WriteLine(const char* text)
{
    if (m_path.empty())
        return;
    char line[kLineBufferSize];
    std::snprintf(line, sizeof(line), "%s", text ? text : "");
    WriteText(line, std::strlen(line));
}

void Log::WriteText(const char* text, size_t length)
{
    std::string escaped;
    const char* line = text;
    if (EscapeForLog(text, length, escaped)) {
        line = escaped.c_str();
        length = escaped.length();
    }
    if (OpenFile()) {
        FILE* file = m_file.get();
        TellReplacement(file);
        const bool written = std::fwrite(line, 1, length, file) == length && std::fwrite("\r\n", 1, 2, file) == 2;
        if (std::fflush(file) == 0 && written) {
            m_failed = false;
            return;
        }
        // A full disk or a lost file: the line goes where it can be seen,
        // and the next one tries the file anew.
        const int error = errno;
        m_file.reset();
        if (!m_failed)
            std::fprintf(stderr, "Log : Could not write '%s' (%s); the log continues here\n", m_path.c_str(),
                         std::strerror(error));
        m_failed = true;
    }
    std::fprintf(stderr, "%s\n", line);
}

void Log::WriteWhole(const char* text)
{
    if (s_global && !s_global->m_path.empty())
        s_global->WriteText(text ? text : "", text ? std::strlen(text) : 0);
}

void Log::Write(const char* text)
{
    if (s_global)
        s_global->WriteLine(text);
}

void Log::Printf(const char* format, ...)
{
    if (!s_global)
        return;
    char buffer[kLineBufferSize];
    va_list args;
    va_start(args, format);
    const int written = std::vsnprintf(buffer, sizeof(buffer), format, args);
    va_end(args);
    if (written < 0)
        buffer[0] = '\0';
    s_global->WriteLine(buffer);
}

void Log::WriteLastError(const char* text)
{
    const int code = platform::LastError::Code();
    if (code == 0)
        return;
    const std::string message = platform::LastError::Message(code);
    Printf("%s : (%i) %s", text ? text : "", code, message.c_str());
    platform::LastError::Set(0);
}
