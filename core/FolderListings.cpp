#include "core/FolderListings.h"

#include <cctype>
#include <dirent.h>
#include <map>
#include <memory>
#include <vector>

namespace {

struct DirCloser {
    void operator()(DIR* dir) const
    {
        if (dir)
            ::closedir(dir);
    }
};

struct Listings {
    int scopes = 0;
    long reads = 0;
    // Per folder its names, or none when it could not be read.
    std::map<std::string, std::unique_ptr<std::vector<std::string>>> kept;
};

Listings& State()
{
    static Listings listings;
    return listings;
}

bool SameIgnoringCase(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// The folder's names in the order the system gives them; null when it
// cannot be read.
std::unique_ptr<std::vector<std::string>> ReadFolder(const std::string& folder)
{
    ++State().reads;
    std::unique_ptr<DIR, DirCloser> dir(::opendir(folder.empty() ? "." : folder.c_str()));
    if (!dir)
        return nullptr;
    auto names = std::make_unique<std::vector<std::string>>();
    while (const dirent* item = ::readdir(dir.get()))
        names->emplace_back(item->d_name);
    return names;
}

bool FindIn(const std::vector<std::string>* names, const std::string& name, std::string& entry)
{
    if (!names)
        return false;
    // The first match in the folder's own order, as a read of the folder
    // finds it.
    for (const std::string& candidate : *names)
        if (SameIgnoringCase(name, candidate)) {
            entry = candidate;
            return true;
        }
    return false;
}

} // namespace

FolderListings::Scope::Scope()
{
    ++State().scopes;
}

FolderListings::Scope::~Scope()
{
    if (--State().scopes == 0)
        Forget();
}

bool FolderListings::FindEntry(const std::string& folder, const std::string& name, std::string& entry)
{
    Listings& state = State();
    if (state.scopes == 0)
        return FindIn(ReadFolder(folder).get(), name, entry);
    auto kept = state.kept.find(folder);
    if (kept == state.kept.end())
        kept = state.kept.emplace(folder, ReadFolder(folder)).first;
    return FindIn(kept->second.get(), name, entry);
}

void FolderListings::Forget()
{
    State().kept.clear();
}

long FolderListings::Reads()
{
    return State().reads;
}
