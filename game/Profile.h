#pragma once
#include "core/String.h"
#include "core/XMLSerializable.h"

// A named player and the level list index the player has reached.
class Profile : public XMLSerializable {
public:
    Profile();
    explicit Profile(const String& playerName);
    Profile(const Profile& other);
    Profile& operator=(const Profile& other);
    ~Profile() override = default;

    String name;
    // The highest level list index this player has reached.
    int level = 0;

private:
    void Bind();
};
