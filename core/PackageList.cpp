/*
 * Searches the opened packages in the order they were added, so for a name held by several the
 * earliest usable entry wins. Add appends, and Find and Contains stop at their first hit.
 */
#include "core/PackageList.h"

#include "core/MemoryFile.h"
#include "core/Package.h"

PackageList& PackageList::Instance()
{
    static PackageList list;
    return list;
}

PackageList::~PackageList()
{
    Clear();
}

bool PackageList::Add(const char* path)
{
    std::unique_ptr<Package> package = Package::Open(path);
    if (!package)
        return false;
    m_packages.push_back(std::move(package));
    return true;
}

std::unique_ptr<MemoryFile> PackageList::Find(const char* name) const
{
    // A null result moves on, so an entry refused or damaged in one package can still come from a
    // later one.
    for (const auto& package : m_packages)
        if (std::unique_ptr<MemoryFile> file = package->ReadFile(name))
            return file;
    return nullptr;
}

bool PackageList::Contains(const char* name) const
{
    for (const auto& package : m_packages)
        if (package->Contains(name))
            return true;
    return false;
}

std::vector<std::string> PackageList::EntryNames() const
{
    std::vector<std::string> names;
    for (const auto& package : m_packages)
        names.insert(names.end(), package->EntryNames().begin(), package->EntryNames().end());
    return names;
}

void PackageList::Clear()
{
    m_packages.clear();
}
