#pragma once
#include "core/String.h"

// Told the name of every file MemoryFile opens, before any byte is read, so
// a loading screen can redraw during long loads. One process-wide listener,
// none by default; MemoryFile never owns it.
class FileLoadListener {
public:
    virtual void OnFileLoad(const String& fileName) = 0;
    virtual ~FileLoadListener() = default;

    // The current listener, or null.
    static FileLoadListener* Get();
    // Makes `listener` (may be null) the current one.
    static void Set(FileLoadListener* listener);
};
