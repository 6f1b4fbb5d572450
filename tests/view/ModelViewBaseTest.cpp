/*
 * Checks that the base view stays neutral when nothing is overridden. It sits in front of a
 * recording listener in the slots, and game events sent through Forward have to reach the listener
 * behind it. Level texts offered to the view must come back unclaimed and unchanged.
 */
#include "game/GameListenerSlots.h"
#include "game/LevelText.h"
#include "view/ModelViewBase.h"

#include "../game/RecordingListener.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// A view that overrides nothing, placed before another listener, lets every
// game event through to it.
TEST(ModelViewBaseTest, FirstListenerLetsEveryGameEventPass)
{
    // Attached first, so it is asked before the recorder. An event handler that returned false
    // here would keep the event from the listener behind.
    ModelViewBase view;
    RecordingListener behind;
    GameListenerSlots slots;
    slots.Attach(&view, "data/levels/level01.lvl");
    slots.Attach(&behind, "data/levels/level01.lvl");
    // Attaching can already cause recorded calls, and these must not count towards the events
    // below.
    behind.calls.clear();

    const std::function<bool(GameListener&)> events[] = {
        [](GameListener& l) { return l.AddBrick(1, 2, Matrix4(), "", 3); },
        [](GameListener& l) { return l.MoveBrick(1, Matrix4()); },
        [](GameListener& l) { return l.RemoveBrick(1); },
        [](GameListener& l) { return l.BallHitBrick(1, 2); },
        [](GameListener& l) { return l.BallHitWall(2); },
        [](GameListener& l) { return l.BallHitPad(2, true); },
        [](GameListener& l) { return l.BallCreated(2); },
        [](GameListener& l) { return l.BallRemoved(2); },
        [](GameListener& l) { return l.Explode(Vector3(1, 2, 3), 4, 0.5f); },
        [](GameListener& l) { return l.Fire(5, 1, Vector3()); },
        [](GameListener& l) { return l.ProjectileRemoved(5); },
        [](GameListener& l) { return l.ItemCaught(7); },
        [](GameListener& l) { return l.BallLost(2); },
        [](GameListener& l) { return l.SpawnPowerUp(9, 7, Vector3()); },
        [](GameListener& l) { return l.RemovePowerUp(9); },
    };
    for (const auto& event : events)
        EXPECT_TRUE(slots.Forward(event));
    // One recorded call per event shows that none was swallowed and none delivered twice.
    EXPECT_EQ(behind.calls.size(), std::size(events));
}

TEST(ModelViewBaseTest, LevelTextsAreNotClaimedAndStayUntouched)
{
    ModelViewBase view;
    std::vector<LevelText> texts(3);
    texts[0].string = "Title";
    // False means the view does not take the texts over, so the caller still has to handle them.
    EXPECT_FALSE(view.SetTexts(texts));
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0].string, "Title");
}

} // namespace
