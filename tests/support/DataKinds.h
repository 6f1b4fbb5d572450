#pragma once
// The kinds of files the shipped data holds, each with the loader that reads
// it. The data checks take the files they load from here by kind, so a file
// added to data/ is checked with no list to update, and a file of a kind no
// loader reads is found (it has no kind).
#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <system_error>
#include <vector>

namespace testing_support {

struct DataKind {
    const char* name;
    // A file is of the kind when its name ends with `ending` and, where
    // `folder` is not empty, lies below that folder. The first match counts.
    const char* folder;
    const char* ending;
    const char* loader;
};

inline const std::vector<DataKind>& DataKinds()
{
    static const std::vector<DataKind> kinds = {
        {"level list", "", "data/Levels.xml", "LevelList"},
        {"level", "data/levels/", ".lvl", "Game::LoadLevel"},
        {"game description", "data/", ".game", "GameDescription"},
        {"collision model", "data/models/collision/", ".txt", "CollisionMeshCache"},
        {"model", "data/models/", ".txt", "MilkshapeModel"},
        {"model", "data/pad/", ".txt", "MilkshapeModel"},
        {"model", "data/backgrounds/", ".txt", "MilkshapeModel"},
        {"hierarchy", "data/", ".hi", "LoadHierarchy"},
        {"animation", "data/", ".anim", "AnimatedModel"},
        {"mesh configuration", "data/", ".mcfg", "MeshConfig"},
        {"shader", "data/", ".shader", "Shader"},
        {"shader", "data/", ".params", "Shader"},
        {"texture", "data/", ".tex", "Texture"},
        {"texture script", "data/", ".txs", "TextureScriptParser"},
        {"texture script", "data/", ".texscript", "TextureScriptParser"},
        {"light", "data/", ".light", "Light"},
        {"billboard", "data/", ".billboard", "BillboardTemplate"},
        {"sprite emitter", "data/", ".emitter", "SpriteEmitterTemplate"},
        {"beam", "data/", ".beam", "BeamEmitter"},
        {"bitmap font", "data/", ".bmfont", "BitmapFont"},
        {"picture", "data/", ".png", "Texture"},
        {"picture", "data/", ".tga", "Texture"},
        {"picture", "data/", ".jpg", "Texture"},
        {"sound", "data/", ".wav", "SoundBuffer"},
        {"music", "data/", ".ogg", "StreamSource"},
        {"theme", "data/themes/", "/theme.xml", "Theme"},
        {"pad", "", "data/pad/QalPad.xml", "PadFile"},
        {"in-game skin", "", "data/gui/ingame/ingameGfx.xml", "GameGuiDrawer"},
        {"menu skin", "", "data/mainMenuGfx.xml", "MenuDrawer"},
        {"bonus help", "", "data/bonushelp.xml", "BonusHelpScreen"},
    };
    return kinds;
}

// The kind of a file named as the package names it ("data/..."); null when
// no loader reads such a file.
inline const DataKind* KindOf(const std::string& file)
{
    for (const DataKind& kind : DataKinds()) {
        const std::string folder = kind.folder;
        const std::string ending = kind.ending;
        const bool below = file.compare(0, folder.size(), folder) == 0;
        const bool ends = file.size() >= ending.size() &&
                          file.compare(file.size() - ending.size(), ending.size(), ending) == 0;
        if (below && ends)
            return &kind;
    }
    return nullptr;
}

// Every file below the source tree's data/, named as the package names it
// ("data/..."), in byte order.
inline std::vector<std::string> DataFiles(const std::string& sourceRoot)
{
    namespace fs = std::filesystem;
    const fs::path root = fs::path(sourceRoot) / "data";
    std::vector<std::string> names;
    std::error_code error;
    for (fs::recursive_directory_iterator it(root, error), end; !error && it != end; it.increment(error))
        if (it->is_regular_file())
            names.push_back("data/" + fs::relative(it->path(), root).generic_string());
    std::sort(names.begin(), names.end());
    return names;
}

// The data files of the named kinds, in byte order.
inline std::vector<std::string> DataFilesOfKinds(const std::string& sourceRoot, const std::set<std::string>& kinds)
{
    std::vector<std::string> files;
    for (const std::string& file : DataFiles(sourceRoot)) {
        const DataKind* kind = KindOf(file);
        if (kind && kinds.count(kind->name) == 1)
            files.push_back(file);
    }
    return files;
}

} // namespace testing_support
