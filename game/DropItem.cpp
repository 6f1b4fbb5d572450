#include "game/DropItem.h"

DropItem::DropItem()
{
    Reset();
}

DropItem::~DropItem() = default;

void DropItem::Reset()
{
    requestedPowerId = 0;
    position = Vector3(0.0f, 0.0f, 0.0f);
    levelEndFlight = false;
}
