#pragma once
#include "core/Vector3.h"
#include "game/ModelObject.h"

// A falling drop item that carries a power-up towards the pad. Items come from
// the drop-item pool (256).
class DropItem : public ModelObject<DropItem> {
public:
    DropItem();
    ~DropItem() override;
    void Reset() override;

    Vector3 position;
    // The id the item was started with; a random pick keeps its own id here.
    int requestedPowerId = 0;
    // The id of the power it carries.
    int powerId = 0;
    // Seconds left of the flight away from the field in the level-end phase.
    float flightTime = 0.0f;
    bool levelEndFlight = false;
};
