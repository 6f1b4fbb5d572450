/*
 * Shows a path beside a browse button and lets the player choose a file. A Click on the button
 * reaches OnEvent, which runs Browse and, only if that succeeds, updates the text and calls
 * OnFileChosen. Browse offers a list of data names when content packages are present, and
 * otherwise opens a file dialog on the working folder. Both routes take their filter from
 * SetupFilter, which derived classes can override, and both check the answer before accepting it.
 */
#include "gui/FileSelector.h"

#include "core/Directories.h"
#include "core/Log.h"
#include "core/PackageList.h"
#include "gui/Button.h"
#include "gui/TextWidget.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <set>
#include <unistd.h>
#include <vector>

namespace {

String WorkingFolder()
{
    std::vector<char> buffer(1024);
    // getcwd fails when the buffer is too small, so each retry makes it four times larger, from
    // 1024 bytes to 16 MiB at the eighth try. A failure with another cause also ends after these
    // tries, with an empty string.
    for (int attempt = 0; attempt < 8; ++attempt) {
        if (getcwd(buffer.data(), buffer.size()))
            return String(buffer.data());
        buffer.resize(buffer.size() * 4);
    }
    return String();
}

// "/a/./b/../c//d" -> "/a/c/d".
String Normalised(const String& path)
{
    std::vector<String> parts;
    for (const String& part : path.Split("/")) {
        if (part.empty() || part == String("."))
            continue;
        if (part == String("..")) {
            // A ".." at the root has nothing to remove and is dropped: "/../a" becomes "/a".
            if (!parts.empty())
                parts.pop_back();
            continue;
        }
        parts.push_back(part);
    }
    String result;
    for (const String& part : parts)
        result += String("/") + part;
    return result.empty() ? String("/") : result;
}

std::string Lowered(std::string text)
{
    // The cast matters for bytes above 127: tolower is undefined for negative values other than
    // EOF, and char may be signed.
    for (char& c : text)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// "*.hi" takes names ending in ".hi" whatever their case; "*.*" and "*"
// take every name.
bool Matches(const std::string& name, const std::string& pattern)
{
    if (pattern.empty() || pattern == "*" || pattern == "*.*")
        return true;
    // Only a leading star is special; the rest is compared as a plain ending. A pattern without a
    // star is an ending too, so "a.txt" takes "data/a.txt".
    const std::string suffix = Lowered(pattern[0] == '*' ? pattern.substr(1) : pattern);
    const std::string lowered = Lowered(name);
    return lowered.size() >= suffix.size() && lowered.compare(lowered.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// Files below `root`/data, named "data/..." from `root`; a tree larger than
// any the game ships is cut.
void AddLooseNames(const std::filesystem::path& root, const std::string& pattern, std::vector<std::string>& names)
{
    constexpr int kMostEntries = 20000;
    // With an error code, a missing data folder ends the loop at once instead of throwing.
    std::error_code failed;
    std::filesystem::recursive_directory_iterator it(root / "data",
                                                     std::filesystem::directory_options::skip_permission_denied,
                                                     failed);
    int seen = 0;
    // Each increment sets the error code anew, so an entry that cannot be examined is skipped
    // without ending the walk. Folders count towards the limit as well as files.
    for (; !failed && it != std::filesystem::recursive_directory_iterator() && seen < kMostEntries;
         it.increment(failed), ++seen) {
        if (!it->is_regular_file(failed))
            continue;
        const std::string name = std::filesystem::relative(it->path(), root, failed).generic_string();
        if (!failed && Matches(name, pattern))
            names.push_back(name);
    }
}

} // namespace

std::vector<std::string> FileSelector::DataNames(const std::string& pattern)
{
    std::vector<std::string> found;
    AddLooseNames(GetUserFilesFolder().Std(), pattern, found);
    for (const std::string& name : PackageList::Instance().EntryNames())
        if (Matches(name, pattern))
            found.push_back(name);
    AddLooseNames(".", pattern, found);
    // Each name once, in the first form found: the per-user copy's, the
    // package's, then the working folder's.
    std::vector<std::string> names;
    std::set<std::string> taken;
    // The lowered name is only the key: of "data/A.hi" and "data/a.hi", the one found first is
    // kept as spelled. This must come before the sort, which loses the order of the sources.
    for (const std::string& name : found)
        if (taken.insert(Lowered(name)).second)
            names.push_back(name);
    std::sort(names.begin(), names.end(),
              [](const std::string& a, const std::string& b) { return Lowered(a) < Lowered(b); });
    return names;
}

FileSelector::FileSelector(const String& name, int xPos, int yPos, int w, int h, const String& initialText)
    : WidgetContainer(name, xPos, yPos, w, h)
{
    m_text = new TextWidget("", 0, 0, w - 30, h, initialText);
    m_browse = new Button("", w - 32, 2, 26, h - 4, "...");
    AddChild(m_text);
    AddChild(m_browse);
    // Brings the button's events to OnEvent, where the target tells them from others.
    m_browse->AddListener(this);
}

void FileSelector::SetupFilter(platform::FileDialog::Request& request) const
{
    request.filterDescription = "All Files (*.*)";
    request.filterPattern = "*.*";
    request.defaultExtension.clear();
}

// With folder "/Home/Game", the choice "/home/game/data/./a.txt" gives "data/a.txt". A relative
// choice or an empty folder is refused, and relative is then left untouched.
bool FileSelector::RelativeToFolder(const String& chosen, const String& folder, String& relative)
{
    if (chosen.empty() || chosen[0] != '/' || folder.empty())
        return false;
    String path = Normalised(chosen);
    String base = Normalised(folder);
    String upperPath = path, upperBase = base;
    upperPath.ToUpper();
    upperBase.ToUpper();
    // The closing slash keeps "/games/ab" from passing as part of "/games/a". The root already
    // ends in one.
    if (upperBase != String("/"))
        upperBase += '/';
    // An equal or shorter path has no name left after the folder, so the folder itself is refused.
    // The same length, slash included, later cuts the prefix from the path.
    if (upperPath.length() <= upperBase.length() || upperPath.substr(0, upperBase.length()) != upperBase)
        return false;
    // The name keeps the case the disk has, so it opens as written.
    relative = path.substr(upperBase.length());
    return true;
}

bool FileSelector::Browse(String& path)
{
    // Lives until Browse returns, so the reference below stays valid on both routes when no other
    // spawner was set.
    platform::PosixSpawner system;
    platform::ProcessSpawner& spawner = m_spawner ? *m_spawner : system;
    if (!PackageList::Instance().Empty())
        return ChooseDataName(path, spawner);

    const String folder = WorkingFolder();
    if (folder.empty()) {
        Log::Write("FileSelector::Browse : the working folder cannot be read");
        return false;
    }
    platform::FileDialog::Request request;
    request.folder = folder.Std();
    SetupFilter(request);
    std::string chosen;
    const platform::FileDialog::Result result = platform::FileDialog::Open(request, chosen, spawner);
    if (result == platform::FileDialog::Result::Unavailable) {
        Log::Write("FileSelector::Browse : no file dialog could be shown (zenity)");
        return false;
    }
    // Reached for the results that need no log entry; path keeps its old value.
    if (result != platform::FileDialog::Result::Chosen)
        return false;
    if (!RelativeToFolder(String(chosen), folder, path)) {
        Log::Printf("FileSelector::Browse : '%s' lies outside the working folder '%s'", chosen.c_str(), folder.c_str());
        return false;
    }
    return true;
}

bool FileSelector::ChooseDataName(String& path, platform::ProcessSpawner& spawner)
{
    platform::FileDialog::Request request;
    SetupFilter(request);
    // The pattern is applied here, while the list is built; the chooser receives only the finished
    // names.
    const std::vector<std::string> names = DataNames(request.filterPattern);
    if (names.empty()) {
        Log::Printf("FileSelector::Browse : the game holds no file '%s'", request.filterPattern.c_str());
        return false;
    }
    std::string chosen;
    const platform::FileDialog::Result result = platform::FileDialog::Choose(request.filterDescription, names, chosen,
                                                                             spawner);
    if (result == platform::FileDialog::Result::Unavailable) {
        Log::Write("FileSelector::Browse : no file dialog could be shown (zenity)");
        return false;
    }
    if (result != platform::FileDialog::Result::Chosen)
        return false;
    // The answer comes back as text from another program, so it counts only if it equals one of
    // the offered names exactly, letter case included.
    if (std::find(names.begin(), names.end(), chosen) == names.end()) {
        Log::Printf("FileSelector::Browse : '%s' is none of the game's files", chosen.c_str());
        return false;
    }
    path = chosen;
    return true;
}

void FileSelector::OnEvent(const GuiEvent& e)
{
    // A double click on the button opens one dialog, because Button::PostEvent turns its second
    // click into Up.
    if (e.code != GuiEvent::Click || e.target != m_browse)
        return;
    String path;
    if (!Browse(path))
        return;
    // The text is set first, so OnFileChosen already finds the new path in the widget.
    m_text->text = path;
    OnFileChosen(path);
}

// The string is not owned and must outlive the selector, which writes to it on a later choice. A
// null target starts with empty text.
TxtFileSelector::TxtFileSelector(const String& name, int xPos, int yPos, int w, int h, String* target)
    : FileSelector(name, xPos, yPos, w, h, target ? *target : String()), m_target(target)
{
}

void TxtFileSelector::SetupFilter(platform::FileDialog::Request& request) const
{
    request.filterDescription = "Milkshape ascii Files (*.txt)";
    request.filterPattern = "*.txt";
    request.defaultExtension = "txt";
}

void TxtFileSelector::OnFileChosen(const String& path)
{
    // Without a target, the choice appears only in the text widget.
    if (m_target)
        *m_target = path;
}
