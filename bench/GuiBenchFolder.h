#pragma once
// What the GUI benchmarks share: a scratch game folder holding the shipped
// GUI files as the working folder, one window for the whole run, and the
// size of a widget tree.
#include "core/Log.h"
#include "gui/WidgetContainer.h"
#include "render/OGL.h"

#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <unistd.h>

class GameFolder {
public:
    // The shipped GUI files by default: the text files from the source tree,
    // the pictures as the build makes them, and the editor's font.
    explicit GameFolder(std::initializer_list<const char*> folders = {"data/gui", "ZereriData"})
    {
        namespace fs = std::filesystem;
        m_old = fs::current_path();
        m_folder = fs::temp_directory_path() / ("vorlix-gui-bench-" + std::to_string(::getpid()));
        for (const char* folder : folders) {
            fs::create_directories(m_folder / folder);
            for (const char* root : {VORLIX_SOURCE_DIR, VORLIX_GENERATED_DATA})
                if (fs::exists(fs::path(root) / folder))
                    fs::copy(fs::path(root) / folder, m_folder / folder,
                             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        }
        fs::current_path(m_folder);
        Log::Create((m_folder / "Vorlix.log").c_str());
    }
    ~GameFolder()
    {
        std::filesystem::current_path(m_old);
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }

private:
    std::filesystem::path m_old;
    std::filesystem::path m_folder;
};

// The run's window on the X display, opened at the first call; false
// without a display.
inline bool OpenBenchWindow(int width, int height)
{
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display)
        return false;
    static bool open = rnd::OGL::GetInstance().Initiate("Vorlix", width, height, 32, false, 0, 0, 101).empty();
    return open;
}

// The widget and everything inside it.
inline int CountWidgets(const Widget& w)
{
    int n = 1;
    if (auto c = dynamic_cast<const WidgetContainer*>(&w))
        for (const Widget* child : c->GetChildren())
            n += CountWidgets(*child);
    return n;
}
