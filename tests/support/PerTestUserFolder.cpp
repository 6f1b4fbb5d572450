// Every test gets a per-user folder of its own ($XDG_DATA_HOME), made
// before it starts and removed after it ends: the program keeps the files it
// writes under data names there and reads them before any other copy, so a
// folder shared between tests would let one test's saves reach another.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

class PerTestUserFolder : public ::testing::EmptyTestEventListener {
public:
    void OnTestStart(const ::testing::TestInfo&) override
    {
        const char* old = std::getenv("XDG_DATA_HOME");
        m_hadOld = old != nullptr;
        m_old = old ? old : "";
        std::string pattern =
            (std::filesystem::temp_directory_path() / ("vorlix-user-" + std::to_string(getuid()) + "-XXXXXX")).string();
        if (!mkdtemp(pattern.data()))
            return;
        m_folder = pattern;
        setenv("XDG_DATA_HOME", m_folder.c_str(), 1);
    }
    void OnTestEnd(const ::testing::TestInfo&) override
    {
        if (m_folder.empty())
            return;
        if (m_hadOld)
            setenv("XDG_DATA_HOME", m_old.c_str(), 1);
        else
            unsetenv("XDG_DATA_HOME");
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
        m_folder.clear();
    }

private:
    std::string m_folder;
    std::string m_old;
    bool m_hadOld = false;
};

const bool g_installed = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new PerTestUserFolder);
    return true;
}();

} // namespace
