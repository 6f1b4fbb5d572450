/*
 * Binds a level list entry's fields for XML reading and writing; the copy constructor binds the
 * copy's own fields before taking the other's values, so defaults given in Bind cannot replace
 * them.
 */
#include "game/LevelEntry.h"

LevelEntry::LevelEntry() : XMLSerializable("level")
{
    Bind();
}

LevelEntry::LevelEntry(const LevelEntry& other) : XMLSerializable(other)
{
    Bind();
    name = other.name;
    pack = other.pack;
    game = other.game;
    hasScreenshot = other.hasScreenshot;
}

LevelEntry& LevelEntry::operator=(const LevelEntry& other)
{
    XMLSerializable::operator=(other);
    name = other.name;
    pack = other.pack;
    game = other.game;
    hasScreenshot = other.hasScreenshot;
    return *this;
}

void LevelEntry::Bind()
{
    AddString("name", &name, "");
    AddString("pack", &pack, "");
    AddString("game", &game, "");
    AddInt("hasScreenshot", &hasScreenshot, 0);
}
