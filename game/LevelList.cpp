#include "game/LevelList.h"

#include "core/Log.h"
#include "core/XMLNode.h"
#include "core/XMLObjectList.h"

#include <memory>

LevelList::LevelList() : XMLSerializable("level_list")
{
    AddProperty("levels", std::make_unique<XMLObjectList<LevelEntry, std::vector<LevelEntry>>>(&levels, "level"));
}

namespace {

// Whether the list under that root names a level that can be looked up.
bool NamesALevel(const XMLNode& root)
{
    LevelList read;
    read.Load(read.GetTag(), &root);
    for (const LevelEntry& entry : read.levels)
        if (!entry.name.empty() && !entry.name.HoldsNul())
            return true;
    return false;
}

} // namespace

bool LevelList::Load(const String& fileName)
{
    loaded = true;
    // A per-user list that names no level would leave the level screen
    // empty for good: it is kept aside like a damaged one.
    const std::unique_ptr<XMLNode> root = XMLNode::ParseFile(fileName, NamesALevel, "names no level", fromUserCopy);
    if (root)
        XMLSerializable::Load(GetTag(), root.get());
    RefuseNamesWithNul(fileName);
    return root != nullptr;
}

void LevelList::RefuseNamesWithNul(const String& fileName)
{
    std::vector<LevelEntry> kept;
    kept.reserve(levels.size());
    // A pack or game that a dropped entry brings in stays in force for the
    // entries after it.
    String pack, game;
    for (const LevelEntry& entry : levels) {
        if (entry.name.HoldsNul() || entry.pack.HoldsNul() || entry.game.HoldsNul()) {
            Log::Printf("LevelList::Load : Refused the level '%s' of '%s': a name holds a NUL character",
                        entry.name.c_str(), fileName.c_str());
            if (!entry.pack.HoldsNul() && !entry.pack.empty())
                pack = entry.pack;
            if (!entry.game.HoldsNul() && !entry.game.empty())
                game = entry.game;
            continue;
        }
        kept.push_back(entry);
        if (kept.back().pack.empty())
            kept.back().pack = pack;
        if (kept.back().game.empty())
            kept.back().game = game;
        pack.clear();
        game.clear();
    }
    if (kept.size() != levels.size())
        levels = kept;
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
