#pragma once
#include "core/Log.h"

#include "support/TempFolder.h"

#include <string>

namespace testing_support {

// Points the global log at a file of its own for one test and reads it back.
class LogCapture {
public:
    LogCapture() : m_path(m_folder / "test.log") { Log::Create(m_path.c_str()); }
    ~LogCapture() { Log::Create(""); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
    std::string Text() const { return ReadWholeFile(m_path); }
    bool Contains(const std::string& text) const { return Text().find(text) != std::string::npos; }

private:
    TempFolder m_folder;
    std::string m_path;
};

} // namespace testing_support
