#pragma once
#include "game/Brick.h"

// Turns the brick pool's free list round until that brick comes first.
inline void TurnPoolTo(const Brick* brick)
{
    while (!Brick::FreeIds().empty() && Brick::FreeIds().front() != brick->id)
        Brick::GiveBack(ModelObject<Brick>::Create());
}
