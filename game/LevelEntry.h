#pragma once
#include "core/String.h"
#include "core/XMLSerializable.h"

// One level of the level list, with the pack and the game description that
// come into force at it (empty when those in force continue).
class LevelEntry : public XMLSerializable {
public:
    LevelEntry();
    LevelEntry(const LevelEntry& other);
    LevelEntry& operator=(const LevelEntry& other);
    ~LevelEntry() override = default;

    // The level's file name, exactly as it is loaded and looked up.
    String name;
    String pack;
    String game;
    // 1 when the level has a screenshot.
    int hasScreenshot = 0;

private:
    void Bind();
};
