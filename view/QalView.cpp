#include "view/QalView.h"

#include "core/Directories.h"
#include "core/Log.h"
#include "render/Camera.h"
#include "render/DisplayModeEnumerator.h"
#include "render/OGL.h"
#include "view/screens/SplashScreen.h"

#include <GL/gl.h>

bool QalView::s_splashShown = false;

QalView::QalView(Model* model, LoadingScreen::FrameTimer frameTimer, EditorView::Factory editorFactory)
    : XMLSerializable("view"), m_model(model), m_editorFactory(editorFactory), m_frameTimer(std::move(frameTimer))
{
    AddInt("width", &m_width, 800);
    AddInt("height", &m_height, 600);
    AddInt("bpp", &m_bpp, 32);
    AddBool("fullscreen", &m_fullscreen, true);
    AddInt("aaSamples", &m_aaSamples, 2);
    AddFloat("effectsVolume", &m_effectsVolume, 1.0f);
    AddFloat("musicVolume", &m_musicVolume, 1.0f);
    AddFloat("difficiulty", &m_difficulty, 1.0f);
    AddFloat("keySensitivity", &m_keySensitivity, 1.0f);
    AddFloat("mouseSensitivity", &m_mouseSensitivity, 1.0f);
    AddString("music", &m_musicFile, "data/sound/music/omd06_16_22.ogg");
    // Missing keys keep their defaults; a damaged file is set aside so the
    // settings saved at exit do not replace it unseen.
    LoadUserFile(SettingsPath());

    // The refresh rate is not a stored setting: it is the desktop's.
    DisplayModeEnumerator modes;
    modes.ReadCurrentMode();
    if (modes.GetCurrentMode())
        m_refreshRate = static_cast<int>(modes.GetCurrentMode()->frequency);
    modes.Clear();
}

QalView* QalView::Create(Model* model, String& error, LoadingScreen::FrameTimer frameTimer,
                         EditorView::Factory editorFactory)
{
    QalView* view = new QalView(model, std::move(frameTimer), editorFactory);
    if (view->Initialize(error)) {
        Log::Write("QalView::Create : Created and initialized view: ");
        return view;
    }
    Log::Printf("QalView::Create : Unable to create view: %s", error.c_str());
    delete view;
    return nullptr;
}

bool QalView::Initialize(String& errorText)
{
    if (m_aaSamples > 8)
        m_aaSamples = 8;

    rnd::OGL& ogl = rnd::OGL::GetInstance();
    const String result =
        ogl.Initiate("Vorlix", m_width, m_height, m_bpp, m_fullscreen, m_aaSamples, m_refreshRate, 101);
    if (!result.empty()) {
        // A failed Initiate has undone what it made.
        Log::Printf("QalView::Initialize : rnd::OGL::GetInstance().Initiate returned : %s", result.c_str());
        return false;
    }
    m_windowOpened = true;

    if (ogl.IsSoftwareRenderer()) {
        Log::Write("QalView::Initialize : You have a software driver that does not support hardware OpenGL. ");
        Log::Write("QalView::Initialize : Your graphics card needs a new driver to be able to play Vorlix. ");
        Log::Write("QalView::Initialize : Download new drivers from your graphics card manufacturer. ");
        errorText = String("You have a software driver that does not support hardware OpenGL. ") +
                    "Your graphics card needs a new driver to be able to play Vorlix. " +
                    "Download new drivers from your graphics card manufacturer. ";
        ogl.LogDriver();
        return false;
    }

    if (Camera* camera = ogl.GetCamera()) {
        camera->SetFov(57.5f);
        camera->SetNear(1.0f);
        camera->SetFar(800.0f);
        camera->SetPosition(Vector3(39.0f, 37.0f, 70.0f));
        camera->LookAt(Vector3(39.0f, 37.0f, 0.0f), Vector3(0.0f, 1.0f, 0.0f));
    }

    // The first loading frame shows at once; from here on every file opened
    // draws one more.
    m_loadingScreen = new LoadingScreen(m_frameTimer);
    m_loadingScreen->OnFileLoad("");
    FileLoadListener::Set(m_loadingScreen);

    ogl.LogDriver();

    // Only the first view of a run shows the splash, not one rebuilt for new
    // display settings.
    if (!s_splashShown) {
        m_splashScreen = SplashScreen::Create();
        s_splashShown = true;
    }
    // The splash takes all input while it shows; the menu waits hidden.
    if (m_splashScreen)
        m_splashScreen->Set(StateFlags::All);

    m_inputState.Reset();
    return true;
}

QalView::~QalView()
{
    // Out of the listener slot before it goes, so no file opened from here
    // on reaches a deleted screen.
    if (FileLoadListener::Get() == m_loadingScreen)
        FileLoadListener::Set(nullptr);
    delete m_loadingScreen;
    m_loadingScreen = nullptr;
    delete m_splashScreen;
    m_splashScreen = nullptr;
    if (m_windowOpened)
        rnd::OGL::GetInstance().Terminate();
    const String path = SettingsPath();
    if (!SaveToFile(path))
        Log::Printf("QalView::~QalView : Unable to save %s", path.c_str());
}

String QalView::SettingsPath()
{
    String folder;
    GetUserDataFolder(folder);
    return folder + "Kestrine/Vorlix/" + "data/ViewSettings.xml";
}

void QalView::ReadInput(float frameTime)
{
    // Absolute only while a menu that takes the mouse is up; there is none yet.
    m_inputState.SetAbsoluteMode(false);
    m_inputState.Update(frameTime);
}

unsigned char QalView::SplashInput(unsigned char mask)
{
    if (!m_splashScreen)
        return mask;
    mask = m_splashScreen->OnInput(mask, m_inputState);
    if (!m_splashScreen->IsSet()) {
        // Finished in the last frame: the menu takes over from here.
        delete m_splashScreen;
        m_splashScreen = nullptr;
    }
    return mask;
}

bool QalView::Update(float frameTime)
{
    rnd::OGL& ogl = rnd::OGL::GetInstance();
    // Without a menu to ask, a close request ends the program.
    if (ogl.IsCloseRequested())
        return false;

    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    ReadInput(frameTime);
    // The menu background and music join here.

    unsigned char mask = StateFlags::All;
    mask = SplashInput(mask);
    // The menu, the editor and the playing view take the mask on from here.
    (void)mask;

    // Drawing: the playing view, the editor and the menu go before the
    // splash, which is drawn over everything.
    if (m_splashScreen)
        m_splashScreen->Update(frameTime, m_renderList);
    m_renderList.Execute(frameTime);
    ogl.Swap();
    return true;
}

bool QalView::NeedsRestart()
{
    return m_restart;
}

void QalView::PauseGame()
{
    // Nothing to pause without a playing view.
}

bool QalView::GetLevelStartPhase(LevelStartPhase&) const
{
    return false;
}

void QalView::SetLevelStartPhase(const LevelStartPhase&) {}
