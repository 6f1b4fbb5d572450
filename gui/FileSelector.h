#pragma once
#include "gui/WidgetContainer.h"
#include "platform/FileDialog.h"

#include <string>
#include <vector>

class Button;
class TextWidget;

// A path shown as text with a "..." button that opens the file-open dialog.
class FileSelector : public WidgetContainer {
public:
    FileSelector(const String& name, int x, int y, int width, int height, const String& initialText);

    void OnEvent(const GuiEvent& event) override;
    virtual void SetupFilter(platform::FileDialog::Request& request) const;
    virtual void OnFileChosen(const String& path) = 0;

    // Runs the dialog. While the game reads a content package, its files
    // are chosen by data name from a list (DataNames); otherwise from the
    // disk, and a choice inside the working folder gives the path relative
    // to it, in the case the chooser gave (a file outside it is refused).
    bool Browse(String& path);
    // The data names the game can open that match `pattern` ("*.hi"): the
    // files below "data/" of the per-user files folder and of the working
    // folder and the entries of the content packages, each once whatever
    // its letter case, sorted without regard to case.
    static std::vector<std::string> DataNames(const std::string& pattern);
    // Where the dialog program is started from (the system's by default).
    void SetSpawner(platform::ProcessSpawner* spawner) { m_spawner = spawner; }
    TextWidget& GetText() { return *m_text; }
    Button& GetBrowseButton() { return *m_browse; }

    // The chosen path relative to the working folder, in the chosen path's
    // case, or false when it lies outside it. Both are compared case-blind
    // after "." and ".." are resolved, as the file layer matches names.
    static bool RelativeToFolder(const String& chosen, const String& folder, String& relative);

private:
    bool ChooseDataName(String& path, platform::ProcessSpawner& spawner);

    TextWidget* m_text;
    Button* m_browse;
    platform::ProcessSpawner* m_spawner = nullptr;
};

// Chooses a Milkshape text file into a bound string.
class TxtFileSelector : public FileSelector {
public:
    TxtFileSelector(const String& name, int x, int y, int width, int height, String* target);
    void SetupFilter(platform::FileDialog::Request& request) const override;
    void OnFileChosen(const String& path) override;

private:
    String* m_target;
};
