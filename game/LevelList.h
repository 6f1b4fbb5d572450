#pragma once
#include "core/String.h"
#include "core/XMLSerializable.h"
#include "game/LevelEntry.h"

#include <vector>

// The campaign: every level in playing order. A "game" or "pack" given at an
// entry stays in force for the entries after it until another one is given.
// Level names compare exactly (byte for byte, letter case counts).
class LevelList : public XMLSerializable {
public:
    LevelList();
    LevelList(const LevelList&) = delete;
    LevelList& operator=(const LevelList&) = delete;
    ~LevelList() override = default;

    using XMLSerializable::Load;
    // Marks the list loaded (whether or not the file reads), then reads it
    // through the content package or the disk. An entry whose level, pack
    // or game name holds a NUL character names no file: it is dropped with
    // a log line, so that it is neither looked up nor saved again. A
    // per-user copy that names no level is set aside (logged) as one that
    // does not parse is, and the shipped list read in its place.
    using XMLSerializable::Save;
    bool Load(const String& fileName);
    bool Save(const String& fileName);

    // The first entry of that name, or -1.
    int IndexOf(const String& name) const;
    // True when that level's "hasScreenshot" is exactly 1.
    bool HasScreenshot(const String& name) const;
    // The last non-empty "game" (or "pack") from the first entry up to and
    // including that level; over the whole list when the name is absent.
    String GetGameOf(const String& name) const;
    String GetPackOf(const String& name) const;
    // The entry after that level, the last wrapping to the first; the first
    // entry when the name is absent. An empty list has no next level and
    // gives the name back.
    String GetNextLevel(const String& name) const;
    // The game description for the level GetNextLevel gives: that entry's
    // own "game", else the one in force at `name`.
    String GetNextGame(const String& name) const;
    // Appends a level with no pack, game or screenshot unless one of that
    // name exists. Does not save.
    void AddLevel(String name);

    bool IsLoaded() const { return loaded; }
    // Whether the last Load read the player's own per-user copy of the list;
    // false when there was none or it was set aside.
    bool IsFromUserCopy() const { return fromUserCopy; }

    std::vector<LevelEntry> levels;

private:
    void RefuseNamesWithNul(const String& fileName);
    String InForce(const String& name, String LevelEntry::*field) const;
    // The index of the entry after `name`; only for a non-empty list.
    std::size_t NextIndex(const String& name) const;

    bool loaded = false;
    bool fromUserCopy = false;
};
