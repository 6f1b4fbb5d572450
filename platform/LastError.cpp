#include "platform/LastError.h"

#include <cerrno>
#include <cstring>

namespace platform {

namespace {
int g_lastError = 0;
}

int LastError::Code()
{
    return g_lastError;
}

void LastError::Set(int code)
{
    g_lastError = code;
}

void LastError::SetFromErrno()
{
    g_lastError = errno;
}

std::string LastError::Message(int code)
{
    char buffer[256] = {0};
    // GNU strerror_r may return a static text instead of filling the buffer.
    const char* text = strerror_r(code, buffer, sizeof(buffer));
    return text ? std::string(text) : std::string();
}

} // namespace platform
