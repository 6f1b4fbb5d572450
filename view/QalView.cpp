#include "view/QalView.h"

#include "core/Directories.h"
#include "core/Log.h"
#include "render/Camera.h"
#include "render/DisplayModeEnumerator.h"
#include "render/OGL.h"

#include <GL/gl.h>

QalView::QalView(Model* model) : XMLSerializable("view"), m_model(model)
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

QalView* QalView::Create(Model* model, String& error)
{
    QalView* view = new QalView(model);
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

    ogl.LogDriver();
    return true;
}

QalView::~QalView()
{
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

bool QalView::Update(float)
{
    rnd::OGL& ogl = rnd::OGL::GetInstance();
    // Without a menu to ask, a close request ends the program.
    if (ogl.IsCloseRequested())
        return false;

    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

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
