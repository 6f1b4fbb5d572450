#include "game/LevelList.h"

#include "core/XMLObjectList.h"

LevelList::LevelList() : XMLSerializable("level_list")
{
    AddProperty("levels", new XMLObjectList<LevelEntry, std::vector<LevelEntry>>(&levels, "level"));
}

bool LevelList::Load(const String& fileName)
{
    loaded = true;
    return LoadFromFile(fileName);
}

bool LevelList::Save(const String& fileName)
{
    return SaveToFile(fileName);
}

int LevelList::IndexOf(const String& name) const
{
    for (std::size_t i = 0; i < levels.size(); ++i)
        if (levels[i].name == name)
            return int(i);
    return -1;
}

bool LevelList::HasScreenshot(const String& name) const
{
    const int i = IndexOf(name);
    return i >= 0 && levels[std::size_t(i)].hasScreenshot == 1;
}

String LevelList::InForce(const String& name, String LevelEntry::*field) const
{
    String value;
    for (const LevelEntry& entry : levels) {
        if (!(entry.*field).empty())
            value = entry.*field;
        if (entry.name == name)
            break;
    }
    return value;
}

String LevelList::GetGameOf(const String& name) const
{
    return InForce(name, &LevelEntry::game);
}

String LevelList::GetPackOf(const String& name) const
{
    return InForce(name, &LevelEntry::pack);
}

std::size_t LevelList::NextIndex(const String& name) const
{
    // IndexOf gives -1 for an absent name, so the first entry follows it.
    return std::size_t(IndexOf(name) + 1) % levels.size();
}

String LevelList::GetNextLevel(const String& name) const
{
    if (levels.empty())
        return name;
    return levels[NextIndex(name)].name;
}

String LevelList::GetNextGame(const String& name) const
{
    if (!levels.empty()) {
        const LevelEntry& next = levels[NextIndex(name)];
        if (!next.game.empty())
            return next.game;
    }
    return GetGameOf(name);
}

void LevelList::AddLevel(String name)
{
    if (IndexOf(name) >= 0)
        return;
    LevelEntry entry;
    entry.name = name;
    levels.push_back(entry);
}
