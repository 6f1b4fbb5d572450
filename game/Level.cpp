/*
 * Moves a level between its XML file and the running game. Loading parses the file into records
 * and creates pool bricks from them; saving rebuilds the records from the game's live bricks
 * before writing. Between the two, the animation tree is set to a time and the brick groups then
 * take their transforms from it.
 */
#include "game/Level.h"

#include "core/Log.h"
#include "core/PathNames.h"
#include "core/XMLNode.h"
#include "core/XMLObjectList.h"
#include "game/Brick.h"
#include "game/Game.h"

#include <memory>

Level::Level() : XMLSerializable("level")
{
    Bind();
}

void Level::Bind()
{
    // width is not registered, so it is neither read from nor written to a level file.
    AddFloat("normalspeed", &normalspeed, 35.0f);
    AddFloat("maxspeed", &maxspeed, 135.0f);
    AddFloat("acceleration", &acceleration, 0.05f);
    AddFloat("gravity", &gravity, 0.05f);
    AddFloat("height", &height, 75.0f);
    AddChild("animation_tree", &animationTree);
    AddProperty("groups", std::make_unique<XMLObjectList<BrickGroup>>(&groups, "group"));
    AddProperty("bricks", std::make_unique<XMLObjectList<BrickRecord>>(&brickRecords, "brick"));
    AddInt("background", &background, 0);
    AddInt("music", &music, 0);
    AddProperty("texts", std::make_unique<XMLObjectList<LevelText>>(&texts, "text"));
}

std::unique_ptr<XMLNode> Level::ReadFile(const String& fileName)
{
    // A refused name reads as a missing file.
    if (!CheckDataPath(fileName, "Level::Load"))
        return nullptr;
    return XMLNode::ParseFile(fileName);
}

bool Level::Load(const String& fileName, Game* game)
{
    // The parsed tree is owned here and only lent to the other overload for the length of the
    // call.
    const std::unique_ptr<XMLNode> root = ReadFile(fileName);
    return Load(fileName, game, root.get());
}

bool Level::Load(const String& fileName, Game* game, const XMLNode* root)
{
    levelFile = fileName;
    // Cleared before reading, since this one object serves level after level: a failed read must
    // leave nothing of the previous one.
    animationTree.nodes.clear();
    brickRecords.clear();
    groups.clear();
    texts.clear();

    const bool read = root && XMLSerializable::Load(GetTag(), root);

    // Runs after a failed read too: missing groups are filled in with defaults and surplus ones
    // cut, so the count is always BRICK_GROUP_COUNT.
    groups.resize(BRICK_GROUP_COUNT);

    if (game) {
        int created = 0;
        for (const BrickRecord& record : brickRecords) {
            // Null means the pool is full, so the remaining records are skipped; bricks created so
            // far stay in play.
            Brick* brick = record.CreateBrick(game);
            if (!brick)
                break;
            // The file holds only a yes or no for exploding; Save turns the radius back into that
            // flag by testing for more than 0.
            brick->explosionRadius = record.explode ? 8.0f : 0.0f;
            game->bricks.push_back(brick);
            ++created;
        }
        if (created < int(brickRecords.size()))
            Log::Printf("Level::Load : Only %d of the %d bricks of %s fit in the brick pool", created,
                        int(brickRecords.size()), fileName.c_str());
    }

    animationTree.ResetAll();
    return read;
}

bool Level::Save(const String& fileName, Game* game)
{
    // A refused name is not taken: the level keeps the file it came from.
    if (!CheckDataPath(fileName, "Level::Save"))
        return false;
    // Emptied even without a game, so Save with a null game writes no bricks; SaveAs writes the
    // records as they stand.
    brickRecords.clear();
    if (game) {
        brickRecords.reserve(game->bricks.size());
        for (const Brick* brick : game->bricks) {
            BrickRecord record;
            record.FromMatrix(brick->initial);
            record.explode = brick->explosionRadius > 0.0f;
            record.dropitem = brick->dropItem;
            record.group = brick->group;
            record.type = brick->typeId;
            brickRecords.push_back(record);
        }
    }
    // Set before writing, so the new name stays even when the write fails.
    levelFile = fileName;
    if (!SaveToFile(fileName)) {
        Log::Printf("Level::Save : Unable to write %s", fileName.c_str());
        return false;
    }
    return true;
}

bool Level::SaveAs(const String& fileName)
{
    if (!CheckDataPath(fileName, "Level::SaveAs"))
        return false;
    levelFile = fileName;
    return SaveToFile(fileName);
}

Animation* Level::GetGroup(unsigned index)
{
    if (index >= animationTree.nodes.size())
        return nullptr;
    // Points into the tree's own nodes, which Load clears; do not hold it across a load.
    return &animationTree.nodes[index].animation;
}

void Level::UpdateGroups()
{
    for (BrickGroup& group : groups)
        group.UpdateTransform(animationTree);
}

void Level::SetAnimationTime(float time)
{
    // The tree must move first, because the groups read their transforms from it.
    animationTree.SetTime(time);
    UpdateGroups();
}

void Level::RemoveLastAnimationNode()
{
    // RemoveLastNode may keep the node, which only the size reveals. Going from 4 nodes to 3,
    // groups with animation 3 are set to 0.
    const std::size_t before = animationTree.nodes.size();
    animationTree.RemoveLastNode();
    if (animationTree.nodes.size() == before)
        return;
    // A group that followed the removed node follows the root from now on,
    // rather than standing frozen on a node that is no more.
    for (BrickGroup& group : groups)
        if (group.animation == int(before) - 1)
            group.animation = 0;
}
