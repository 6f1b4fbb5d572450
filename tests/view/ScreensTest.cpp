// The loading and splash screens on the shipped data in a real window: the
// clock's hand angles per file opened, the splash's timing, fade, skip and
// state byte, and one frame of each read back.
#include "ShippedDataFixture.h"
#include "core/FileLoadListener.h"
#include "core/MemoryFile.h"
#include "gui/InputDevices.h"
#include "gui/InputState.h"
#include "render/RenderList.h"
#include "render/Renderable.h"
#include "scene/TextObject.h"
#include "view/screens/LoadingScreen.h"
#include "view/screens/SplashScreen.h"

#include <cmath>
#include <memory>
#include <vector>

namespace {

// Keys held down as the test says; the cursor stays in the middle.
class HeldKeys final : public InputDevices {
public:
    explicit HeldKeys(std::vector<int>& down) : m_down(down) {}
    int16_t AsyncKeyState(int virtualKey) override
    {
        for (int key : m_down)
            if (key == virtualKey)
                return int16_t(0x8000);
        return 0;
    }
    int16_t KeyScan(char c) override { return int16_t(static_cast<unsigned char>(c)); }
    Vector2 GetCursor() override { return Vector2(0.5f, 0.5f); }
    void SetCursor(const Vector2&) override {}
    bool IsFullscreen() override { return false; }

private:
    std::vector<int>& m_down;
};

// The timer samples handed out in turn, then 0; and the clock that spaces
// the loading frames, standing at `now` until the test moves it.
struct ScriptedTimer {
    std::vector<double> samples;
    size_t next = 0;
    int taken = 0;
    double now = 0.0;
    // How long each frame takes to draw and show, from its timer sample on.
    double frameTakes = 0.0;
    LoadingScreen::FrameTimer Timer()
    {
        return [this] {
            ++taken;
            now += frameTakes;
            return next < samples.size() ? samples[next++] : 0.0;
        };
    }
    LoadingScreen::Clock Clock()
    {
        return [this] { return now; };
    }
    // A frame's spacing later, so the next file opened draws.
    void Later() { now += 1.0; }
};

class Screens : public ShippedDataFixture {
protected:
    void SetUp() override
    {
        ShippedDataFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        OpenWindow(800, 600);
    }
    static bool Ivory(const Rgba& p) { return p[0] > 200 && p[1] > 185 && p[2] > 140; }
};

// ---- Loading screen -------------------------------------------------------

struct HandCase {
    std::vector<double> samples;   // one timer sample per frame shown
    std::vector<float> hourAngles; // the hour hand after each, from where it stood
};

class LoadingHands : public Screens, public ::testing::WithParamInterface<HandCase> {};

TEST_P(LoadingHands, TurnByTheTimerOncePerFrameShown)
{
    const HandCase& c = GetParam();
    ScriptedTimer timer{c.samples};
    LoadingScreen screen(timer.Timer(), timer.Clock());
    const float start = LoadingScreen::HandAngle();
    for (size_t i = 0; i < c.samples.size(); ++i) {
        timer.Later();
        screen.OnFileLoad("data/some/file.txt");
        const float hour = LoadingScreen::HandAngle() - start;
        EXPECT_NEAR(hour, c.hourAngles[i], 1e-4f) << "file " << i;
        EXPECT_FLOAT_EQ(screen.GetHourHand().GetRotation(), LoadingScreen::HandAngle()) << "file " << i;
        EXPECT_FLOAT_EQ(screen.GetMinuteHand().GetRotation(), LoadingScreen::HandAngle() * -1.75f) << "file " << i;
    }
    EXPECT_EQ(timer.taken, int(c.samples.size()));
    EXPECT_EQ(screen.GetFramesShown(), int(c.samples.size()));
}

INSTANTIATE_TEST_SUITE_P(Samples, LoadingHands,
                         ::testing::Values(
                             // One second in four files: about a whole turn backwards.
                             HandCase{{0.25, 0.25, 0.25, 0.25}, {-1.57f, -3.14f, -4.71f, -6.28f}},
                             // Uneven gaps; a zero sample leaves the hands standing.
                             HandCase{{0.1, 0.0, 0.3, 0.6}, {-0.628f, -0.628f, -2.512f, -6.28f}},
                             HandCase{{0.0, 0.0}, {0.0f, 0.0f}}));

TEST_F(Screens, TheMinuteHandRunsOneAndThreeQuarterTimesAsFastTheOtherWay)
{
    ScriptedTimer timer{{0.5, 0.5}};
    LoadingScreen screen(timer.Timer(), timer.Clock());
    const float start = LoadingScreen::HandAngle();
    screen.OnFileLoad("");
    timer.Later();
    screen.OnFileLoad("");
    EXPECT_NEAR(LoadingScreen::HandAngle() - start, -6.28f, 1e-4f);
    // From a standing start after one second: -6.28 and 10.99.
    EXPECT_NEAR(screen.GetMinuteHand().GetRotation() - start * -1.75f, 10.99f, 1e-3f);
}

TEST_F(Screens, ALaterLoadingScreenContinuesFromTheSharedAngle)
{
    ScriptedTimer first{{0.4}};
    float left = 0.0f;
    {
        LoadingScreen screen(first.Timer(), first.Clock());
        screen.OnFileLoad("");
        left = LoadingScreen::HandAngle();
    }
    ScriptedTimer second{{0.1}};
    LoadingScreen screen(second.Timer(), second.Clock());
    screen.OnFileLoad("");
    EXPECT_NEAR(LoadingScreen::HandAngle(), left - 0.628f, 1e-4f);
}

TEST_F(Screens, FilesOpenedWhileInstalledDrawAFrameAThirtiethOfASecondApart)
{
    // Ten files 10 ms apart: frames at 0, 40 and 80 ms, the opens between
    // them draw nothing and leave the timer unsampled, so the next frame's
    // sample covers the whole gap.
    ScriptedTimer timer{std::vector<double>(10, 0.04)};
    LoadingScreen screen(timer.Timer(), timer.Clock());
    FileLoadListener::Set(&screen);
    const float start = LoadingScreen::HandAngle();
    std::vector<int> shown;
    for (int i = 0; i < 10; ++i) {
        timer.now = i * 0.01;
        MemoryFile file;
        EXPECT_TRUE(file.Open("data/gui/loading/clock.shader")) << i;
        shown.push_back(screen.GetFramesShown());
    }
    FileLoadListener::Set(nullptr);
    EXPECT_EQ(shown, (std::vector<int>{1, 1, 1, 1, 2, 2, 2, 2, 3, 3}));
    EXPECT_EQ(timer.taken, 3);
    EXPECT_NEAR(LoadingScreen::HandAngle() - start, -3 * 0.04 * 6.28, 1e-4);
}

TEST_F(Screens, TheFirstFrameOfALoadShowsAtOnceAndTheNextAreSpacedFromIt)
{
    ScriptedTimer timer{std::vector<double>(4, 0.02)};
    LoadingScreen screen(timer.Timer(), timer.Clock());
    screen.OnFileLoad("data/some/file.txt");
    // A load begins 5 ms after the last frame: its first frame shows anyway.
    timer.now = 0.005;
    screen.ShowFrame();
    EXPECT_EQ(screen.GetFramesShown(), 2);
    // Files and steps without a file wait a spacing from that frame.
    timer.now = 0.03;
    screen.ShowFrameWhenDue();
    screen.OnFileLoad("data/some/file.txt");
    EXPECT_EQ(screen.GetFramesShown(), 2);
    timer.now = 0.006 + LoadingScreen::kFrameSpacing;
    screen.ShowFrameWhenDue();
    EXPECT_EQ(screen.GetFramesShown(), 3);
    EXPECT_EQ(timer.taken, 3);
}

// A frame that waits for the display (20 ms here) counts in the spacing,
// and the load still gets half a spacing after it.
TEST_F(Screens, LoadingFramesAreSpacedFromTheirStartAndLeaveTheLoadItsShare)
{
    ScriptedTimer timer{std::vector<double>(3, 0.02)};
    timer.frameTakes = 0.02;
    LoadingScreen screen(timer.Timer(), timer.Clock());
    screen.OnFileLoad("");
    ASSERT_EQ(screen.GetFramesShown(), 1);
    timer.now = LoadingScreen::kFrameSpacing + 0.001;
    screen.OnFileLoad("data/some/file.txt");
    EXPECT_EQ(screen.GetFramesShown(), 1) << "the load got less than its share";
    timer.now = 0.02 + LoadingScreen::kLoadShare + 0.001;
    screen.OnFileLoad("data/some/file.txt");
    EXPECT_EQ(screen.GetFramesShown(), 2);
    // Drawing longer than a whole spacing: the next waits for the share alone.
    timer.frameTakes = 0.05;
    timer.now = 0.1;
    screen.ShowFrame();
    timer.now = 0.15 + LoadingScreen::kLoadShare + 0.001;
    screen.ShowFrameWhenDue();
    EXPECT_EQ(screen.GetFramesShown(), 4);
}

TEST_F(Screens, NoFrameIsDrawnFromInsideAnExecutingListOrItsOwnFrame)
{
    ScriptedTimer timer{{0.1, 0.1}};
    LoadingScreen screen(timer.Timer(), timer.Clock());
    // A render object that opens a file while its list draws, as a lazily
    // loaded model does, or starts a load there.
    struct OpensAFile final : Renderable {
        LoadingScreen* screen = nullptr;
        void Render(Camera*, RenderList*) override
        {
            screen->OnFileLoad("data/late.hi");
            screen->ShowFrame();
        }
    } late;
    late.screen = &screen;
    RenderList list;
    list.AddPreRender(&late);
    list.Execute(0.0f);
    EXPECT_EQ(screen.GetFramesShown(), 0);
    EXPECT_EQ(timer.taken, 0);
    screen.OnFileLoad("");
    EXPECT_EQ(screen.GetFramesShown(), 1);
}

TEST_F(Screens, TheLoadingFrameShowsSkyClockAndText)
{
    LoadingScreen screen({});
    EXPECT_TRUE(screen.HasBackground()) << LogText();
    // The text sits 160 pixels below the centre, centred by its width (a
    // half pixel kept when the leftover width is odd).
    TextObject font;
    ASSERT_TRUE(font.SetFont("data/gui/smallfont/Font_wide.bmfont"));
    const int width = font.TextWidth("Loading...");
    ASSERT_GT(width, 0);
    EXPECT_EQ(screen.GetTextY(), 140.0f);
    EXPECT_EQ(screen.GetTextX(), (float(800 - width) + 1.0f) * 0.5f);
    EXPECT_EQ(screen.GetClockFace().GetPosition().x, 400.0f);
    EXPECT_EQ(screen.GetClockFace().GetPosition().y, 300.0f);

    screen.OnFileLoad("");
    // The dial is ivory all round between the hands, which cover at most
    // two of eight directions.
    int ivory = 0;
    for (int k = 0; k < 8; ++k) {
        const double a = k * M_PI / 4 + M_PI / 8;
        ivory += Ivory(Pixel(400 + int(60 * std::cos(a)), 300 + int(60 * std::sin(a))));
    }
    EXPECT_GE(ivory, 6);
    // The centre cap is dark; outside the clock the sky is blue, deeper at
    const Rgba cap = Pixel(400, 300);
    EXPECT_LT(cap[0], 100);
    // the top than at the bottom (averaged along the rows, over the clouds).
    int top[3] = {}, bottom[3] = {};
    for (int x = 10; x < 800; x += 20)
        for (int k = 0; k < 3; ++k) {
            top[k] += Pixel(x, 590)[k];
            bottom[k] += Pixel(x, 10)[k];
        }
    EXPECT_GT(top[2], top[0] + 40 * 20);
    EXPECT_GT(bottom[0] + bottom[1] + bottom[2], top[0] + top[1] + top[2]);
    // The text is white over the sky, whose brightest cloud stays below 250:
    // white pixels in the text's box, none in a box as large beside it.
    const auto whiteIn = [&](int left) {
        int white = 0;
        for (int y = 138; y < 156; ++y)
            for (int x = left; x < left + width; ++x) {
                const Rgba p = Pixel(x, y);
                white += p[0] >= 252 && p[1] >= 252 && p[2] >= 252;
            }
        return white;
    };
    EXPECT_GT(whiteIn(int(screen.GetTextX())), 3);
    EXPECT_EQ(whiteIn(int(screen.GetTextX()) + 2 * width), 0);
    EXPECT_EQ(LogText().find("Could not"), std::string::npos) << LogText();
}

TEST_F(Screens, AMissingBackgroundLeavesTheClockAndText)
{
    PackageList::Instance().Clear();
    LoadingScreen screen({});
    EXPECT_FALSE(screen.HasBackground());
    screen.OnFileLoad("");
    EXPECT_EQ(screen.GetFramesShown(), 1);
    const Rgba corner = Pixel(30, 590);
    EXPECT_EQ(corner, (Rgba{0, 0, 0, corner[3]}));
}

// ---- Splash screen --------------------------------------------------------

class Splash : public Screens {
protected:
    void SetUp() override
    {
        Screens::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        m_splash = SplashScreen::Create();
        ASSERT_NE(m_splash, nullptr) << LogText();
        m_splash->Set(StateFlags::All);
    }
    // One frame as the view runs it: input, then the update.
    void Frame(float dt)
    {
        m_input.Update(dt);
        m_splash->OnInput(StateFlags::All, m_input);
        m_splash->Update(dt, m_list);
        m_list.Execute(0.0f);
    }

    std::vector<int> m_down;
    InputState m_input{std::make_unique<HeldKeys>(m_down)};
    RenderList m_list;
    std::unique_ptr<SplashScreen> m_splash;
};

struct FadeCase {
    float dt;
    std::vector<int> fadeIn;  // alphas of the first frames
    int held;                 // alpha kept until the fade-out
    std::vector<int> fadeOut; // alphas of the last frames, the finishing one included
    int frames;               // frames until the state byte is 0
};

class SplashFade : public Splash, public ::testing::WithParamInterface<FadeCase> {};

TEST_P(SplashFade, FadesInHoldsFadesOutAndFinishes)
{
    const FadeCase& c = GetParam();
    std::vector<int> alphas;
    int frames = 0;
    while (m_splash->IsSet() && frames < 1000) {
        Frame(c.dt);
        alphas.push_back(m_splash->GetAlpha());
        ++frames;
        EXPECT_EQ(m_splash->GetPublisherLogo().GetItem().aux[0].w, float(m_splash->GetAlpha()));
    }
    EXPECT_EQ(frames, c.frames);
    std::vector<int> expected = c.fadeIn;
    expected.resize(size_t(c.frames) - c.fadeOut.size(), c.held);
    expected.insert(expected.end(), c.fadeOut.begin(), c.fadeOut.end());
    EXPECT_EQ(alphas, expected);
    EXPECT_EQ(m_splash->Get(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    FrameTimes, SplashFade,
    ::testing::Values(FadeCase{0.125f, {31, 63, 95, 127, 159, 191, 223}, 223, {191, 159, 127, 95, 63, 31, 0, 0}, 41},
                      FadeCase{0.25f, {63, 127, 191}, 191, {127, 63, 0, 0}, 21},
                      // A frame ending exactly at 4 s left keeps the alpha of the one before.
                      FadeCase{0.5f, {127}, 127, {0, 0}, 11},
                      FadeCase{0.999f, {254}, 254, {1, 0}, 6}));

struct SkipCase {
    int framesBefore; // frames of `dt` before the key goes down
    float dt;
    int key;          // virtual key held: 1 the left mouse button
    float remaining;  // after the press
};

class SplashSkip : public Splash, public ::testing::WithParamInterface<SkipCase> {};

TEST_P(SplashSkip, AKeyOrClickSkipsToTheFadeOutOnce)
{
    const SkipCase& c = GetParam();
    for (int i = 0; i < c.framesBefore; ++i)
        Frame(c.dt);
    m_down = {c.key};
    m_input.Update(c.dt);
    EXPECT_EQ(m_splash->OnInput(5, m_input), 5);
    EXPECT_NEAR(m_splash->GetRemaining(), c.remaining, 1e-5f);
    // Held on, the key changes nothing more.
    m_splash->Update(c.dt, m_list);
    m_list.Execute(0.0f);
    Frame(c.dt);
    EXPECT_NEAR(m_splash->GetRemaining(), c.remaining - 2 * c.dt, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Presses, SplashSkip,
                         ::testing::Values(SkipCase{3, 0.125f, 'A', 0.375f}, // fading in: the mirror point
                                           SkipCase{2, 0.2f, 1, 0.4f},       // a click at 4.6 s left
                                           SkipCase{16, 0.125f, ' ', 1.0f},  // showing: the fade-out starts
                                           SkipCase{36, 0.125f, 13, 0.5f})); // fading out: nothing

TEST_F(Splash, AKeyHeldFromTheStartEndsItInTheFirstFrameUnseen)
{
    m_down = {'X'};
    Frame(0.1f);
    EXPECT_EQ(m_splash->Get(), 0);
    EXPECT_EQ(m_splash->GetAlpha(), 0);
}

TEST_F(Splash, LogosStartCentredAndDriftApartGrowing)
{
    m_splash->Update(0.0f, m_list);
    m_list.Execute(0.0f);
    EXPECT_EQ(m_splash->GetPublisherLogo().GetPosition().x, 528.0f);
    EXPECT_EQ(m_splash->GetPublisherLogo().GetPosition().y, 300.0f);
    EXPECT_EQ(m_splash->GetStudioLogo().GetPosition().x, 272.0f);
    EXPECT_EQ(m_splash->GetStudioLogo().GetPosition().y, 300.0f);
    EXPECT_EQ(m_splash->GetPublisherLogo().GetScale(), 1.0f);
    for (int i = 0; i < 40; ++i)
        Frame(0.125f);
    EXPECT_NEAR(m_splash->GetPublisherLogo().GetPosition().x, 543.0f, 1e-4f);
    EXPECT_NEAR(m_splash->GetStudioLogo().GetPosition().x, 257.0f, 1e-4f);
    EXPECT_NEAR(m_splash->GetStudioLogo().GetScale(), 1.0833f, 1e-4f);
    EXPECT_NEAR(m_splash->GetPublisherLogo().GetScale(), 1.0833f, 1e-4f);
}

TEST_F(Splash, TheFrameShowsBothLogosInTheirColours)
{
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    m_splash->Update(0.999f, m_list);
    m_list.Execute(0.0f);
    // Beside the centre of each emblem: the kestrel's rust dial on the right,
    // the wave dial's teal on the left.
    const Rgba rust = Pixel(478, 298);
    const Rgba teal = Pixel(316, 298);
    EXPECT_GT(rust[0], rust[2] + 60) << int(rust[0]) << " " << int(rust[1]) << " " << int(rust[2]);
    EXPECT_GT(teal[1], teal[0] + 30) << int(teal[0]) << " " << int(teal[1]) << " " << int(teal[2]);
    EXPECT_GT(teal[2], teal[0] + 30);
    // Between and around the logos the screen stays black.
    EXPECT_EQ(Pixel(400, 560), (Rgba{0, 0, 0, 255}));
    EXPECT_EQ(LogText().find("Could not"), std::string::npos) << LogText();
}

TEST_F(Splash, FullyTransparentLogosDrawNothing)
{
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    m_splash->Update(0.0f, m_list);
    m_list.Execute(0.0f);
    EXPECT_EQ(Pixel(478, 298), (Rgba{0, 0, 0, 255}));
    EXPECT_EQ(Pixel(316, 298), (Rgba{0, 0, 0, 255}));
}

TEST_F(Screens, MissingLogosGiveNoSplashAndTheirLine)
{
    PackageList::Instance().Clear();
    std::unique_ptr<SplashScreen> splash(SplashScreen::Create());
    EXPECT_EQ(splash, nullptr);
    EXPECT_NE(LogText().find("SplashScreen::Create : Could not load logos 'data/gui/logos/Kestrine.shader' or "
                             "'data/gui/logos/tlk.shader'\r\n"),
              std::string::npos)
        << LogText();
}

} // namespace
