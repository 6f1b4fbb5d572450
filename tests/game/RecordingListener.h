/*
 * Lets tests check what the game announces, and in what order, by comparing text. Calls without a
 * result go straight to Note, while those with one go through Answer, which also decides the
 * reply. The exact wording matters: tests compare whole lines or their beginnings, so a changed
 * format or argument order breaks them. Transforms and most positions are left out of the text.
 */
#pragma once
#include "core/String.h"
#include "game/GameListener.h"

#include <set>
#include <string>
#include <vector>

// A listener that writes down every call it receives as one line of text
// ("BallHitBrick 3 7") and answers each notification with true, except the
// operations named in `refuse`, which it answers with false.
class RecordingListener : public GameListener {
public:
    explicit RecordingListener(std::string name = "") : m_name(std::move(name)) {}

    // In order of arrival. Tests clear it after attaching, so that only later calls count.
    std::vector<std::string> calls;
    // Holds operation names as they begin a line, such as "BallHitWall". Names of calls without a
    // result have no effect here.
    std::set<std::string> refuse;

    void MovePad(float dx) override { Note("MovePad " + Num(dx)); }
    void SetInputFlags(int flags) override { Note("SetInputFlags " + std::to_string(flags)); }
    void InitLevel(String levelFile) override { Note("InitLevel " + levelFile.Std()); }
    bool AddBrick(int brickId, int brickType, Matrix4, String dropItem, int group) override
    {
        return Answer("AddBrick", std::to_string(brickId) + " " + std::to_string(brickType) + " " + dropItem.Std() +
                                      " " + std::to_string(group));
    }
    bool MoveBrick(int brickId, Matrix4) override { return Answer("MoveBrick", std::to_string(brickId)); }
    bool RemoveBrick(int brickId) override { return Answer("RemoveBrick", std::to_string(brickId)); }
    bool BallHitBrick(int brickId, int ballId) override
    {
        return Answer("BallHitBrick", std::to_string(brickId) + " " + std::to_string(ballId));
    }
    bool BallHitWall(int ballId) override { return Answer("BallHitWall", std::to_string(ballId)); }
    bool BallHitPad(int ballId, bool byDroid) override
    {
        // The last word tells a catch by the droid from one by the pad, as in "BallHitPad 7
        // droid".
        return Answer("BallHitPad", std::to_string(ballId) + (byDroid ? " droid" : " pad"));
    }
    bool BallCreated(int ballId) override { return Answer("BallCreated", std::to_string(ballId)); }
    bool BallRemoved(int ballId) override { return Answer("BallRemoved", std::to_string(ballId)); }
    bool Explode(Vector3 c, float radius, float hitDelay) override
    {
        return Answer("Explode", Num(c.x) + " " + Num(c.y) + " " + Num(c.z) + " " + Num(radius) + " " + Num(hitDelay));
    }
    bool Fire(int projectileId, int weaponType, Vector3) override
    {
        return Answer("Fire", std::to_string(projectileId) + " " + std::to_string(weaponType));
    }
    bool ProjectileRemoved(int projectileId) override
    {
        return Answer("ProjectileRemoved", std::to_string(projectileId));
    }
    bool ItemCaught(int powerId) override { return Answer("ItemCaught", std::to_string(powerId)); }
    bool BallLost(int ballId) override { return Answer("BallLost", std::to_string(ballId)); }
    bool SpawnPowerUp(int itemId, int powerId, Vector3) override
    {
        return Answer("SpawnPowerUp", std::to_string(itemId) + " " + std::to_string(powerId));
    }
    bool RemovePowerUp(int itemId) override { return Answer("RemovePowerUp", std::to_string(itemId)); }
    void SetAnimationTime(float time) override { Note("SetAnimationTime " + Num(time)); }
    void ResetBrickTransforms() override { Note("ResetBrickTransforms"); }
    void ResetGroupTransforms() override { Note("ResetGroupTransforms"); }
    void AdvanceAnimation(float dt) override { Note("AdvanceAnimation " + Num(dt)); }
    // Leaves the texts unchanged. With no arguments the line is "SetTexts " and ends in a space.
    bool SetTexts(std::vector<LevelText>&) override { return Answer("SetTexts", ""); }

private:
    static std::string Num(float v)
    {
        String s;
        // Drops trailing zeros and keeps six significant digits, so 8.0f reads 8 and 0.1f reads
        // 0.1, as expected lines write them.
        s.Format("%g", double(v));
        return s.Std();
    }
    // A named listener puts its name before the line, so a search for the bare text finds only the
    // lines of an unnamed one.
    void Note(const std::string& call) { calls.push_back(m_name.empty() ? call : m_name + ": " + call); }
    bool Answer(const std::string& operation, const std::string& arguments)
    {
        // Noted before the reply is chosen, so a refused call shows up in the list as well.
        Note(operation + " " + arguments);
        return refuse.count(operation) == 0;
    }

    std::string m_name;
};
