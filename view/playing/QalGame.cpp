#include "view/playing/QalGame.h"

// Placeholder until the playing view is built: a view that shows nothing
// and lets every event pass.

QalGame* QalGame::Create(GameListener* commandTarget, Game* game, const PlayerSettings* settings)
{
    return new QalGame(commandTarget, game, settings);
}

QalGame::QalGame(GameListener* commandTarget, Game* game, const PlayerSettings* settings)
    : m_commandTarget(commandTarget), m_game(game), m_settings(settings)
{
}

QalGame::~QalGame() = default;

unsigned char QalGame::HandleInput(unsigned char mask, InputState&) { return mask; }
void QalGame::Update(float, RenderList&, bool) {}
void QalGame::SetVolumes(float, float, float) {}

LevelStartPhase QalGame::GetLevelStartPhase() const
{
    LevelStartPhase phase;
    phase.timer = m_countdown;
    phase.startFlag = m_skipInputOnce ? 1 : 0;
    phase.phase = m_phase;
    return phase;
}

void QalGame::SetLevelStartPhase(const LevelStartPhase& phase)
{
    m_countdown = phase.timer;
    m_skipInputOnce = phase.startFlag != 0;
    m_phase = phase.phase;
}

void QalGame::MovePad(float) {}
void QalGame::SetInputFlags(int) {}
void QalGame::InitLevel(String) {}
bool QalGame::AddBrick(int, int, Matrix4, String, int) { return true; }
bool QalGame::MoveBrick(int, Matrix4) { return false; }
bool QalGame::RemoveBrick(int) { return true; }
bool QalGame::BallHitBrick(int, int) { return true; }
bool QalGame::BallHitWall(int) { return true; }
bool QalGame::BallHitPad(int, bool) { return true; }
bool QalGame::BallCreated(int) { return true; }
bool QalGame::BallRemoved(int) { return true; }
bool QalGame::Explode(Vector3, float, float) { return true; }
bool QalGame::Fire(int, int, Vector3) { return true; }
bool QalGame::ProjectileRemoved(int) { return true; }
bool QalGame::ItemCaught(int) { return true; }
bool QalGame::BallLost(int) { return true; }
bool QalGame::SpawnPowerUp(int, int powerId, Vector3) { return powerId >= 0 && powerId < 32; }
bool QalGame::RemovePowerUp(int) { return true; }
void QalGame::SetAnimationTime(float) {}
void QalGame::ResetBrickTransforms() {}
void QalGame::ResetGroupTransforms() {}
void QalGame::AdvanceAnimation(float) {}
bool QalGame::SetTexts(std::vector<LevelText>&) { return true; }
void QalGame::SaveLevel(String) {}
