#pragma once
#include "game/EntityPools.h"
#include "view/playing/VisualList.h"

#include <functional>

class BallVisual;
class BrickVisual;
class DropVisual;
class DroidVisual;
class FileLoadListener;
class Game;
class GameGuiDrawer;
class QalPad;
class QalProjectile;
class RenderList;
class SceneNode;

// How a level is warmed up before its first frame of play: that frame is
// drawn once into the back buffer, unseen, one part at a time (the
// background, the pad, each brick where it flies in from and where it
// stands, balls, items, effects and the HUD), with a loading frame allowed
// between the parts. The driver's first-use work for each shader and state
// is then done between loading frames rather than in one long first frame
// of play. No time passes: what is drawn is left as it was.
class LevelWarmUp {
public:
    // What the first frame shows, as the playing view holds it.
    struct Frame {
        const Game& game;
        SceneNode* background; // null without one
        DroidVisual& droid;
        QalPad* pad; // null when the frame shows no pad
        // Whether the bricks are on their way in, and how far they have come
        // (0 to 1).
        bool bricksAppearing;
        float appearedShare;
        const VisualList<BrickVisual, BRICK_POOL_SIZE>& bricks;
        const VisualList<BallVisual, BALL_POOL_SIZE>& balls;
        const VisualList<DropVisual, DROP_ITEM_POOL_SIZE>& drops;
        const VisualList<QalProjectile, PROJECTILE_POOL_SIZE>& projectiles;
        GameGuiDrawer& drawer;
    };

    explicit LevelWarmUp(const Frame& frame) : m_frame(frame) {}

    // Draws the frame into `renderList`'s target part by part, calling
    // `between` after each; a part's attractors go with it.
    void DrawInSteps(RenderList& renderList, const std::function<void()>& between) const;
    // The warm-up as a level start runs it: the frame drawn in steps, each
    // step's end told to the loading screen `loading` as that of a step of
    // a load (it shows a frame when one is due), then the back buffer
    // cleared of it.
    void Run(FileLoadListener& loading) const;

private:
    const Frame m_frame;
};
