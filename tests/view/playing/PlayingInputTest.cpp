// The playing view's input on a real game of the first shipped level: the
// commands it makes of keys, clicks and the mouse, the pad's steering by
// the arrow keys, and the input it skips at a level's start and when the
// menu closes.
#include "PlayingFixture.h"
#include "view/playing/KeySteering.h"

#include <vector>

namespace {

using namespace playing_test;

class PlayingViewInput : public PlayingFixture {
protected:
    bool RecordCommands() const override { return true; }
    void SetUp() override
    {
        PlayingFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        SkipLevelStartFrame();
    }
    void SkipLevelStartFrame()
    {
        ViewFrame(kDt);
        recorder->moves.clear();
        recorder->flags.clear();
    }
    // A new view on the game, past its level start's skipped frame.
    void FreshView()
    {
        CloseView();
        OpenView();
        SkipLevelStartFrame();
    }
    static constexpr float kDt = 0.02f;
};

// Held for one second, an arrow moves the pad as far at 20 frames a second
// as at 60 or 144: the ramp's quarter second at half the top speed on
// average, then the top speed the sensitivity gives.
TEST_F(PlayingViewInput, ArrowKeysMoveThePadByTheTimeHeldNotByFrames)
{
    struct Case {
        const char* what;
        float sensitivity;
        int frames;  // in one second
        int key;
        float fields;
    };
    const Case cases[] = {
        {"left, the default, 60 frames", KeySteering::kDefaultSensitivity, 60, 37, -2.75f * 0.875f},
        {"left, the default, 20 frames", KeySteering::kDefaultSensitivity, 20, 37, -2.75f * 0.875f},
        {"right, the slider's lowest, 144 frames", 1.0f, 144, 39, 2.0f * 0.875f},
        {"right, the slider's highest, 20 frames", 21.0f, 20, 39, 5.0f * 0.875f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        settings.keys = c.sensitivity;
        script.held = {c.key};
        float moved = 0.0f;
        for (int f = 0; f < c.frames; ++f) {
            recorder->moves.clear();
            ViewFrame(1.0f / float(c.frames));
            // The mouse's move comes first, nothing with the cursor still.
            ASSERT_EQ(recorder->moves.size(), 2u);
            EXPECT_EQ(recorder->moves.front(), 0.0f);
            moved += recorder->moves[1];
        }
        EXPECT_NEAR(moved, c.fields, 1e-3f);
        // Let go, the pad stops at once.
        script.held.clear();
        recorder->moves.clear();
        ViewFrame(kDt);
        EXPECT_EQ(recorder->moves.size(), 1u);
    }
}

TEST_F(PlayingViewInput, TheMouseMovesThePadByItsSensitivity)
{
    settings.mouse = 2.0f;
    script.cursor = Vector2(0.6f, 0.5f);
    ViewFrame(kDt);
    ASSERT_FALSE(recorder->moves.empty());
    EXPECT_NEAR(recorder->moves.front(), 0.2f, 1e-6f);
}

TEST_F(PlayingViewInput, KeysAndClicksBecomeTheGamesCommands)
{
    enum Situation { kIntro, kPlaying, kOver, kLevelEnd };
    struct Case {
        const char* what;
        Situation situation;
        int key;
        int flags;           // sent in the frame of the release
        bool menu;           // the view gives its input up
        bool leave;
    };
    const int pause = GAME_INPUT_PAUSE, launch = GAME_INPUT_LAUNCH, go = GAME_INPUT_CONTINUE;
    const Case cases[] = {
        {"Escape pauses and opens the menu", kPlaying, 27, pause, true, false},
        {"the right button does the same", kPlaying, 2, pause, true, false},
        {"P does the same", kPlaying, 80, pause, true, false},
        {"Space closes the level's intro and launches nothing", kIntro, 32, go, false, false},
        {"so does a click", kIntro, 1, go, false, false},
        {"and Return", kIntro, 13, go, false, false},
        {"Space launches and goes on", kPlaying, 32, launch | go, false, false},
        {"a click launches and goes on", kPlaying, 1, launch | go, false, false},
        {"Return launches and goes on", kPlaying, 13, launch | go, false, false},
        {"P does not pause a finished game", kOver, 80, pause, false, false},
        {"Escape still opens the menu after a game over", kOver, 27, pause, true, false},
        {"Space does nothing after a game over", kOver, 32, pause, false, false},
        {"a click leaves a finished game", kOver, 1, pause | launch | go, false, true},
        {"Return leaves it too", kOver, 13, pause | launch | go, false, true},
        {"P does not pause at the level end", kLevelEnd, 80, 0, false, false},
        {"a click at the level end only goes on", kLevelEnd, 1, go, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        game->gameOver = c.situation == kOver;
        game->paused = c.situation == kOver;
        game->levelEnd = c.situation == kLevelEnd;
        FreshView();
        if (c.situation != kIntro) {
            LevelStartPhase playing = view->GetLevelStartPhase();
            playing.phase = 0;
            view->SetLevelStartPhase(playing);
        }
        script.held = {c.key};
        ViewFrame(kDt);
        // Held, the button or Space fires (and pulls) only once the intro is closed.
        int whileHeld = 0;
        for (int f : recorder->flags)
            whileHeld |= f;
        if (c.key == 1 || c.key == 32) {
            EXPECT_EQ(whileHeld & (GAME_INPUT_FIRE | GAME_INPUT_GRAVITY),
                      c.situation == kIntro ? 0 : GAME_INPUT_FIRE | GAME_INPUT_GRAVITY);
        }
        recorder->flags.clear();
        script.held.clear();
        ViewFrame(kDt);
        int sent = 0;
        for (int f : recorder->flags)
            sent |= f;
        EXPECT_EQ(sent, c.flags);
        EXPECT_EQ(view->Get() == StateFlags::Active, c.menu);
        EXPECT_EQ(view->IsLeaveRequested(), c.leave);
    }
}

TEST_F(PlayingViewInput, TheFrameAfterTheMenuClosesResumesTheGameAndIgnoresWhatClosedIt)
{
    // Escape: the view pauses the game and gives up its input.
    script.held = {27};
    ViewFrame(kDt);
    script.held.clear();
    ViewFrame(kDt);
    ASSERT_EQ(view->Get(), StateFlags::Active);
    game->paused = true;
    // The menu sees Escape again and hides itself; the application gives
    // the view its input back in the same frame, the release still fresh.
    script.held = {27};
    ViewFrame(kDt);
    recorder->flags.clear();
    script.held.clear();
    view->Set(StateFlags::All);
    ViewFrame(kDt);
    EXPECT_EQ(recorder->flags, std::vector<int>{GAME_INPUT_PAUSE}) << "resumed, not paused again";
    EXPECT_EQ(view->Get(), StateFlags::All);
    // From the next frame on, Escape pauses again.
    game->paused = false;
    Tap(27, kDt);
    EXPECT_EQ(view->Get(), StateFlags::Active);
}

TEST_F(PlayingViewInput, TheFirstFrameOfALevelIsIgnoredEntirely)
{
    script.held = {27, 37};
    ViewFrame(kDt);
    recorder->moves.clear();
    recorder->flags.clear();
    view->InitLevel(kFirstLevel);
    // Escape is let go in the skipped frame; the arrow stays down.
    script.held = {37};
    ViewFrame(kDt);
    EXPECT_TRUE(recorder->moves.empty());
    EXPECT_TRUE(recorder->flags.empty());
    EXPECT_EQ(view->Get(), StateFlags::All);
    // The continue input ends the level start and hides its dialog.
    script.held.clear();
    ViewFrame(kDt);
    Tap(13, kDt);
    EXPECT_EQ(view->GetLevelStartPhase().phase, 0);
    EXPECT_FALSE(Find("levelInfoDlg")->IsVisible());
}

// The level's first frame reads what was pressed while the level loaded,
// before its intro was on the screen. Let go then or later, none of it
// closes the intro, launches the ball or pauses; the intro closes on the
// first press made once it is up.
TEST_F(PlayingViewInput, WhatWasPressedWhileTheLevelLoadedIsNoCommand)
{
    struct Case {
        const char* what;
        int key;
        int heldFrames;  // down after the first frame
    };
    const Case cases[] = {
        {"a click", 1, 0},         {"Space", 32, 0},          {"Return", 13, 0},
        {"Escape", 27, 0},         {"the right button", 2, 0}, {"a click held on", 1, 5},
        {"Space held on", 32, 5},  {"Escape held on", 27, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        view->InitLevel(kFirstLevel);
        recorder->flags.clear();
        script.held = {c.key};
        ViewFrame(kDt);
        for (int f = 0; f < c.heldFrames; ++f)
            ViewFrame(kDt);
        script.held.clear();
        for (int f = 0; f < 3; ++f)
            ViewFrame(kDt);
        EXPECT_TRUE(recorder->flags.empty());
        EXPECT_EQ(view->GetLevelStartPhase().phase, 1) << "the intro is still up";
        EXPECT_TRUE(Find("levelInfoDlg")->IsVisible());
        EXPECT_EQ(view->Get(), StateFlags::All) << "the view kept its input";
        // Pressed again once the intro is up, the key closes it (Return
        // where the key would pause).
        Tap(c.key == 27 || c.key == 2 ? 13 : c.key, kDt);
        ViewFrame(kDt);
        EXPECT_EQ(view->GetLevelStartPhase().phase, 0);
        EXPECT_FALSE(Find("levelInfoDlg")->IsVisible());
        int sent = 0;
        for (int f : recorder->flags)
            sent |= f;
        EXPECT_EQ(sent, GAME_INPUT_CONTINUE);
    }
}

} // namespace
