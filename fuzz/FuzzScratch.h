#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

// The private working folder of a fuzzing process. At first use it is made
// under the system's temporary folder, becomes the working folder and the
// per-user folder, receives a copy of the game's data (so that inputs can
// name shipped files, and a script that saves cannot touch the originals)
// and takes the log ($VORLIX_FUZZ_LOG, else nowhere). It is removed when the process ends.
class FuzzScratch {
public:
    static FuzzScratch& Get();
    ~FuzzScratch();
    FuzzScratch(const FuzzScratch&) = delete;
    FuzzScratch& operator=(const FuzzScratch&) = delete;

    // Writes the bytes to `name` in the folder, creating its folders; the
    // name as the parsers are to be given it (relative to the folder).
    std::string Write(const std::string& name, const uint8_t* data, size_t size) const;
    // Removes a file or folder of that name, if any.
    void Remove(const std::string& name) const;
    const std::string& Path() const { return m_path; }

private:
    FuzzScratch();

    std::string m_path;
};
