#pragma once
#include "core/Matrix4.h"
#include "core/String.h"
#include "core/Vector3.h"

#include <vector>

class LevelText;

// A game accepts this many listeners (the playing view and the editor).
constexpr int GAME_MAX_PLAYERS = 2;

// The seam between the running game and the views that show or edit it.
// The Game implements every operation as a command; it calls the same
// operations on its attached listeners to report what happened. For the
// notifications a listener returns true to let the event go on to the next
// listener and false to stop it; a listener with nothing to do returns true.
// Ids are pool indexes of the entity concerned.
class GameListener {
public:
    GameListener() = default;
    virtual ~GameListener() = default;

    virtual void MovePad(float dx) = 0;
    virtual void SetInputFlags(int flags) = 0;
    virtual void InitLevel(String levelFile) = 0;
    virtual bool AddBrick(int brickId, int brickType, Matrix4 transform, String dropItem, int group) = 0;
    virtual bool MoveBrick(int brickId, Matrix4 transform) = 0;
    virtual bool RemoveBrick(int brickId) = 0;
    virtual bool BallHitBrick(int brickId, int ballId) = 0;
    virtual bool BallHitWall(int ballId) = 0;
    virtual bool BallHitPad(int ballId, bool byDroid) = 0;
    virtual bool BallCreated(int ballId) = 0;
    virtual bool BallRemoved(int ballId) = 0;
    virtual bool Explode(Vector3 center, float radius, float hitDelay) = 0;
    virtual bool Fire(int projectileId, int weaponType, Vector3 position) = 0;
    virtual bool ProjectileRemoved(int projectileId) = 0;
    virtual bool ItemCaught(int powerId) = 0;
    virtual bool BallLost(int ballId) = 0;
    virtual bool SpawnPowerUp(int itemId, int powerId, Vector3 position) = 0;
    virtual bool RemovePowerUp(int itemId) = 0;
    virtual void SetAnimationTime(float time) = 0;
    virtual void ResetBrickTransforms() = 0;
    virtual void ResetGroupTransforms() = 0;
    virtual void AdvanceAnimation(float dt) = 0;
    // The level-information dialog's second pointer was never read by anyone,
    // so the operation takes the texts alone.
    virtual bool SetTexts(std::vector<LevelText>& texts) = 0;
    virtual void SaveLevel(String fileName) { (void)fileName; }
};
