/*
 * Keeps the commands' shared error text in a function-local static, which is constructed on first
 * use.
 */
#include "editor/EditCommand.h"

#include "core/Log.h"

namespace {

String& CommandError()
{
    static String text;
    return text;
}

} // namespace

void SetCommandError(const String& text)
{
    CommandError() = text;
    if (!text.empty())
        Log::Write(text.c_str());
}

const String& GetCommandError()
{
    return CommandError();
}
