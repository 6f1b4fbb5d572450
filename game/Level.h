#pragma once
#include "core/String.h"
#include "core/XMLSerializable.h"
#include "game/AnimationTree.h"
#include "game/BrickGroup.h"
#include "game/BrickRecord.h"
#include "game/LevelText.h"

#include <memory>
#include <vector>

class Animation;
class Game;
class XMLNode;

// The width of every playing field.
constexpr float LEVEL_WIDTH = 62.5f;

// One level file: the field's settings, the twelve brick groups with the
// animation tree that moves them, the bricks and the texts shown with the
// level. The game keeps one Level and reuses it for every level it loads.
// Element "level".
class Level : public XMLSerializable {
public:
    Level();
    Level(const Level&) = delete;
    Level& operator=(const Level&) = delete;
    ~Level() override = default;

    // Reads the file and creates its bricks in the game's list of live
    // bricks. A file that is missing or does not parse leaves no bricks, no
    // texts, an empty tree and twelve default groups; the settings keep
    // their values. A file name that is absolute or climbs out with ".." is
    // refused with a log line and treated as missing. True when the file was
    // read and holds a level element.
    using XMLSerializable::Load;
    using XMLSerializable::Save;
    bool Load(const String& fileName, Game* game);
    // The same from the file as ReadFile gave it (null: missing), which is
    // not read again.
    bool Load(const String& fileName, Game* game, const XMLNode* root);
    // The level file parsed, for Load: null when it is missing, does not
    // parse or its name is refused (logged as Load logs it).
    static std::unique_ptr<XMLNode> ReadFile(const String& fileName);
    // Writes the game's live bricks (their placement, not their animated
    // transform) with the groups, texts, tree and settings as held. A failed
    // write is logged and gives false. A refused name (as for Load) is
    // logged and leaves the level as it was, its file name included.
    bool Save(const String& fileName, Game* game);
    // Writes the level as it is, without taking bricks from a game.
    bool SaveAs(const String& fileName);

    // The animation of tree node `index`; null when there is no such node.
    Animation* GetGroup(unsigned index);
    // Every group takes its world transform from its tree node.
    void UpdateGroups();
    // Every animation of the tree to that time, then UpdateGroups.
    void SetAnimationTime(float time);
    // Removes the last tree node while more than one is left; the groups
    // that followed it follow node 0.
    void RemoveLastAnimationNode();

    // The file last loaded or saved.
    String levelFile;
    float normalspeed = 35.0f;
    float maxspeed = 135.0f;
    float acceleration = 0.05f;
    float gravity = 0.05f;
    float width = LEVEL_WIDTH;
    float height = 75.0f;
    AnimationTree animationTree;
    std::vector<BrickGroup> groups;
    // The file's view of the bricks, meaningful only during Load and Save.
    std::vector<BrickRecord> brickRecords;
    int background = 0;
    int music = 0;
    std::vector<LevelText> texts;

private:
    void Bind();
};
