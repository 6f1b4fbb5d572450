#pragma once

// How a ball acts on bricks. Type ids: 0 "Normal", 1 "Fire", 2 "FireNormal",
// 3 "Acid", 4 "AcidNormal", 5 "Heavy", 6 "HeavyNormal".
struct BallTypeRecord {
    int type = 0;
    // The ball damages indestructible bricks.
    bool breaksIndestructible = false;
    // Hit points a brick loses per contact.
    int damage = 1;
    // The ball bounces off destructible bricks instead of passing through.
    bool bounces = true;
    // A brick destroyed by the ball starts to explode at once.
    bool explodes = false;
};
