/*
 * Checks how a table of two listener slots hands game events on. The tests attach recorders that
 * write down the calls they get as text, send events as lambdas through Forward or ToEvery, and
 * compare the text. Forward goes from slot to slot until one answers false, while ToEvery takes no
 * notice of the answers. The table keeps the addresses it is given, so a listener has to outlive
 * its stay in a slot; here the listeners live on the test's stack.
 */
#include "game/GameListenerSlots.h"

#include "RecordingListener.h"

#include <gtest/gtest.h>

namespace {

using Calls = std::vector<std::string>;

TEST(GameListenerSlots, AttachFillsSlotsInOrderAndSendsInitLevelOnce)
{
    GameListenerSlots slots;
    RecordingListener view, editor, third;
    EXPECT_EQ(slots.Attach(&view, "data/levels/t01.lvl"), 0);
    EXPECT_EQ(slots.Attach(&editor, "data/levels/t01.lvl"), 1);
    // The same listener again: same place, no second InitLevel.
    EXPECT_EQ(slots.Attach(&view, "data/levels/t01.lvl"), 0);
    EXPECT_EQ(view.calls, Calls({"InitLevel data/levels/t01.lvl"}));
    EXPECT_EQ(editor.calls, Calls({"InitLevel data/levels/t01.lvl"}));

    // A third listener is refused and hears nothing, now or later.
    EXPECT_EQ(slots.Attach(&third, "x"), GAME_MAX_PLAYERS);
    slots.ToEvery([](GameListener& l) { l.RemoveBrick(4); });
    EXPECT_TRUE(third.calls.empty());
    EXPECT_EQ(slots.Count(), 2);
}

TEST(GameListenerSlots, ForwardStopsAtTheFirstListenerThatRefuses)
{
    GameListenerSlots slots;
    RecordingListener first("first"), second("second");
    slots.Attach(&first, "");
    slots.Attach(&second, "");
    // Attach has already recorded an InitLevel; dropping it lets the comparisons below hold the
    // events alone.
    first.calls.clear();
    second.calls.clear();

    // A refusing recorder still writes the call down and then the answer is false, so the event
    // shows up in its list.
    first.refuse = {"BallHitBrick"};
    EXPECT_FALSE(slots.Forward([](GameListener& l) { return l.BallHitBrick(12, 3); }));
    EXPECT_EQ(first.calls, Calls({"first: BallHitBrick 12 3"}));
    EXPECT_TRUE(second.calls.empty());

    // Other events still go on to slot 1.
    EXPECT_TRUE(slots.Forward([](GameListener& l) { return l.BallHitWall(3); }));
    EXPECT_EQ(second.calls, Calls({"second: BallHitWall 3"}));

    // The second listener's refusal is the result.
    second.refuse = {"BallLost"};
    EXPECT_FALSE(slots.Forward([](GameListener& l) { return l.BallLost(3); }));
    EXPECT_EQ(first.calls.back(), "first: BallLost 3");
    EXPECT_EQ(second.calls.back(), "second: BallLost 3");
}

TEST(GameListenerSlots, ToEveryReachesBothListenersWhateverTheyAnswer)
{
    GameListenerSlots slots;
    RecordingListener first("first"), second("second");
    slots.Attach(&first, "");
    slots.Attach(&second, "");
    first.refuse = {"RemoveBrick", "SpawnPowerUp"};
    slots.ToEvery([](GameListener& l) { l.RemoveBrick(9); });
    slots.ToEvery([](GameListener& l) { l.SpawnPowerUp(2, 31, Vector3()); });
    // With an empty level name the InitLevel text ends in a space. The position given to
    // SpawnPowerUp is not part of the text.
    EXPECT_EQ(second.calls, Calls({"second: InitLevel ", "second: RemoveBrick 9", "second: SpawnPowerUp 2 31"}));
}

TEST(GameListenerSlots, ForwardSkipsEmptySlots)
{
    GameListenerSlots slots;
    RecordingListener first("first"), second("second");
    slots.Attach(&first, "");
    slots.Attach(&second, "");
    EXPECT_TRUE(slots.Detach(&first));
    // Slot 0 is empty, so a false result can come from slot 1 alone.
    second.refuse = {"BallCreated"};
    EXPECT_FALSE(slots.Forward([](GameListener& l) { return l.BallCreated(0); }));
    EXPECT_EQ(second.calls.back(), "second: BallCreated 0");
    EXPECT_EQ(first.calls, Calls({"first: InitLevel "}));
    EXPECT_EQ(slots.At(0), nullptr);
    EXPECT_EQ(slots.At(1), &second);
}

TEST(GameListenerSlots, ListenerInSecondSlotIsNeverStoredTwice)
{
    GameListenerSlots slots;
    RecordingListener first, second;
    slots.Attach(&first, "");
    slots.Attach(&second, "");
    slots.Detach(&first);
    // Slot 0 is empty now, but the second listener is still held in slot 1.
    EXPECT_EQ(slots.Attach(&second, "again"), 1);
    EXPECT_EQ(slots.Count(), 1);
    // The one call is the first InitLevel; attaching with "again" sent none.
    EXPECT_EQ(second.calls.size(), 1u);

    // Detaching it leaves no slot pointing at it.
    EXPECT_TRUE(slots.Detach(&second));
    EXPECT_EQ(slots.Count(), 0);
    EXPECT_FALSE(slots.Detach(&second));
}

TEST(GameListenerSlots, DetachOfUnknownOrNullListenerIsFalse)
{
    GameListenerSlots slots;
    RecordingListener held, stranger;
    slots.Attach(&held, "");
    EXPECT_FALSE(slots.Detach(&stranger));
    EXPECT_FALSE(slots.Detach(nullptr));
    // Null gets the same answer as a full table, although slot 1 is still free.
    EXPECT_EQ(slots.Attach(nullptr, ""), GAME_MAX_PLAYERS);
    EXPECT_EQ(slots.Count(), 1);
}

TEST(GameListenerSlots, ListenerMayDetachItselfWhileNotified)
{
    GameListenerSlots slots;
    RecordingListener first("first"), second("second");
    slots.Attach(&first, "");
    slots.Attach(&second, "");
    // The first listener leaves during the event; the second still hears it.
    EXPECT_TRUE(slots.Forward([&](GameListener& l) {
        // The slot is emptied while Forward is still going through the table. The reference stays
        // good for the call after it, because the test owns the listener and Detach does not
        // destroy it.
        if (&l == &first)
            slots.Detach(&first);
        return l.BallRemoved(5);
    }));
    EXPECT_EQ(second.calls.back(), "second: BallRemoved 5");
    EXPECT_EQ(slots.Count(), 1);
}

} // namespace
