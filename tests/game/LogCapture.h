#pragma once
#include "core/Log.h"
#include "support/TempFolder.h"

#include <string>
#include <vector>

// Points the global log at a file in a temporary folder for one test and
// reads back the lines written since.
class LogCapture {
public:
    LogCapture() : m_path(m_folder / "Vorlix.log")
    {
        Log::Create(m_path.c_str());
        Log::Clear();
    }

    std::vector<std::string> Lines() const
    {
        std::vector<std::string> lines;
        const std::string text = testing_support::ReadWholeFile(m_path);
        size_t start = 0;
        while (start < text.size()) {
            size_t end = text.find("\r\n", start);
            if (end == std::string::npos)
                end = text.size();
            lines.push_back(text.substr(start, end - start));
            start = end + 2;
        }
        return lines;
    }

    // Everything written since, for a failure's message.
    std::string Text() const { return testing_support::ReadWholeFile(m_path); }
    // Forgets what was written so far.
    void Clear() const { Log::Clear(); }

    // How many lines contain the text.
    int Count(const std::string& text) const
    {
        int n = 0;
        for (const std::string& line : Lines())
            if (line.find(text) != std::string::npos)
                ++n;
        return n;
    }

private:
    testing_support::TempFolder m_folder;
    std::string m_path;
};
