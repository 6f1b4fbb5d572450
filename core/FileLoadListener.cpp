/*
 * Keeps a bare pointer, so the current listener must outlive its registration.
 */
#include "core/FileLoadListener.h"

namespace {
FileLoadListener* g_listener = nullptr;
}

FileLoadListener* FileLoadListener::Get()
{
    return g_listener;
}

void FileLoadListener::Set(FileLoadListener* listener)
{
    g_listener = listener;
}
