// The application view's screens on the shipped data: the loading frame
// shown while it initializes, the loading screen in the listener slot for the
// view's life, and the splash of the first view of a run only.
#include "ShippedDataFixture.h"
#include "core/FileLoadListener.h"
#include "core/MemoryFile.h"
#include "gui/Button.h"
#include "platform/SdlMessagePump.h"
#include "render/OGL.h"
#include "view/menu/Menu.h"
#include "view/QalView.h"
#include "view/screens/SplashScreen.h"

#include <SDL.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <memory>
#include <thread>

namespace {

class QalViewScreens : public ShippedDataFixture {
protected:
    void SetUp() override
    {
        ShippedDataFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        SeedWindowedSettings();
    }
    std::unique_ptr<QalView> Create()
    {
        String error;
        std::unique_ptr<QalView> view(QalView::Create(nullptr, error, [this] {
            ++m_timerSamples;
            return 0.05;
        }));
        EXPECT_NE(view, nullptr) << LogText();
        return view;
    }
    int m_timerSamples = 0;
};

TEST_F(QalViewScreens, InitializeShowsTheLoadingFrameAndInstallsTheScreenForTheViewsLife)
{
    std::unique_ptr<QalView> view = Create();
    ASSERT_NE(view, nullptr);
    LoadingScreen* loading = view->GetLoadingScreen();
    ASSERT_NE(loading, nullptr);
    EXPECT_EQ(FileLoadListener::Get(), loading);
    EXPECT_GE(loading->GetFramesShown(), 1);
    EXPECT_EQ(m_timerSamples, loading->GetFramesShown());
    // The frame on the screen is the loading clock's: its ivory dial, seen
    // on a ring around the centre where the two hands cover a point or two.
    int ivory = 0;
    for (int i = 0; i < 8; ++i) {
        const double angle = i * 0.785398;
        const Rgba dial = Pixel(400 + int(60 * std::cos(angle)), 300 + int(60 * std::sin(angle)));
        if (dial[0] > 200 && dial[1] > 185)
            ++ivory;
    }
    EXPECT_GE(ivory, 5);

    // A file opened from here on, a frame's spacing after the last frame,
    // draws one more.
    const int shown = loading->GetFramesShown();
    std::this_thread::sleep_for(std::chrono::duration<double>(2 * LoadingScreen::kFrameSpacing));
    MemoryFile file;
    EXPECT_TRUE(file.Open("data/gui/loading/hour.shader"));
    EXPECT_EQ(loading->GetFramesShown(), shown + 1);

    view.reset();
    EXPECT_EQ(FileLoadListener::Get(), nullptr);
    MemoryFile after;
    EXPECT_TRUE(after.Open("data/gui/loading/hour.shader"));
    // The virtual display lists no 800 x 600 mode for the menu: that line
    // aside, nothing failed to load.
    std::string log = LogText();
    const std::string noMode = "Menu::ResetViewSettings - Could not find matching resolution";
    for (size_t at = log.find(noMode); at != std::string::npos; at = log.find(noMode))
        log.erase(at, noMode.size());
    EXPECT_EQ(log.find("Could not"), std::string::npos) << log;
}

// A first start asks for full screen at 800 x 600; a display that lists no
// such mode leaves the game in a window of that size, and the graphics
// options show that window, not what was asked for.
TEST_F(QalViewScreens, TheGraphicsOptionsShowTheScreenInForce)
{
    std::filesystem::remove(m_user / "Kestrine/Vorlix/data/ViewSettings.xml");
    std::unique_ptr<QalView> view = Create();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->IsFullscreen()) << "a first start asks for full screen";
    if (rnd::OGL::GetInstance().IsFullscreen())
        GTEST_SKIP() << "this display switched to 800 x 600";
    Menu* menu = view->GetMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_FALSE(menu->IsFullscreenChecked());
    const Button* resolution = dynamic_cast<const Button*>(menu->Find("settings.resolution.button"));
    ASSERT_NE(resolution, nullptr);
    EXPECT_EQ(resolution->caption, "800 x 600");
    EXPECT_EQ(menu->GetResolutionWidth(), 800);
    EXPECT_EQ(menu->GetResolutionHeight(), 600);
    // Two samples are asked for; Mesa's software renderer offers only 4.
    const Button* samples = dynamic_cast<const Button*>(menu->Find("settings.multisample.button"));
    ASSERT_NE(samples, nullptr);
    const int inForce = rnd::OGL::GetInstance().Samples();
    EXPECT_EQ(samples->caption, inForce > 0 ? std::to_string(inForce) + "x" : std::string("Off"));
    EXPECT_EQ(menu->GetMultisample(), inForce);
}

TEST_F(QalViewScreens, OnlyTheFirstViewOfARunShowsTheSplashUntilItFinishes)
{
    QalView::ForgetSplashShown();
    std::unique_ptr<QalView> view = Create();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(QalView::SplashShown());
    SplashScreen* splash = view->GetSplashScreen();
    ASSERT_NE(splash, nullptr) << LogText();
    EXPECT_EQ(splash->Get(), StateFlags::All);
    // 0.25 s frames: the splash finishes in the 21st and is gone at the
    // start of the next.
    int frames = 0;
    while (view->GetSplashScreen() && frames < 100) {
        EXPECT_TRUE(view->Update(0.25f));
        ++frames;
    }
    EXPECT_EQ(frames, 22);
    EXPECT_EQ(view->GetSplashScreen(), nullptr);

    // A view rebuilt in the same run shows none.
    view.reset();
    view = Create();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetSplashScreen(), nullptr);
}

TEST_F(QalViewScreens, AKeyPressSkipsTheSplashThroughTheViewsInput)
{
    QalView::ForgetSplashShown();
    std::unique_ptr<QalView> view = Create();
    ASSERT_NE(view, nullptr);
    SplashScreen* splash = view->GetSplashScreen();
    ASSERT_NE(splash, nullptr);
    for (int i = 0; i < 8; ++i)
        view->Update(0.25f);
    EXPECT_FLOAT_EQ(splash->GetRemaining(), 3.0f);
    // Drawn over the black screen, the logos are lit.
    const Rgba rust = Pixel(480, 298);
    EXPECT_GT(rust[0], rust[2] + 60);
    Key(SDL_SCANCODE_SPACE, true);
    view->Update(0.25f);
    EXPECT_FLOAT_EQ(splash->GetRemaining(), 0.75f);
    // Four more frames to the end, the fifth deletes it.
    for (int i = 0; i < 5; ++i) {
        EXPECT_NE(view->GetSplashScreen(), nullptr) << i;
        view->Update(0.25f);
    }
    EXPECT_EQ(view->GetSplashScreen(), nullptr);
    Key(SDL_SCANCODE_SPACE, false);
}

} // namespace
