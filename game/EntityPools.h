#pragma once

// Builds the entity pools and their free lists in the start-up order: the free
// list of balls, the free list of bricks, the brick pool, the free list of drop
// items, the ball pool, the free list of projectiles, the drop-item pool, the
// projectile pool. Each is a function-local static, so they are destroyed in
// the reverse order at exit; the application calls this before anything else
// is built so that the pools outlive every other process-wide object.
// Any pool not built by then is built on its first use.
void BuildEntityPools();

constexpr int BALL_POOL_SIZE = 256;
constexpr int BRICK_POOL_SIZE = 2048;
constexpr int DROP_ITEM_POOL_SIZE = 256;
constexpr int PROJECTILE_POOL_SIZE = 128;
