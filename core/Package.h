#pragma once
#include "core/String.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <unzip.h>

class MemoryFile;

// One opened content package (a zip archive). Entry names are looked up
// without regard to letter case through an index made once at opening.
class Package {
public:
    // Opens the archive; null when it cannot be opened.
    static std::unique_ptr<Package> Open(const char* path);
    ~Package();
    Package(const Package&) = delete;
    Package& operator=(const Package&) = delete;

    // A new MemoryFile named `name` holding the entry's bytes; null when the entry is absent, empty, larger than
    // MaxEntrySize, claims more than its stored bytes can hold (see
    // ClaimFits), damaged (CRC mismatch, data that does not inflate) or
    // cannot be read. All but the first two are logged with the entry's
    // name. Nothing is allocated for a claim that is refused.
    std::unique_ptr<MemoryFile> ReadFile(const char* name);
    // Whether the archive holds a non-empty entry of that name, without
    // reading it.
    bool Contains(const char* name) const;
    // The names of the non-empty entries as stored, in archive order.
    const std::vector<std::string>& EntryNames() const { return m_names; }
    // Closes the archive; later reads miss.
    void Close();

    // Entries above this uncompressed size are refused rather than trusted:
    // the largest picture the engine takes (4096 x 4096 RGBA, stored), far
    // above any shipped entry.
    static constexpr unsigned long MaxEntrySize = 64ul * 1024ul * 1024ul;
    // Deflate codes a match of 258 bytes in 2 bits at best.
    static constexpr unsigned long MaxDeflateRatio = 1032ul;

    // Whether an entry's uncompressed size can be true: its stored bytes lie
    // within the archive (of archiveSize bytes) and a stored entry is as
    // long as them, a compressed one no longer than they can inflate to.
    static bool ClaimFits(int method, unsigned long compressed, unsigned long uncompressed,
                          unsigned long long archiveSize);

private:
    Package(unzFile handle, const char* path);
    void LogDamage(const char* name, const char* what) const;

    unzFile m_handle = nullptr;
    // The archive's file name, for the log, and its size in bytes.
    std::string m_path;
    unsigned long long m_size = 0;
    // Lower-cased entry name -> position of its first entry in the archive.
    std::unordered_map<std::string, unz_file_pos> m_entries;
    std::vector<std::string> m_names;
};
