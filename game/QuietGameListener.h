#pragma once
#include "game/GameListener.h"
#include "game/LevelText.h"

#include <vector>

// A game listener that does nothing and lets every game event go on to the
// listeners behind it: a listener derives from it and overrides only the
// operations it watches.
class QuietGameListener : public GameListener {
public:
    void MovePad(float) override {}
    void SetInputFlags(int) override {}
    void InitLevel(String) override {}
    bool AddBrick(int, int, Matrix4, String, int) override { return true; }
    bool MoveBrick(int, Matrix4) override { return true; }
    bool RemoveBrick(int) override { return true; }
    bool BallHitBrick(int, int) override { return true; }
    bool BallHitWall(int) override { return true; }
    bool BallHitPad(int, bool) override { return true; }
    bool BallCreated(int) override { return true; }
    bool BallRemoved(int) override { return true; }
    bool Explode(Vector3, float, float) override { return true; }
    bool Fire(int, int, Vector3) override { return true; }
    bool ProjectileRemoved(int) override { return true; }
    bool ItemCaught(int) override { return true; }
    bool BallLost(int) override { return true; }
    bool SpawnPowerUp(int, int, Vector3) override { return true; }
    bool RemovePowerUp(int) override { return true; }
    void SetAnimationTime(float) override {}
    void ResetBrickTransforms() override {}
    void ResetGroupTransforms() override {}
    void AdvanceAnimation(float) override {}
    bool SetTexts(std::vector<LevelText>&) override { return true; }
};
