// The application view's menu background and what it reads: the sky and
// balloons over a wide window, a damaged content package, and the settings
// brought into range when they are read, and the display settings applied
// when their file cannot keep them.
#include "QalViewFlowFixture.h"
#include "view/ViewSettings.h"

namespace {

TEST_F(QalViewFlow, TheMenuBackgroundPushesItsBalloonsAwayFromThePointer)
{
    ASSERT_TRUE(Create());
    ASSERT_NE(m_view->GetBackground(), nullptr);
    EXPECT_TRUE(m_view->Update(0.02f));
    // The pointer's ray meets the background's plane, z = -1; the attractor
    // repels and is out of the list again once the background has updated.
    const Attractor& attractor = m_view->GetAttractor();
    EXPECT_NEAR(attractor.GetPosition().z, -1.0f, 1e-3f);
    EXPECT_EQ(attractor.GetStrength(), -200.0f);
    EXPECT_EQ(attractor.GetSphere().radius, 5.0f);
    EXPECT_TRUE(AttractorList::Instance().Attractors().empty());
}

// The idle menu draws on the last frame without clearing it: its sky must
// cover every pixel, also of a window three times as wide as high, and the
// balloons must show whatever the depth buffer still holds.
TEST_F(QalViewFlow, TheIdleMenuSkyCoversAWideWindowOverWhateverTheLastFrameLeft)
{
    testing_support::WriteWholeFile(m_user / "Kestrine/Vorlix/data/ViewSettings.xml",
                                    "<xml><view width=1280 height=400 fullscreen=0 aaSamples=0 /></xml>");
    ASSERT_TRUE(Create());
    ASSERT_NE(m_view->GetBackground(), nullptr);
    ASSERT_EQ(rnd::OGL::GetInstance().Width(), 1280);
    ASSERT_EQ(rnd::OGL::GetInstance().Height(), 400);
    const auto frame = [&] {
        // Red where the sky would leave a gap; the nearest depth everywhere,
        // which hides every particle that tests against it.
        glClearColor(1.0f, 0.0f, 0.0f, 1.0f);
        glClearDepth(0.0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glClearDepth(1.0);
        ASSERT_TRUE(m_view->Update(0.02f));
    };
    frame();
    // The sides and corners, beyond the middle third where the menu's panels lie.
    const int xs[] = {0, 1, 200, 1080, 1278, 1279};
    const int ys[] = {0, 1, 200, 398, 399};
    for (int x : xs)
        for (int y : ys) {
            const Rgba p = Pixel(x, y);
            // The sky is blue to white, never red nor black.
            EXPECT_GE(int(p[2]), int(p[0])) << x << ", " << y;
            EXPECT_GT(int(p[2]), 100) << x << ", " << y;
        }

    // The balloons add light to the sky: a frame without them is darker.
    const auto brightness = [] {
        std::vector<unsigned char> rgba(size_t(1280) * 400 * 4);
        glReadPixels(0, 0, 1280, 400, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        long sum = 0;
        for (size_t i = 0; i < rgba.size(); i += 4)
            sum += rgba[i] + rgba[i + 1] + rgba[i + 2];
        return sum;
    };
    const long withBalloons = brightness();
    SceneNode* balloons = nullptr;
    for (const std::unique_ptr<SceneNode>& child : m_view->GetBackground()->GetChildren())
        if (child->GetName() == "baloons")
            balloons = child.get();
    ASSERT_NE(balloons, nullptr);
    balloons->SetVisible(false);
    frame();
    EXPECT_GT(withBalloons, brightness() + 1280L * 400 / 100);
    balloons->SetVisible(true);
}

// A content package whose entries are damaged: what cannot be read says so
// by name, and a level that would show nothing does not start.
class QalViewDamagedPackage : public QalViewFlow {
protected:
    void SetUp() override
    {
        m_damagedEntries = {"data/themes/default/theme.xml", "data/mainMenuGfx.xml"};
        QalViewFlow::SetUp();
    }
};

TEST_F(QalViewDamagedPackage, ALevelWhoseThemeDoesNotLoadDoesNotStart)
{
    ASSERT_TRUE(Create());
    EXPECT_EQ(Count("Package::ReadFile : Entry 'data/mainMenuGfx.xml' of '" + (m_user / "data.content") +
                    "' is damaged: its CRC does not match"),
              1u)
        << LogText();
    EXPECT_EQ(Count("MenuDrawer::MenuDrawer : Could not load 'data/mainMenuGfx.xml'; the menu is drawn without its "
                    "panels"),
              1u)
        << LogText();

    EXPECT_FALSE(m_view->StartGame(Level(0)));
    EXPECT_EQ(m_view->GetGameView(), nullptr);
    EXPECT_EQ(m_model->GetGame(), nullptr);
    EXPECT_GE(Count("Package::ReadFile : Entry 'data/themes/default/theme.xml' of '"), 1u) << LogText();
    EXPECT_EQ(Count("QalGame::LoadLevelTheme : Could not load theme 'data/themes/default/theme.xml'; the level cannot "
                    "be shown"),
              1u)
        << LogText();
    EXPECT_EQ(Count("QalView::CreateGameView : Level '" + Level(0).Std() + "' not started: its theme did not load"),
              1u)
        << LogText();

    // Continuing a saved game on that level takes the same path.
    EXPECT_FALSE(m_view->ContinueGame(Level(1)));
    EXPECT_EQ(m_view->GetGameView(), nullptr);
    EXPECT_EQ(m_model->GetGame(), nullptr);
    EXPECT_TRUE(m_view->Update(0.02f));
}

// Settings from the file are brought into a range that opens a window and
// plays; numbers written in quotes count as numbers.
struct SettingsCase {
    const char* file;
    int width, height, bpp, samples;
    float music, difficulty, keys;
};

class ViewSettingsRange : public QalViewFlow, public ::testing::WithParamInterface<SettingsCase> {};

TEST_P(ViewSettingsRange, AreBroughtIntoRangeWhenRead)
{
    const SettingsCase& c = GetParam();
    std::filesystem::create_directories(m_user / "Kestrine/Vorlix/data");
    testing_support::WriteWholeFile(m_user / "Kestrine/Vorlix/data/ViewSettings.xml",
                                    std::string("<xml><view fullscreen=0 ") + c.file + " /></xml>");
    ASSERT_TRUE(Create());
    EXPECT_EQ(m_view->GetWidth(), c.width);
    EXPECT_EQ(m_view->GetHeight(), c.height);
    EXPECT_EQ(rnd::OGL::GetInstance().Width(), c.width);
    EXPECT_EQ(m_view->GetBitsPerPixel(), c.bpp);
    EXPECT_EQ(m_view->GetAaSamples(), c.samples);
    EXPECT_FLOAT_EQ(m_view->GetMusicVolume(), c.music);
    EXPECT_FLOAT_EQ(m_view->GetDifficulty(), c.difficulty);
    EXPECT_FLOAT_EQ(m_view->GetKeySensitivity(), c.keys);
}

INSTANTIATE_TEST_SUITE_P(
    Settings, ViewSettingsRange,
    ::testing::Values(
        // Quoted numbers: not a one-pixel window.
        SettingsCase{"width=\"640\" height=\"480\" aaSamples=\"0\" musicVolume=\"0.5\"", 640, 480, 32, 0, 0.5f, 1.0f,
                     KeySteering::kDefaultSensitivity},
        // Sizes no window can have fall back to the first-start size.
        SettingsCase{"width=0 height=600 aaSamples=0", 800, 600, 32, 0, 1.0f, 1.0f, KeySteering::kDefaultSensitivity},
        // A key sensitivity an older run saved at its default is kept as it was.
        SettingsCase{"width=-5 height=99999 bpp=7 aaSamples=-4 keySensitivity=1", 800, 600, 32, 0, 1.0f, 1.0f, 1.0f},
        // Odd sample counts and more than 8; volumes and factors at their ends.
        SettingsCase{"aaSamples=3 musicVolume=7 difficiulty=0 keySensitivity=0", 800, 600, 32, 2, 1.0f, 0.65f, 0.01f},
        SettingsCase{"aaSamples=16 musicVolume=-1 difficiulty=9 keySensitivity=30", 800, 600, 32, 8, 0.0f, 2.0f,
                     30.0f},
        SettingsCase{"width=\"wide\" difficiulty=\"1.5\" keySensitivity=\" 4 \"", 800, 600, 32, 2, 1.0f, 1.5f, 4.0f}));

// Apply in the graphics options with a folder standing where the settings
// file goes: the old view's end cannot write the choices, and the view
// rebuilt as the application rebuilds it opens the window chosen, not the
// file's nor the defaults; the failed save waits to be told.
TEST_F(QalViewFlow, AppliedDisplaySettingsOpenTheRebuiltViewWhenTheirFileCannotBeWritten)
{
    ASSERT_TRUE(Create());
    const std::string file = m_user / "Kestrine/Vorlix/data/ViewSettings.xml";
    std::filesystem::remove(file);
    std::filesystem::create_directory(file);
    const auto click = [&](const char* name) {
        GuiEvent event;
        event.code = GuiEvent::Click;
        event.target = TheMenu().Find(name);
        ASSERT_NE(event.target, nullptr) << name;
        DeliverToScreen(event);
    };
    click("main.settings");
    click("settings.gfx");
    // The box takes its own click.
    GuiEvent check;
    check.code = GuiEvent::Click;
    check.target = TheMenu().Find("settings.fullscreen.switch");
    ASSERT_NE(check.target, nullptr);
    check.target->OnEvent(check);
    click("settings.resolution.button");
    // Two steps up, to the 4 samples the software renderer offers.
    click("settings.multisample.button");
    click("settings.multisample.button");
    const bool fullscreen = TheMenu().IsFullscreenChecked();
    const int width = TheMenu().GetResolutionWidth();
    const int height = TheMenu().GetResolutionHeight();
    const int samples = TheMenu().GetMultisample();
    // Each differs from the seeded 800 x 600, windowed, without samples.
    ASSERT_TRUE(fullscreen);
    ASSERT_NE(width, 800);
    ASSERT_EQ(samples, 4);
    click("settings.gfx.back");
    ASSERT_TRUE(TheMenu().Requests().apply);
    EXPECT_FALSE(m_view->Update(0.02f));
    ASSERT_TRUE(m_view->NeedsRestart());

    const ViewSettings chosen = m_view->GetSettings();
    m_view.reset();
    EXPECT_EQ(Count("QalView::~QalView : Unable to save " + file), 1u) << LogText();
    String error;
    m_view = QalView::Create(m_model.get(), error, {}, nullptr, false, &chosen);
    ASSERT_NE(m_view, nullptr) << LogText();
    EXPECT_EQ(m_view->IsFullscreen(), fullscreen);
    EXPECT_EQ(m_view->GetWidth(), width);
    EXPECT_EQ(m_view->GetHeight(), height);
    EXPECT_EQ(m_view->GetAaSamples(), samples);
    const rnd::OGL& ogl = rnd::OGL::GetInstance();
    EXPECT_EQ(ogl.Width(), width);
    EXPECT_EQ(ogl.Height(), height);
    EXPECT_EQ(ogl.Samples(), samples);
    // The folder was not set aside as a damaged file, and the failure waits.
    EXPECT_TRUE(std::filesystem::is_directory(file));
    SaveFailures::Failure failure;
    ASSERT_TRUE(m_model->TakeSaveFailure(failure));
    EXPECT_EQ(failure.file.Std(), file);
    EXPECT_TRUE(m_view->Update(0.02f));
}
} // namespace
