/*
 * Builds a throwaway copy of the game's data and moves the process into it, so relative names used
 * by the parsers resolve there. The constructor does this once, through the static in Get(); the
 * destructor undoes it at exit.
 */
#include "fuzz/FuzzScratch.h"

#include "core/Log.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// A source folder that does not exist is skipped without an error.
void CopyData(const fs::path& from, const fs::path& to)
{
    std::error_code ignored;
    if (fs::is_directory(from, ignored))
        fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::overwrite_existing, ignored);
}

} // namespace

FuzzScratch& FuzzScratch::Get()
{
    static FuzzScratch scratch;
    return scratch;
}

FuzzScratch::FuzzScratch()
{
    std::string pattern =
        (fs::temp_directory_path() / ("vorlix-fuzz-" + std::to_string(getuid()) + "-XXXXXX")).string();
    // mkdtemp replaces the six X in place, so pattern holds the real folder name afterwards.
    if (!mkdtemp(pattern.data())) {
        std::perror("vorlix fuzz: no scratch folder");
        std::abort();
    }
    m_path = pattern;
    CopyData(fs::path(VORLIX_SOURCE_DIR) / "data", fs::path(m_path) / "data");
    // Copied second, so a generated file replaces a source file of the same relative name.
    CopyData(fs::path(VORLIX_GENERATED_DATA) / "data", fs::path(m_path) / "data");
    fs::current_path(m_path);
    setenv("XDG_DATA_HOME", m_path.c_str(), 1);
    // Log lines are formatted as usual, and written nowhere unless
    // VORLIX_FUZZ_LOG names a file (to see why an input was refused).
    const char* log = std::getenv("VORLIX_FUZZ_LOG");
    Log::Create(log && *log ? log : "/dev/null");
}

FuzzScratch::~FuzzScratch()
{
    std::error_code ignored;
    // The process steps out of the folder before it is deleted.
    fs::current_path(fs::temp_directory_path(), ignored);
    fs::remove_all(m_path, ignored);
}

std::string FuzzScratch::Write(const std::string& name, const uint8_t* data, size_t size) const
{
    const fs::path path = fs::path(m_path) / name;
    std::error_code ignored;
    fs::create_directories(path.parent_path(), ignored);
    // Truncating matters because targets reuse one name: a short input must not keep the tail of a
    // longer one before it.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    return name;
}

void FuzzScratch::Remove(const std::string& name) const
{
    std::error_code ignored;
    fs::remove_all(fs::path(m_path) / name, ignored);
}
