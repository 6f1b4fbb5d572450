#include "view/playing/LevelWarmUp.h"

#include "core/FileLoadListener.h"
#include "game/Ball.h"
#include "game/DropItem.h"
#include "game/Game.h"
#include "gui/GameGuiDrawer.h"
#include "render/OGL.h"
#include "render/RenderList.h"
#include "scene/AttractorList.h"
#include "scene/SceneNode.h"
#include "view/visuals/BallVisual.h"
#include "view/visuals/BrickVisual.h"
#include "view/visuals/DropVisual.h"
#include "view/visuals/DroidVisual.h"
#include "view/visuals/EffectInstances.h"
#include "view/visuals/QalPad.h"
#include "view/visuals/QalProjectile.h"

void LevelWarmUp::DrawInSteps(RenderList& renderList, const std::function<void()>& between) const
{
    const Frame& frame = m_frame;
    const Game& game = frame.game;
    // The pad registers its attractor for the particles of its part; it goes
    // with the part, so that neither the loading frames between the parts
    // nor what comes after are pushed by it.
    AttractorList& attractors = AttractorList::Instance();
    const auto step = [&] {
        renderList.Execute(0.0f);
        attractors.Clear();
        if (between)
            between();
    };
    attractors.Clear();
    if (frame.background) {
        renderList.AddPreRender(frame.background);
        step();
    }
    frame.droid.Update(0.0f, renderList, game.GetDroidTime(), game.droid.position);
    if (frame.pad)
        frame.pad->Update(0.0f, renderList, game.pad);
    step();
    // Where a brick stands it may be lit by more lights than on its way in,
    // which is another shader variant: both are drawn. Each brick on its
    // own, since the first brick of each model and variant is the slow one.
    for (const std::unique_ptr<BrickVisual>& brick : frame.bricks.Visuals()) {
        if (frame.bricksAppearing) {
            brick->DrawAppearing(0.0f, renderList, frame.appearedShare);
            step();
        }
        brick->Update(0.0f, renderList);
        step();
    }
    const bool crazy = game.GetCrazyBallTime() > 0.0f;
    for (const Ball* ball : game.balls)
        if (BallVisual* visual = frame.balls.Find(ball->id))
            visual->Update(0.0f, renderList, crazy);
    for (const DropItem* item : game.items)
        if (DropVisual* visual = frame.drops.Find(item->id))
            visual->Update(0.0f, renderList);
    for (const std::unique_ptr<QalProjectile>& projectile : frame.projectiles.Visuals())
        projectile->Update(0.0f, renderList);
    step();
    EffectInstances::Get().Update(0.0f, renderList);
    step();
    frame.drawer.frameTime = 0.0f;
    renderList.AddPreRender(&frame.drawer);
    step();
}

void LevelWarmUp::Run(FileLoadListener& loading) const
{
    RenderList once;
    DrawInSteps(once, [&loading] { loading.OnFileLoad(""); });
    rnd::OGL::GetInstance().ClearBuffers();
}
