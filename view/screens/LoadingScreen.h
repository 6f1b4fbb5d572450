#pragma once
#include "core/FileLoadListener.h"
#include "render/RenderList.h"
#include "render/Sprite.h"
#include "scene/TextObject.h"

#include <functional>
#include <memory>

class SceneNode;

// Shown while data loads and the main loop stands still: installed as the
// process's file-load listener, it draws and shows one whole frame (clouds,
// a clock whose two hands turn, "Loading...") when a file is opened, or a
// step of a load that opens none ends, at least a thirtieth of a second
// after its last frame began and half of that after it ended; files opened
// in between draw nothing, so a load is not spent drawing. A load shows its first frame before its work
// begins, at once. The hands turn by the application's frame timer, sampled
// once per frame drawn, so they keep measured time; their angle is kept for
// the whole process, so a later loading screen continues where the last one
// stopped.
class LoadingScreen final : public FileLoadListener {
public:
    // One sample of the application's frame timer, in seconds.
    using FrameTimer = std::function<double()>;
    // A monotonic time in seconds, read to space the frames.
    using Clock = std::function<double()>;
    // The least time from one frame's start to the next.
    static constexpr double kFrameSpacing = 1.0 / 30.0;
    // The least time the load gets between one frame's end and the next.
    static constexpr double kLoadShare = kFrameSpacing / 2.0;

    // Loads the background, the clock and the font for the current screen
    // size. Missing files leave their part undrawn. Without a timer the
    // hands stand still; without a clock the system's monotonic clock
    // spaces the frames.
    explicit LoadingScreen(FrameTimer timer, Clock clock = {});
    ~LoadingScreen() override;
    LoadingScreen(const LoadingScreen&) = delete;
    LoadingScreen& operator=(const LoadingScreen&) = delete;

    // ShowFrameWhenDue; the name is not used.
    void OnFileLoad(const String& fileName) override;
    // Draws and swaps one frame unless the last one began less than
    // kFrameSpacing or ended less than kLoadShare ago (the first always
    // draws): for every file opened and every step of a load that opens none.
    void ShowFrameWhenDue();
    // Draws and swaps one frame now, however soon after the last: the first
    // frame of a load, before its work begins. Neither draws while a render
    // list executes (a lazily loaded model inside a draw) or while this
    // screen draws: clearing and swapping there would tear the frame being
    // drawn.
    void ShowFrame();

    // The hour hand's angle in radians, shared by every loading screen of
    // the process; the minute hand stands at -1.75 times it.
    static float HandAngle();

    float GetTextX() const { return m_textX; }
    float GetTextY() const { return m_textY; }
    const Sprite& GetClockFace() const { return m_clockFace; }
    const Sprite& GetHourHand() const { return m_hourHand; }
    const Sprite& GetMinuteHand() const { return m_minuteHand; }
    bool HasBackground() const { return m_background != nullptr; }
    // Frames drawn and shown so far.
    int GetFramesShown() const { return m_framesShown; }

private:
    static float& SharedHandAngle();

    FrameTimer m_timer;
    Clock m_clock;
    bool m_shownOnce = false;
    double m_lastStart = 0.0;
    double m_lastEnd = 0.0;
    float m_textX = 0.0f;
    float m_textY = 0.0f;
    std::unique_ptr<SceneNode> m_background;
    TextObject m_text;
    Sprite m_clockFace;
    Sprite m_hourHand;
    Sprite m_minuteHand;
    RenderList m_renderList;
    bool m_drawing = false;
    int m_framesShown = 0;
};
