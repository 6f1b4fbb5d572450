#include "core/Log.h"

#include "platform/LastError.h"

#include <cerrno>
#include <cstdarg>
#include <cstring>
#include <unistd.h>

namespace {
constexpr size_t kLineBufferSize = 8192;
}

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
    // Not inherited by programs this one starts.
    m_file.reset(std::fopen(m_path.c_str(), "abe"));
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
    FILE* probe = std::fopen(path, "re");
    if (!probe)
        return;
    std::fclose(probe);
    FILE* file = std::fopen(path, "we");
    if (file)
        std::fclose(file);
}

void Log::WriteLine(const char* text)
{
    if (m_path.empty())
        return;
    char line[kLineBufferSize];
    std::snprintf(line, sizeof(line), "%s", text ? text : "");
    WriteText(line, std::strlen(line));
}

void Log::WriteText(const char* line, size_t length)
{
    if (OpenFile()) {
        FILE* file = m_file.get();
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
