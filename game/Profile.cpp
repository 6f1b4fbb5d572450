/*
 * Ties a player's name and level to named XML fields, so that the base class can reach them
 * through the addresses Bind registers.
 */
#include "game/Profile.h"

Profile::Profile() : XMLSerializable("profile")
{
    Bind();
}

Profile::Profile(const String& playerName) : XMLSerializable("profile")
{
    Bind();
    name = playerName;
}

Profile::Profile(const Profile& other) : XMLSerializable(other)
{
    // Registers this copy's own members, not those of other.
    Bind();
    name = other.name;
    level = other.level;
}

Profile& Profile::operator=(const Profile& other)
{
    XMLSerializable::operator=(other);
    name = other.name;
    level = other.level;
    return *this;
}

void Profile::Bind()
{
    AddString("name", &name, "");
    AddInt("level", &level, 0);
}
