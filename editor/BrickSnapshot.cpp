/*
 * Copies the brick's values into a snapshot that keeps no pointer to the brick, so it can outlive
 * it.
 */
#include "editor/BrickSnapshot.h"

#include "game/Brick.h"

BrickSnapshot BrickSnapshot::Of(const Brick& brick)
{
    BrickSnapshot snapshot;
    snapshot.typeId = brick.typeId;
    snapshot.group = brick.group;
    snapshot.dropItem = brick.dropItem;
    snapshot.transform = brick.GetMatrix();
    snapshot.restPlacement = brick.initial;
    snapshot.explosionRadius = brick.explosionRadius;
    return snapshot;
}
