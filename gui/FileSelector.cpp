#include "gui/FileSelector.h"

#include "core/Log.h"
#include "gui/Button.h"
#include "gui/TextWidget.h"

#include <cctype>
#include <unistd.h>
#include <vector>

namespace {

String WorkingFolder()
{
    std::vector<char> buffer(1024);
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

} // namespace

FileSelector::FileSelector(const String& name, int xPos, int yPos, int w, int h, const String& initialText)
    : WidgetContainer(name, xPos, yPos, w, h)
{
    m_text = new TextWidget("", 0, 0, w - 30, h, initialText);
    m_browse = new Button("", w - 32, 2, 26, h - 4, "...");
    AddChild(m_text);
    AddChild(m_browse);
    m_browse->AddListener(this);
}

void FileSelector::SetupFilter(platform::FileDialog::Request& request) const
{
    request.filterDescription = "All Files (*.*)";
    request.filterPattern = "*.*";
    request.defaultExtension.clear();
}

bool FileSelector::RelativeToFolder(const String& chosen, const String& folder, String& relative)
{
    if (chosen.empty() || chosen[0] != '/' || folder.empty())
        return false;
    String path = Normalised(chosen);
    String base = Normalised(folder);
    String upperPath = path, upperBase = base;
    upperPath.ToUpper();
    upperBase.ToUpper();
    if (upperBase != String("/"))
        upperBase += '/';
    if (upperPath.length() <= upperBase.length() || upperPath.substr(0, upperBase.length()) != upperBase)
        return false;
    // The name keeps the case the disk has, so it opens as written.
    relative = path.substr(upperBase.length());
    return true;
}

bool FileSelector::Browse(String& path)
{
    const String folder = WorkingFolder();
    if (folder.empty()) {
        Log::Write("FileSelector::Browse : the working folder cannot be read");
        return false;
    }
    platform::FileDialog::Request request;
    request.folder = folder.Std();
    SetupFilter(request);
    std::string chosen;
    platform::PosixSpawner system;
    platform::ProcessSpawner& spawner = m_spawner ? *m_spawner : system;
    const platform::FileDialog::Result result = platform::FileDialog::Open(request, chosen, spawner);
    if (result == platform::FileDialog::Result::Unavailable) {
        Log::Write("FileSelector::Browse : no file dialog could be shown (zenity)");
        return false;
    }
    if (result != platform::FileDialog::Result::Chosen)
        return false;
    if (!RelativeToFolder(String(chosen), folder, path)) {
        Log::Printf("FileSelector::Browse : '%s' lies outside the working folder '%s'", chosen.c_str(), folder.c_str());
        return false;
    }
    return true;
}

void FileSelector::OnEvent(const GuiEvent& e)
{
    if (e.code != GuiEvent::Click || e.target != m_browse)
        return;
    String path;
    if (!Browse(path))
        return;
    m_text->text = path;
    OnFileChosen(path);
}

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
    if (m_target)
        *m_target = path;
}
