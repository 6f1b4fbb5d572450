#include "fuzz/FuzzBodies.h"
#include "fuzz/FuzzScratch.h"

#include "game/Game.h"
#include "game/HighscoreTable.h"
#include "game/LevelList.h"
#include "game/Model.h"

#include <memory>

namespace {

// A game built from a description and a level as a new game starts, then
// played for a second of frames with nobody at the controls.
bool PlayBriefly(const String& description, const String& level)
{
    std::unique_ptr<Game> game(Game::Create(description, level, nullptr));
    if (!game)
        return false;
    for (int frame = 0; frame < 60; ++frame)
        game->Update(1.0f / 60.0f);
    return true;
}

} // namespace

bool FuzzLevel(const uint8_t* data, size_t size)
{
    const std::string level = FuzzScratch::Get().Write("data/levels/fuzz.lvl", data, size);
    return PlayBriefly("data/gamedescription.game", level.c_str());
}

bool FuzzGameDescription(const uint8_t* data, size_t size)
{
    const std::string description = FuzzScratch::Get().Write("data/fuzz.game", data, size);
    return PlayBriefly(description.c_str(), "data/levels/level01.lvl");
}

bool FuzzLevelList(const uint8_t* data, size_t size)
{
    LevelList list;
    if (!list.Load(FuzzScratch::Get().Write("data/fuzz-levels.xml", data, size).c_str()))
        return false;
    for (const LevelEntry& entry : list.levels) {
        list.GetNextLevel(entry.name);
        list.GetNextGame(entry.name);
        list.GetPackOf(entry.name);
        list.HasScreenshot(entry.name);
    }
    list.AddLevel("fuzz");
    return true;
}

bool FuzzUserFiles(const uint8_t* data, size_t size)
{
    // One input stands for both per-user files: the profiles and the hall of
    // fame read their own root elements from it.
    const FuzzScratch& scratch = FuzzScratch::Get();
    scratch.Write(Model::FilePath().c_str(), data, size);
    scratch.Write(HighscoreTable::FilePath().c_str(), data, size);
    bool read = false;
    {
        Model model;
        read = !model.highscoreTable.entries.empty() || !model.profiles.empty();
        unsigned above = 0;
        model.highscoreTable.GetRank(1000, above);
        model.highscoreTable.AddScore(1000, "fuzz");
        if (Profile* profile = model.GetCurrentProfile())
            model.RaiseProfileLevel(profile, profile->level + 1);
        model.AddProfile("fuzz");
    }
    scratch.Remove("Kestrine");
    return read;
}
