#pragma once
#include "platform/Cursor.h"
#include "platform/FileDialog.h"

#include <string>
#include <vector>

namespace testing_support {

// Stands in for the file-chooser process: records the arguments and whether
// the cursor was shown at the call, and answers with the given output and
// exit status (or fails to start).
class ScriptedSpawner : public platform::ProcessSpawner {
public:
    bool Run(const std::vector<std::string>& arguments, std::string& out, int& exitStatus) override
    {
        seen = arguments;
        cursorShown = platform::Cursor::IsShown();
        out = output;
        exitStatus = status;
        return starts;
    }
    std::vector<std::string> seen;
    bool cursorShown = false;
    std::string output;
    int status = 0;
    bool starts = true;
};

} // namespace testing_support
