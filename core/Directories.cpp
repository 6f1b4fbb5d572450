#include "core/Directories.h"

#include "platform/LastError.h"
#include "platform/UserFolder.h"

#include <cerrno>
#include <sys/stat.h>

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
        if (::mkdir(prefix.c_str(), 0777) != 0 && errno == ENOENT) {
            platform::LastError::SetFromErrno();
            return false;
        }
    }
    return true;
}
