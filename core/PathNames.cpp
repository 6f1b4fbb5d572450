/*
 * Vets file names as text and finds them on disk whatever their letter case, as two independent
 * halves. CheckDataPath and CheckDataPathList send each name through IsSafeDataPath, which works
 * on a copy with unified separators and does not touch the disk. FindOnDisk splits off a leading
 * "/" and leaves the search to FindOnDiskBelow, which tries the exact spelling before it walks the
 * components and does no vetting itself.
 */
#include "core/PathNames.h"

#include "core/FolderListings.h"
#include "core/Log.h"
#include "core/PlayerFileNames.h"

#include <cctype>
#include <sys/stat.h>

namespace {

// True for folders as well as files, which the component walk in FindOnDiskBelow relies on.
bool Exists(const std::string& path)
{
    struct stat info;
    return ::stat(path.c_str(), &info) == 0;
}

} // namespace

String NormalizeSeparators(const String& name)
{
    String result(name);
    for (char& c : result)
        if (c == '\\')
            c = '/';
    return result;
}

bool IsSafeDataPath(const String& name)
{
    const String path = NormalizeSeparators(name);
    // The system would see only the part before a NUL character.
    if (path.HoldsNul())
        return false;
    if (!path.empty() && path[0] == '/')
        return false;
    if (path.length() >= 2 && path[1] == ':' && std::isalpha(static_cast<unsigned char>(path[0])))
        return false;
    size_t start = 0;
    // The <= also admits an empty last component. For "a\..\b" the second pass has start 2 and end
    // 4 and refuses the name, while "a..b" is one component of length 4 and passes.
    while (start <= path.length()) {
        size_t end = path.find('/', start);
        if (end == String::npos)
            end = path.length();
        if (end - start == 2 && path[start] == '.' && path[start + 1] == '.')
            return false;
        start = end + 1;
    }
    return !IsPlayerFileName(path);
}

bool CheckDataPath(const String& name, const char* caller)
{
    if (IsSafeDataPath(name))
        return true;
    if (IsPlayerFileName(name))
        Log::Printf("%s : Refused file name '%s', the name of one of the player's own files", caller ? caller : "",
                    name.c_str());
    else
        Log::Printf("%s : Refused file name '%s'", caller ? caller : "", name.c_str());
    return false;
}

bool CheckDataPathList(const String& names, char separator, const char* caller)
{
    const std::string& text = names.Std();
    size_t start = 0;
    for (;;) {
        const size_t end = text.find(separator, start);
        const std::string name = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!CheckDataPath(String(name.c_str()), caller))
            return false;
        if (end == std::string::npos)
            return true;
        start = end + 1;
    }
}

bool FindOnDisk(const std::string& path, std::string& found)
{
    if (!path.empty() && path[0] == '/')
        return FindOnDiskBelow("/", path.substr(1), found);
    return FindOnDiskBelow("", path, found);
}

bool FindOnDiskBelow(const std::string& folder, const std::string& relative, std::string& found)
{
    const std::string exact = folder + relative;
    if (Exists(exact)) {
        found = exact;
        return true;
    }
    // Walk the components, keeping each one that exists and matching the
    // others against their folder's entries.
    std::string current = folder;
    size_t start = 0;
    // With "Data/x" below "base/" and only "data" on disk, the first pass replaces "base/Data" by
    // "base/data", and the second looks for "x" in "base/data/".
    while (start < relative.size()) {
        size_t end = relative.find('/', start);
        const bool last = end == std::string::npos;
        if (last)
            end = relative.size();
        const std::string component = relative.substr(start, end - start);
        if (!component.empty()) {
            std::string candidate = current + component;
            if (component != "." && component != ".." && !Exists(candidate)) {
                std::string entry;
                if (!FolderListings::FindEntry(current, component, entry))
                    return false;
                candidate = current + entry;
            }
            current = candidate;
        }
        if (!last)
            current += '/';
        start = end + 1;
    }
    found = current;
    // A trailing "/" and any "." or ".." were appended unchecked, so the whole path is tested once
    // more; `found` is already set even when this gives false.
    return Exists(found);
}
