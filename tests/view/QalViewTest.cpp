#include "ShippedDataFixture.h"
#include "core/Log.h"
#include "core/XMLNode.h"
#include "platform/SdlMessagePump.h"
#include "render/Camera.h"
#include "render/OGL.h"
#include "support/PrivateDisplay.h"
#include "support/TempFolder.h"
#include "view/QalView.h"
#include "view/menu/Menu.h"
#include "gui/Widget.h"

#include <GL/gl.h>
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <ostream>
#include <string>

namespace {

// The view builds its menu, so it runs over the shipped data.
class QalViewTest : public ShippedDataFixture {};

TEST_F(QalViewTest, CreateOpensTheWindowAndLogsTheDriver)
{
    String error;
    std::unique_ptr<QalView> view(QalView::Create(nullptr, error));
    ASSERT_NE(view, nullptr) << LogText();
    EXPECT_EQ(error, "");
    const std::string log = LogText();
    const size_t vendor = log.find("Vendor = :");
    const size_t created = log.find("QalView::Create : Created and initialized view: \r\n");
    ASSERT_NE(vendor, std::string::npos) << log;
    ASSERT_NE(created, std::string::npos) << log;
    EXPECT_LT(vendor, created);
    EXPECT_EQ(log.find("software driver"), std::string::npos);

    // First-start settings: 800 x 600, fullscreen asked (windowed where the
    // display lacks the mode), the menu camera.
    rnd::OGL& ogl = rnd::OGL::GetInstance();
    EXPECT_EQ(ogl.Width(), 800);
    EXPECT_EQ(ogl.Height(), 600);
    EXPECT_TRUE(view->IsFullscreen());
    EXPECT_EQ(view->GetAaSamples(), 2);
    Camera* camera = ogl.GetCamera();
    ASSERT_NE(camera, nullptr);
    EXPECT_FLOAT_EQ(camera->GetFov(), 57.5f);
    EXPECT_FLOAT_EQ(camera->GetFar(), 800.0f);
    EXPECT_FLOAT_EQ(camera->GetPosition().z, 70.0f);
    EXPECT_EQ(view->GetGameView(), nullptr);
    EXPECT_FALSE(view->NeedsRestart());
    LevelStartPhase phase;
    EXPECT_FALSE(view->GetLevelStartPhase(phase));

    view.reset();
    EXPECT_EQ(ogl.GetWindow(), nullptr);
    EXPECT_EQ(ogl.GetCamera(), nullptr);
}

TEST_F(QalViewTest, UpdateClearsToOpaqueBlackUntilTheWindowIsClosed)
{
    String error;
    std::unique_ptr<QalView> view(QalView::Create(nullptr, error));
    ASSERT_NE(view, nullptr);
    glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
    EXPECT_TRUE(view->Update(0.01f));
    GLfloat clear[4] = {};
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
    EXPECT_EQ(clear[0], 0.0f);
    EXPECT_EQ(clear[3], 1.0f);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    // Asking whether the view is to be rebuilt leaves the menu music on;
    // only the command stops it.
    ASSERT_NE(view->GetMusic(), nullptr) << LogText();
    EXPECT_FALSE(view->NeedsRestart());
    EXPECT_NE(view->GetMusic(), nullptr);

    RequestClose();
    // The close asks the menu to end the program, which it does in the same frame.
    EXPECT_FALSE(view->Update(0.01f));
    EXPECT_FALSE(view->NeedsRestart());
    view->StopMusic();
    EXPECT_EQ(view->GetMusic(), nullptr);
}

// A display of the test's own, on which the test places the pointer.
class QalViewPointerTest : public QalViewTest {
protected:
    void SetUp() override
    {
        if (!testing_support::PrivateDisplay::Ensure())
            GTEST_SKIP() << "no Xvfb for a display of the test's own";
        QalViewTest::SetUp();
    }
    // The waiting messages, then one frame of the view.
    static void Frame(QalView& view, float dt)
    {
        platform::SdlMessagePump pump;
        platform::Message message;
        while (pump.Peek(message))
            pump.Dispatch(message);
        ASSERT_TRUE(view.Update(dt));
    }
    static void Button(bool down)
    {
        SDL_Event event{};
        event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        event.button.button = SDL_BUTTON_LEFT;
        event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        Deliver(event);
    }
};

// The first-start settings ask for fullscreen at 800 x 600, which this
// display does not offer: the game opens in a window, and over it the menu
// takes the pointer where it is, neither pulling it to the middle nor
// clicking where a cursor of its own has wandered.
TEST_F(QalViewPointerTest, TheMenuInAWindowThatDidNotGetFullscreenClicksWhereThePointerIs)
{
    String error;
    std::unique_ptr<QalView> view(QalView::Create(nullptr, error));
    ASSERT_NE(view, nullptr) << LogText();
    rnd::OGL& ogl = rnd::OGL::GetInstance();
    ASSERT_TRUE(view->IsFullscreen());
    if (ogl.IsFullscreen())
        GTEST_SKIP() << "this display offers the first-start mode";
    for (int i = 0; i < 40 && view->GetSplashScreen(); ++i)
        Frame(*view, 0.25f);
    ASSERT_EQ(view->GetSplashScreen(), nullptr);

    Widget* options = view->GetMenu()->Find("main.settings");
    ASSERT_NE(options, nullptr);
    ASSERT_TRUE(options->IsActive());
    const Vector2 onOptions((float(options->GetAbsoluteX()) + float(options->width) * 0.5f) / 800.0f,
                            (float(options->GetAbsoluteY()) + float(options->height) * 0.5f) / 600.0f);
    for (const Vector2& place : {Vector2(0.95f, 0.95f), onOptions}) {
        ogl.SetCursorPosition(place);
        Frame(*view, 0.5f);
        Vector2 read;
        ogl.GetCursorPosition(read);
        EXPECT_NEAR(read.x, place.x, 0.01f);
        EXPECT_NEAR(read.y, place.y, 0.01f);
    }
    Button(true);
    Frame(*view, 0.02f);
    Button(false);
    for (int i = 0; i < 3; ++i)
        Frame(*view, 0.02f);
    EXPECT_TRUE(view->GetMenu()->Find("settings")->IsActive());
    EXPECT_FALSE(view->GetMenu()->Find("uberMain")->IsActive());
}

// The settings file: missing keys keep their defaults, the file is written
// whole at exit, and the multisample count is capped at 8 before it is used
// and saved.
class ViewSettingsTest : public QalViewTest {
protected:
    std::string SettingsFile() const { return m_user / "Kestrine/Vorlix/data/ViewSettings.xml"; }
    void WriteSettings(const std::string& body) const
    {
        std::filesystem::create_directories(m_user / "Kestrine/Vorlix/data");
        std::ofstream(SettingsFile()) << "<xml><view " << body << " /></xml>";
    }
};

TEST_F(ViewSettingsTest, MissingKeysKeepDefaultsAndExitWritesEveryKey)
{
    WriteSettings("fullscreen=0 aaSamples=16 keySensitivity=30");
    String error;
    std::unique_ptr<QalView> view(QalView::Create(nullptr, error));
    ASSERT_NE(view, nullptr) << LogText();
    EXPECT_FALSE(view->IsFullscreen());
    EXPECT_EQ(view->GetWidth(), 800);
    EXPECT_EQ(view->GetHeight(), 600);
    EXPECT_EQ(view->GetBitsPerPixel(), 32);
    EXPECT_EQ(view->GetAaSamples(), 8);
    // Values from the file are taken without range limits.
    EXPECT_EQ(view->GetKeySensitivity(), 30.0f);
    EXPECT_EQ(view->GetMusicVolume(), 1.0f);
    EXPECT_EQ(view->GetMusicFile(), "data/sound/music/omd06_16_22.ogg");
    view.reset();

    std::unique_ptr<XMLNode> root(XMLNode::ParseFile(SettingsFile().c_str()));
    ASSERT_NE(root, nullptr);
    const XMLNode* saved = root->Find("view");
    ASSERT_NE(saved, nullptr);
    const struct {
        const char* key;
        float value;
    } numbers[] = {{"width", 800},         {"height", 600},        {"bpp", 32},
                   {"fullscreen", 0},      {"aaSamples", 8},       {"effectsVolume", 1},
                   {"musicVolume", 1},     {"difficiulty", 1},     {"keySensitivity", 30},
                   {"mouseSensitivity", 1}};
    for (const auto& number : numbers) {
        ASSERT_NE(saved->Find(number.key), nullptr) << number.key;
        EXPECT_EQ(saved->GetFloat(number.key, -1.0f), number.value) << number.key;
    }
    EXPECT_EQ(saved->GetString("music", ""), "data/sound/music/omd06_16_22.ogg");
}

TEST_F(ViewSettingsTest, DamagedFileIsSetAsideBeforeDefaultsAreSaved)
{
    std::filesystem::create_directories(m_user / "Kestrine/Vorlix/data");
    std::ofstream(SettingsFile()) << "<xml><view width=1024";
    String error;
    std::unique_ptr<QalView> view(QalView::Create(nullptr, error));
    ASSERT_NE(view, nullptr) << LogText();
    EXPECT_EQ(view->GetWidth(), 800);
    view.reset();
    EXPECT_EQ(testing_support::ReadWholeFile(SettingsFile() + ".bad"), "<xml><view width=1024");
    EXPECT_NE(testing_support::ReadWholeFile(SettingsFile()).find("width"), std::string::npos);
}

// The music setting is a data name: one that leaves the data folders, or
// holds a NUL character, is refused with a log line naming the file, and the
// default plays and is saved in its place.
struct MusicCase {
    const char* name;
    std::string music;
    // The log line, after "<settings file>" stands for the file's path; empty
    // for a name that is kept.
    const char* logged;
};

void PrintTo(const MusicCase& c, std::ostream* out)
{
    *out << c.name;
}

class MusicSettingTest : public ViewSettingsTest, public ::testing::WithParamInterface<MusicCase> {};

TEST_P(MusicSettingTest, OnlyADataNameIsKept)
{
    WriteSettings("fullscreen=0 music=\"" + GetParam().music + "\"");
    String error;
    std::unique_ptr<QalView> view(QalView::Create(nullptr, error));
    ASSERT_NE(view, nullptr) << LogText();
    const std::string logged = GetParam().logged;
    const bool kept = logged.empty();
    const std::string expected = kept ? GetParam().music : "data/sound/music/omd06_16_22.ogg";
    EXPECT_EQ(view->GetMusicFile().Std(), expected);
    view.reset();
    const std::string log = LogText();
    if (!kept) {
        const size_t at = logged.find("<settings file>");
        const std::string line = logged.substr(0, at) + SettingsFile() + logged.substr(at + 15);
        EXPECT_NE(log.find(line + "\r\n"), std::string::npos) << log;
    }
    if (kept) {
        EXPECT_EQ(log.find("Refused the music"), std::string::npos) << log;
        EXPECT_EQ(log.find("NUL character"), std::string::npos) << log;
    }
    const std::string saved = testing_support::ReadWholeFile(SettingsFile());
    EXPECT_NE(saved.find(" music=\"" + expected + "\" "), std::string::npos) << saved;
    EXPECT_EQ(saved.find('\0'), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MusicSettingTest,
    ::testing::Values(
        MusicCase{"AShippedTrack", "data/sound/music/omd06_16_22.ogg", ""},
        MusicCase{"ParentSteps", "../../../../../etc/passwd",
                  "QalView::ReadAll : Refused the music '../../../../../etc/passwd' of '<settings file>'; the default "
                  "music plays"},
        MusicCase{"AbsolutePath", "/etc/passwd",
                  "QalView::ReadAll : Refused the music '/etc/passwd' of '<settings file>'; the default music plays"},
        MusicCase{"APlayersFile", "data/ViewSettings.xml",
                  "QalView::ReadAll : Refused the music 'data/ViewSettings.xml' of '<settings file>'; the default "
                  "music plays"},
        MusicCase{"ANulCharacter", std::string("data/sound/music/omd06_16_22.ogg\0.txt", 37),
                  "XMLSerializable::LoadUserFile : 'music' of 'view' in '<settings file>' holds a NUL character; the "
                  "default is kept"}),
    [](const ::testing::TestParamInfo<MusicCase>& info) { return std::string(info.param.name); });

} // namespace
