#pragma once
#include "core/Vector3.h"
#include "game/ModelObject.h"
#include "game/PowerUp.h"

#include <memory>

class Game;

// A falling drop item that carries a power-up towards the pad. Items come from
// the drop-item pool (256). The item owns its power object: it is made when
// the item starts falling and deleted when it is applied or when the item
// goes back to its pool; give items back through DropItem::GiveBack and
// DropItem::ReleaseList, which delete the power first.
class DropItem : public ModelObject<DropItem> {
public:
    DropItem();
    ~DropItem() override;
    // Deletes the power too.
    void Reset() override;

    // Starts the item at position (z 0) with the power of that id; 31 is
    // resolved to a random pick here.
    void Init(int powerId, const Vector3& position);
    // Released in the level-end phase: the item flies away for t seconds
    // instead of falling. Nothing when it already flies away.
    void StartLevelEndFlight(float t);
    // Moves it by dt (the game passes dt times its time scale); applies it
    // when the pad catches it. False when it is finished.
    bool Update(float dt, Game* game);
    // Applies the power (when it has one) and reports the catch through the
    // game's ItemCaught; the power is deleted.
    virtual void Apply(Game* game);

    bool HasPower() const { return power != nullptr; }
    const PowerUp* GetPower() const { return power.get(); }

    // Deletes the item's power, then gives it back to the pool.
    static void GiveBack(DropItem* item);
    template <class List>
    static void ReleaseList(List& list)
    {
        for (DropItem* item : list)
            GiveBack(item);
        list.clear();
    }

    // z is 0 while it falls.
    Vector3 position;
    // The id the item was started with; a random pick keeps 31 here.
    int requestedPowerId = 0;
    // The id of the power it carries (a random pick already resolved).
    int powerId = 0;
    // Seconds left of the flight away from the field in the level-end phase.
    float flightTime = 0.0f;
    bool levelEndFlight = false;

private:
    void DeletePower();

    std::unique_ptr<PowerUp> power;
};
