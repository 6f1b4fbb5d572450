#pragma once
#include "game/BallContact.h"
#include "game/CollisionLine.h"

#include <vector>

class Ball;

// The contact of a ball that is not rising with a convex outline in the play
// plane: the pad and the droid catch balls this way. The contact time is the
// entry along the ball's last step; a ball that started the step inside the
// outline counts from its entry behind the start.
bool CollideFallingBall(const std::vector<CollisionLine>& lines, const Ball& ball, BallContact& contact);
