#pragma once
#include <memory>
#include <string>
#include <vector>

class MemoryFile;
class Package;

// The process-wide ordered list of opened content packages, searched in the
// order they were added.
class PackageList {
public:
    static PackageList& Instance();
    ~PackageList();
    PackageList(const PackageList&) = delete;
    PackageList& operator=(const PackageList&) = delete;

    // Opens and appends the archive; false when it cannot be opened.
    bool Add(const char* path);
    // The first package hit for `name` (a new MemoryFile), or null.
    std::unique_ptr<MemoryFile> Find(const char* name) const;
    // Whether some package holds a non-empty entry of that name (letter
    // case ignored), without reading it.
    bool Contains(const char* name) const;
    // The entry names of every package, as stored, in the order added.
    std::vector<std::string> EntryNames() const;
    // Closes and deletes every package.
    void Clear();
    bool Empty() const { return m_packages.empty(); }

private:
    PackageList() = default;

    std::vector<std::unique_ptr<Package>> m_packages;
};
