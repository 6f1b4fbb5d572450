#pragma once
#include <string>

namespace platform {

// The last-error slot: the stand-ins record why a system call failed, and the
// log reads it back. Code 0 means no error.
class LastError {
public:
    static int Code();
    static void Set(int code);
    // Records a code with the library's own description of the failure (an
    // SDL or GLX message), which Message then gives for that code.
    static void SetWithText(int code, const char* text);
    // Records errno as the last error.
    static void SetFromErrno();
    // The system's message text for a code.
    static std::string Message(int code);
};

} // namespace platform
