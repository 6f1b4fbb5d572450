/*
 * Keeps one error code for the whole program with an optional text; each setter replaces both, so
 * a text never outlives the code it came with.
 */
#include "platform/LastError.h"

#include <cerrno>
#include <cstring>

namespace platform {

namespace {
int g_lastError = 0;
std::string g_lastText;
} // namespace

int LastError::Code()
{
    return g_lastError;
}

void LastError::Set(int code)
{
    g_lastError = code;
    g_lastText.clear();
}

void LastError::SetWithText(int code, const char* text)
{
    g_lastError = code;
    g_lastText = text ? text : "";
}

void LastError::SetFromErrno()
{
    Set(errno);
}

std::string LastError::Message(int code)
{
    // The stored text answers only for the code it was set with; 0 and other codes get the
    // system's text.
    if (code != 0 && code == g_lastError && !g_lastText.empty())
        return g_lastText;
    char buffer[256] = {0};
    // GNU strerror_r may return a static text instead of filling the buffer.
    const char* text = strerror_r(code, buffer, sizeof(buffer));
    return text ? std::string(text) : std::string();
}

} // namespace platform
