#include "game/PlayerFolder.h"

#include "core/Directories.h"
#include "core/PathNames.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <set>
#include <string>
#include <system_error>

namespace {

// A level file's name: ".lvl" after at least one letter, in any case.
bool IsLevelFileName(const std::string& file)
{
    static const char kSuffix[] = ".lvl";
    const size_t length = sizeof(kSuffix) - 1;
    if (file.size() <= length)
        return false;
    for (size_t i = 0; i < length; ++i)
        if (std::tolower(static_cast<unsigned char>(file[file.size() - length + i])) != kSuffix[i])
            return false;
    return true;
}

} // namespace

String PlayerFolder::SaveFolder()
{
    return GetUserFilesFolder() + "data/";
}

bool PlayerFolder::CanWrite() const
{
    return CanWriteInFolder(SaveFolder());
}

std::vector<String> PlayerFolder::UnlistedLevelFiles(const std::vector<String>& listed) const
{
    std::string folder;
    if (!FindUserCopy("data/levels", folder))
        return {};
    // The per-user copies the names lead to, however their letter case is
    // written.
    std::set<std::string> copies;
    for (const String& name : listed) {
        std::string copy;
        if (FindUserCopy(name, copy))
            copies.insert(copy);
    }
    std::vector<std::string> found;
    // Stepped with an error code: a folder that fails half way ends the
    // search where it is.
    std::error_code error;
    const std::filesystem::directory_iterator end;
    for (std::filesystem::directory_iterator it(folder, error); !error && it != end; it.increment(error)) {
        const std::string file = it->path().filename().string();
        std::error_code kind;
        if (IsLevelFileName(file) && it->is_regular_file(kind) && !copies.count(folder + "/" + file) &&
            IsSafeDataPath(("data/levels/" + file).c_str()))
            found.push_back(file);
    }
    std::sort(found.begin(), found.end(), [](const std::string& a, const std::string& b) {
        return a.size() != b.size() ? a.size() < b.size() : a < b;
    });
    std::vector<String> names;
    names.reserve(found.size());
    for (const std::string& file : found)
        names.push_back(("data/levels/" + file).c_str());
    return names;
}
