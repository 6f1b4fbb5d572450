#include "core/Directories.h"

#include "core/FolderListings.h"
#include "core/PathNames.h"

#include "platform/LastError.h"
#include "platform/UserFolder.h"

#include <cerrno>
#include <fcntl.h>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

bool GetUserDataFolder(String& folder)
{
    std::string found;
    if (!platform::GetApplicationDataFolder(found))
        return false;
    folder = found + "/";
    return true;
}

bool CreateDirectories(const String& path)
{
    const std::string& text = path.Std();
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '/' && text[i] != '\\')
            continue;
        // The empty prefix before the root of an absolute path is no directory.
        if (i == 0)
            continue;
        std::string prefix = text.substr(0, i);
        for (char& c : prefix)
            if (c == '\\')
                c = '/';
        if (::mkdir(prefix.c_str(), 0777) == 0) {
            FolderListings::Forget();
            continue;
        }
        // A folder that is there already is what was wanted, whatever else
        // mkdir says of it (a read-only parent, say).
        const int failure = errno;
        struct stat info;
        if (::stat(prefix.c_str(), &info) == 0 && S_ISDIR(info.st_mode))
            continue;
        platform::LastError::Set(failure == EEXIST ? ENOTDIR : failure);
        return false;
    }
    return true;
}

bool CanWriteInFolder(const String& folder)
{
    if (!CreateDirectories(folder))
        return false;
    // A name no file of the program takes, made unique by the system.
    std::string probe = NormalizeSeparators(folder).Std() + ".write-check.XXXXXX";
    const int fd = ::mkostemp(&probe[0], O_CLOEXEC);
    if (fd < 0) {
        platform::LastError::SetFromErrno();
        return false;
    }
    ::close(fd);
    ::unlink(probe.c_str());
    FolderListings::Forget();
    return true;
}

String GetUserFilesFolder()
{
    String folder;
    GetUserDataFolder(folder);
    return folder + "Kestrine/Vorlix/";
}

String UserCopyOf(const String& name)
{
    const String path = NormalizeSeparators(name);
    if (path.empty() || !IsSafeDataPath(path))
        return String();
    const String folder = GetUserFilesFolder();
    if (path.Std().compare(0, folder.length(), folder.Std()) == 0)
        return String();
    return folder + path;
}

bool FindUserCopy(const String& name, std::string& found)
{
    const String path = NormalizeSeparators(name);
    if (UserCopyOf(path).empty())
        return false;
    // Only the name's own components need matching: the folder is the
    // system's, and a missing one ends the search at its first entry.
    return FindOnDiskBelow(GetUserFilesFolder().Std(), path.Std(), found);
}
