#pragma once
#include <filesystem>
#include <string>

// Makes `folder` the working folder for one test, so that the game reads its
// "data/..." names from there as the program does, and restores the old one.
class WorkingFolder {
public:
    explicit WorkingFolder(const std::string& folder) : m_old(std::filesystem::current_path())
    {
        std::filesystem::current_path(folder);
    }
    ~WorkingFolder()
    {
        std::error_code ignored;
        std::filesystem::current_path(m_old, ignored);
    }
    WorkingFolder(const WorkingFolder&) = delete;
    WorkingFolder& operator=(const WorkingFolder&) = delete;

private:
    std::filesystem::path m_old;
};
