/*
 * Moves a falling power-up, applies its power on a catch and owns that power until then. Init
 * loads the item, Update returns false once it is finished, and the caller then returns it through
 * GiveBack.
 */
#include "game/DropItem.h"

#include "game/Game.h"
#include "game/Pad.h"
#include "game/PowerUp.h"
#include "game/PowerUpFactory.h"

DropItem::DropItem()
{
    Reset();
}

DropItem::~DropItem()
{
    DeletePower();
}

void DropItem::DeletePower()
{
    power.reset();
}

void DropItem::Reset()
{
    DeletePower();
    requestedPowerId = 0;
    powerId = 0;
    position = Vector3(0.0f, 0.0f, 0.0f);
    levelEndFlight = false;
}

void DropItem::GiveBack(DropItem* item)
{
    if (!item)
        return;
    // Freed here, since the pool only marks the object dead and would keep the power alive until
    // the next Reset.
    item->DeletePower();
    ModelObject<DropItem>::GiveBack(item);
}

void DropItem::Init(int id, const Vector3& startPosition)
{
    requestedPowerId = id;
    position = startPosition;
    position.z = 0.0f;
    levelEndFlight = false;
    if (id == POWER_RANDOM_POWER)
        id = PowerUpFactory::GetRandomPowerId();
    DeletePower();
    power = PowerUpFactory::GetPowerInstance(id);
    powerId = id;
}

void DropItem::StartLevelEndFlight(float t)
{
    if (levelEndFlight)
        return;
    levelEndFlight = true;
    flightTime = t;
}

bool DropItem::Update(float dt, Game* game)
{
    if (!power)
        return false;
    // The flight needs the game's levelEnd as well; without it the item falls again but still
    // cannot be caught.
    if (levelEndFlight && game->levelEnd)
        position.z -= 30.0f * dt;
    else
        position.y -= dt * game->description.dropItemSpeed;
    if (!levelEndFlight && game->pad.CatchTest(*this)) {
        Apply(game);
        // Comes after Apply, because the power is given the address of position.
        position.y = -1000.0f;
        return false;
    }
    flightTime -= dt;
    if (levelEndFlight && flightTime < 0.0f)
        return false;
    return true;
}

void DropItem::Apply(Game* game)
{
    if (power)
        power->Apply(game, &position);
    game->ItemCaught(powerId);
    DeletePower();
}
