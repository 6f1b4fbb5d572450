#include "core/Log.h"

#include "platform/LastError.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace {
constexpr size_t kLineBufferSize = 8192;
}

std::unique_ptr<Log> Log::s_global;

Log::Log(const char* path) : m_path(path) {}

void Log::Create(const char* path)
{
    s_global.reset();
    s_global.reset(new Log(path));
}

Log* Log::Get()
{
    return s_global.get();
}

void Log::Clear()
{
    if (!s_global || s_global->m_path.empty())
        return;
    const char* path = s_global->m_path.c_str();
    FILE* probe = std::fopen(path, "r");
    if (!probe)
        return;
    std::fclose(probe);
    FILE* file = std::fopen(path, "w+");
    if (file)
        std::fclose(file);
}

void Log::WriteLine(const char* text) const
{
    if (m_path.empty())
        return;
    char line[kLineBufferSize];
    std::snprintf(line, sizeof(line), "%s", text ? text : "");
    FILE* file = std::fopen(m_path.c_str(), "a+b");
    if (!file)
        return;
    std::fwrite(line, 1, std::strlen(line), file);
    std::fwrite("\r\n", 1, 2, file);
    std::fclose(file);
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
