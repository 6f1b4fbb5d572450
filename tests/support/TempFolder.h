/*
 * Gives a test a scratch folder and helpers that read, write and look for files by whole path. The
 * constructor makes the folder and can point XDG_DATA_HOME at it; the destructor puts the variable
 * back and then deletes the folder with its contents. The variable belongs to the whole process,
 * so folders that set it must end in the reverse order of their making.
 */
#pragma once
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

#include <filesystem>

namespace testing_support {

// A fresh folder under the system's temporary folder, removed again when the
// test ends. With `asUserFolder` it also becomes the per-user folder
// ($XDG_DATA_HOME) for the test's duration.
class TempFolder {
public:
    explicit TempFolder(bool asUserFolder = false)
    {
        // mkdtemp writes the final name over the six X's, so it needs a string it may change.
        std::string pattern = (std::filesystem::temp_directory_path() /
                               ("vorlix-test-" + std::to_string(getuid()) + "-XXXXXX")).string();
        char* made = mkdtemp(pattern.data());
        m_path = made ? made : "";
        if (asUserFolder) {
            const char* old = std::getenv("XDG_DATA_HOME");
            // Unset and empty are told apart, so an unset variable is unset again afterwards.
            m_hadOld = old != nullptr;
            if (old)
                m_old = old;
            setenv("XDG_DATA_HOME", m_path.c_str(), 1);
            m_setUserFolder = true;
        }
    }
    ~TempFolder()
    {
        if (m_setUserFolder) {
            if (m_hadOld)
                setenv("XDG_DATA_HOME", m_old.c_str(), 1);
            else
                unsetenv("XDG_DATA_HOME");
        }
        // With an error code remove_all reports a failure instead of throwing out of the
        // destructor.
        std::error_code ignored;
        if (!m_path.empty())
            std::filesystem::remove_all(m_path, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& Path() const { return m_path; }
    std::string operator/(const std::string& name) const { return m_path + "/" + name; }

private:
    std::string m_path;
    std::string m_old;
    bool m_hadOld = false;
    bool m_setUserFolder = false;
};

inline std::string ReadWholeFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

inline void WriteWholeFile(const std::string& path, const std::string& bytes)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

inline bool FileExists(const std::string& path)
{
    return std::filesystem::exists(path);
}

} // namespace testing_support
