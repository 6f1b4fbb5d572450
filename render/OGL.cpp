#include "render/OGL.h"

#include "core/Log.h"
#include "platform/Cursor.h"
#include "platform/LastError.h"
#include "platform/PixelFormatChooser.h"
#include "render/ArrayCommands.h"
#include "render/Camera.h"
#include "render/ExtensionHandler.h"
#include "render/LiveResources.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <cerrno>
#include <cstring>
#include <memory>

namespace rnd {

namespace {
OGL g_instance;
platform::PixelFormat g_descriptor;
bool g_descriptorFilled = false;
// A plain number, so that buffers destroyed after the instance at exit can
// still read it.
unsigned g_contextGeneration = 0;

// The context is new, or gone: nothing the renderer kept of the last one
// names anything in it.
void ContextChanged()
{
    ++g_contextGeneration;
    ArrayCommands::ForgetElementBuffer();
}

const char* DriverString(GLenum name)
{
    const GLubyte* text = glGetString(name);
    return text ? reinterpret_cast<const char*>(text) : nullptr;
}
} // namespace

// A window still held here was never shut down: it leaves the event sinks'
// table, which is never destroyed, and SDL, whose state lasts the process.
OGL::~OGL() = default;

OGL& OGL::GetInstance()
{
    return g_instance;
}

const platform::PixelFormat& OGL::PixelFormatDescriptor()
{
    return g_descriptor;
}

unsigned OGL::ContextGeneration()
{
    return g_contextGeneration;
}

String OGL::Initiate(const String& title, int width, int height, int bitsPerPixel, bool fullscreen, int samples,
                     int frequency, uint16_t icon)
{
    samples = ForgetEarlierWindow(samples);
    ChooseDisplayMode(width, height, bitsPerPixel, frequency, fullscreen);
    WindowStyle style = m_fullscreen ? WindowStyle::Popup : WindowStyle::Captioned;
    String error = OpenFirstWindow(title, width, height, style, icon);
    if (!error.empty())
        return error;
    FillPixelFormatDescriptor();
    error = ApplyPixelFormat();
    if (!error.empty())
        return error;
    ExtensionHandler::Init();
    error = EnableMultisampling(title, width, height, style, icon, samples);
    if (!error.empty())
        return error;
    // The context may be new.
    ExtensionHandler::Init();
    ReplaceCamera();
    ShowFirstFrame(width, height);
    return String();
}

int OGL::ForgetEarlierWindow(int samples)
{
    // A close asked of an earlier window is no request of this one.
    m_closeRequested = false;
    m_windowFormat = platform::kSingleSampleFormat;
    return samples - samples % 2;
}

void OGL::ChooseDisplayMode(int width, int height, int bitsPerPixel, int frequency, bool fullscreen)
{
    // The display mode is switched when the window is made full screen.
    m_fullscreen = fullscreen;
    if (!m_fullscreen)
        return;
    m_displaySettings = platform::DisplayModeInfo{};
    m_displaySettings.bitsPerPixel = static_cast<uint32_t>(bitsPerPixel);
    m_displaySettings.width = static_cast<uint32_t>(width);
    m_displaySettings.height = static_cast<uint32_t>(height);
    m_displaySettings.frequency = static_cast<uint32_t>(frequency);
    if (!platform::DisplayModes::System().Offers(m_displaySettings)) {
        String text;
        text.Format("OGL::Initiate : No full screen in %i x %i, %i bits per pixel, %i Hz; the game plays in a window",
                    width, height, bitsPerPixel, frequency);
        Log::WriteLastError(text.c_str());
        m_fullscreen = false;
    }
}

String OGL::OpenFirstWindow(const String& title, int width, int height, WindowStyle& style, uint16_t icon)
{
    if (!CreateWindow(title, width, height, style, icon)) {
        Terminate();
        return "Could not create window class or window";
    }
    // A display that would not switch leaves the game in a framed window.
    if (!m_fullscreen)
        style = WindowStyle::Captioned;
    m_hasDeviceContext = m_window != nullptr;
    if (!m_hasDeviceContext) {
        Log::WriteLastError("OGL::Initiate : No window to draw in");
        Terminate();
        return "Can't Create A GL Device Context.";
    }
    return String();
}

void OGL::FillPixelFormatDescriptor()
{
    if (g_descriptorFilled)
        return;
    g_descriptor = platform::PixelFormat{};
    g_descriptor.colourBits = m_window->ColourDepth();
    g_descriptor.alphaBits = 8;
    g_descriptor.depthBits = 24;
    g_descriptor.stencilBits = 8;
    g_descriptor.doubleBuffer = true;
    g_descriptor.samples = 0;
    g_descriptorFilled = true;
}

String OGL::ApplyPixelFormat()
{
    const int format = platform::ChoosePixelFormat(g_descriptor);
    if (format == 0) {
        Log::WriteLastError("platform::ChoosePixelFormat (glXChooseFBConfig)");
        Terminate();
        return "Can't get the desired pixel format.";
    }
    return SetupPixelFormat(g_descriptor, format);
}

String OGL::EnableMultisampling(const String& title, int width, int height, WindowStyle style, uint16_t icon,
                                int samples)
{
    m_maxSamples = 0;
    if (!ExtensionHandler::caps.wglMultisample)
        return String();
    const int format = ProbeMultisampling(g_descriptor, samples);
    if (samples <= 0 || format == 0)
        return String();
    // A multisampled drawable needs a window made for it.
    DestroyWindow();
    m_windowFormat = format;
    if (!CreateWindow(title, width, height, style, icon)) {
        Terminate();
        return "Could not create window class or window";
    }
    m_hasDeviceContext = m_window != nullptr;
    const String error = SetupPixelFormat(g_descriptor, format);
    if (!error.empty())
        return error;
    glEnable(GL_MULTISAMPLE_ARB);
    return String();
}

void OGL::ReplaceCamera()
{
    m_camera = std::make_unique<Camera>();
}

void OGL::ShowFirstFrame(int width, int height)
{
    ShowAndFocus();
    SetViewport(width, height);
    SetDefaultState();
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    Swap();
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    ShowAndFocus();
}

bool OGL::CreateWindow(const String& title, int width, int height, WindowStyle style, uint16_t icon)
{
    // The icon resource has no stand-in: SDL windows keep the desktop's icon.
    platform::GlWindow::Options options;
    options.title = title.c_str();
    options.width = width;
    options.height = height;
    options.popup = style == WindowStyle::Popup;
    options.fullscreenMode = m_fullscreen ? &m_displaySettings : nullptr;
    options.format = g_descriptorFilled ? g_descriptor : platform::PixelFormat{};
    options.format.samples = platform::SamplesOfFormat(m_windowFormat);
    options.formatNumber = m_windowFormat;
    options.procedure = &OGL::WindowProc;
    std::unique_ptr<platform::GlWindow> window = platform::GlWindow::Create(options);
    if (!window) {
        Log::WriteLastError("SDL_CreateWindow");
        return false;
    }
    if (m_fullscreen && !window->IsFullscreen()) {
        // The display offered the mode but would not switch to it: play on
        // in an ordinary window of the requested size, as when the mode is
        // not offered at all.
        String text;
        text.Format("OGL::Initiate : SDL_SetWindowFullscreen to %i x %i failed; the game plays in a window", width,
                    height);
        Log::WriteLastError(text.c_str());
        m_fullscreen = false;
        if (options.popup) {
            window.reset();
            return CreateWindow(title, width, height, WindowStyle::Captioned, icon);
        }
    }
    m_window = std::move(window);
    m_window->SetFramePacing(m_framePacing);
    return true;
}

void OGL::SetFramePacing(bool on)
{
    m_framePacing = on;
    if (m_window)
        m_window->SetFramePacing(on);
}

void OGL::ShowAndFocus()
{
    m_window->Show();
    m_window->Raise();
    // Showing and focusing a new window activates it at once; the X server
    // may never send a focus message of its own (no window manager).
    WindowProc(platform::WindowMessage::SetFocus);
}

String OGL::SetupPixelFormat(const platform::PixelFormat&, int format)
{
    const bool formatSet = m_window && m_window->SetPixelFormat(format);
    Log::WriteLastError("platform::GlWindow::SetPixelFormat");
    if (!formatSet) {
        Terminate();
        return "Can't set the desired pixel format";
    }
    m_hasContext = m_window->CreateContext();
    // A new context holds no buffer of the last one, nor its binding.
    ContextChanged();
    Log::WriteLastError("SDL_GL_CreateContext");
    if (!m_hasContext) {
        Terminate();
        return "Can't create a OpenGL rendering context.";
    }
    const bool current = m_window->MakeCurrent();
    Log::WriteLastError("SDL_GL_MakeCurrent");
    if (!current) {
        Terminate();
        return "Can't Activate the OpenGL rendering context";
    }
    return String();
}

int OGL::ProbeMultisampling(const platform::PixelFormat& descriptor, int requested)
{
    auto choose = [&descriptor](int samples, int& format) {
        const int attributes[] = {
            platform::kWglDrawToWindow, 1,
            platform::kWglSupportOpenGL, 1,
            platform::kWglAcceleration, platform::kWglFullAcceleration,
            platform::kWglColorBits, descriptor.colourBits,
            platform::kWglAlphaBits, descriptor.alphaBits,
            platform::kWglDepthBits, descriptor.depthBits,
            platform::kWglStencilBits, descriptor.stencilBits,
            platform::kWglDoubleBuffer, 1,
            platform::kWglSampleBuffers, 1,
            platform::kWglSamples, samples,
            0,
        };
        const float floatAttributes[] = {0.0f, 0.0f};
        unsigned count = 0;
        format = 0;
        const int ok = ExtensionHandler::wglChoosePixelFormatARB(nullptr, attributes, floatAttributes, 1, &format, &count);
        return ok != 0 && count >= 1;
    };

    // The largest count the display offers; the bound keeps a driver
    // that accepts every count from holding the start-up forever.
    int format = 0;
    int n = 2;
    while (n <= kMaxProbedSamples && choose(n, format))
        n += 2;
    m_maxSamples = n - 2;
    Log::Printf("Max Multisamplings set to: %i", m_maxSamples);

    // The request, stepping down to what is offered. A display that
    // would round the count up (only 4 where 2 is asked) is passed over:
    // more samples than asked cost every frame more than the player chose.
    n = requested < kMaxProbedSamples ? requested : kMaxProbedSamples;
    while (n > 1) {
        const bool offered = choose(n, format);
        const int got = platform::SamplesOfFormat(format);
        if (offered && got >= 2 && got <= n) {
            Log::Printf("Multisampling set to: %i", n);
            return format;
        }
        n -= 2;
    }
    return 0;
}

void OGL::SetDefaultState()
{
    glLightModeli(GL_LIGHT_MODEL_LOCAL_VIEWER, 0);
    if (ExtensionHandler::caps.separateSpecularColor)
        glLightModeli(GL_LIGHT_MODEL_COLOR_CONTROL, GL_SEPARATE_SPECULAR_COLOR);
    glShadeModel(GL_SMOOTH);
    if (ExtensionHandler::caps.rescaleNormal)
        glEnable(GL_RESCALE_NORMAL);
    glMateriali(GL_FRONT_AND_BACK, GL_SHININESS, 128);
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClearDepth(1.0);
    glClearStencil(0);
    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
    glHint(GL_POLYGON_SMOOTH_HINT, GL_NICEST);
    glEnable(GL_BLEND);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
}

void OGL::DestroyWindow()
{
    if (m_hasContext) {
        if (!m_window || !m_window->ReleaseCurrent())
            Log::Write("OGL::DestroyWindow : Could not release DC and RC");
        if (!m_window || !m_window->DeleteContext())
            Log::Write("OGL::DestroyWindow : Could not delete RC");
        m_hasContext = false;
        ContextChanged();
    }
    // The drawable belongs to the window; there is nothing to give back.
    m_hasDeviceContext = false;
    if (m_window) {
        m_window.reset();
        // A destroyed window loses its focus; its messages no longer come.
        WindowProc(platform::WindowMessage::KillFocus);
    }
}

String OGL::Terminate()
{
    if (m_fullscreen && m_window)
        m_window->LeaveFullscreen();
    DestroyWindow();
    m_camera.reset();
    return LiveResources::Report();
}

int OGL::Samples() const
{
    return platform::SamplesOfFormat(m_windowFormat);
}

bool OGL::IsSoftwareRenderer() const
{
    return IsSoftwareDriver(DriverString(GL_VENDOR), DriverString(GL_RENDERER), DriverString(GL_VERSION));
}

bool OGL::IsSoftwareDriver(const char* vendor, const char* renderer, const char* version)
{
    return vendor && renderer && version && std::strcmp(vendor, "Microsoft Corporation") == 0 &&
           std::strcmp(renderer, "GDI Generic") == 0 && std::strcmp(version, "1.1.0") == 0;
}

void OGL::LogDriver() const
{
    const char* vendor = DriverString(GL_VENDOR);
    const char* renderer = DriverString(GL_RENDERER);
    const char* version = DriverString(GL_VERSION);
    Log::Printf("Vendor = :%s", vendor ? vendor : "");
    Log::Printf("Renderer = :%s", renderer ? renderer : "");
    Log::Printf("Version = :%s", version ? version : "");
}

void OGL::Swap()
{
    glFlush();
    glFinish();
    if (m_window)
        m_window->Swap();
}

void OGL::SetClearColor(float red, float green, float blue, float alpha)
{
    glClearColor(red, green, blue, alpha);
}

void OGL::ClearBuffers()
{
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void OGL::SetViewport(int width, int height)
{
    if (height == 0)
        height = 1;
    m_width = width;
    m_height = height;
    if (m_camera)
        m_camera->SetPerspective(m_camera->GetFov(), width, height, m_camera->GetNear(), m_camera->GetFar());
}

void OGL::LoadViewMatrix()
{
    glMatrixMode(GL_MODELVIEW);
    if (m_camera)
        glLoadMatrixf(m_camera->GetViewMatrix().m);
}

void OGL::GetCursorPosition(Vector2& out) const
{
    int x = 0, y = 0;
    if (m_window)
        m_window->GetCursorPosition(x, y);
    const float width = m_width > 0 ? static_cast<float>(m_width) : 1.0f;
    const float height = m_height > 0 ? static_cast<float>(m_height) : 1.0f;
    out = Vector2(static_cast<float>(x) / width, static_cast<float>(y) / height);
}

void OGL::ClientPixels(const Vector2& fraction, int& x, int& y) const
{
    x = static_cast<int>(static_cast<float>(m_width) * fraction.x);
    y = static_cast<int>(static_cast<float>(m_height) * fraction.y);
}

void OGL::SetCursorPosition(const Vector2& fraction)
{
    int x = 0, y = 0;
    ClientPixels(fraction, x, y);
    if (m_window)
        m_window->SetCursorPosition(x, y);
}

void OGL::ShiftCursorFromReadTo(const Vector2& fraction)
{
    int x = 0, y = 0;
    ClientPixels(fraction, x, y);
    if (m_window)
        m_window->ShiftCursorFromReadTo(x, y);
}

void OGL::WindowProc(platform::WindowMessage message)
{
    OGL& ogl = GetInstance();
    switch (message) {
    case platform::WindowMessage::Size:
        // The viewport stays as Initiate set it.
        break;
    case platform::WindowMessage::Activate:
        ogl.m_active = true;
        if (ogl.m_fullscreen && ogl.m_window) {
            ogl.m_window->Restore();
            ogl.m_window->EnterFullscreen(ogl.m_displaySettings);
        }
        break;
    case platform::WindowMessage::Deactivate:
        ogl.m_active = false;
        if (ogl.m_fullscreen && ogl.m_window) {
            ogl.m_window->LeaveFullscreen();
            ogl.m_window->Minimize();
        }
        break;
    case platform::WindowMessage::SetFocus:
        ogl.m_active = true;
        break;
    case platform::WindowMessage::KillFocus:
        ogl.m_active = false;
        break;
    case platform::WindowMessage::Close:
        // The window stays; the view decides what a close means.
        ogl.m_closeRequested = true;
        break;
    case platform::WindowMessage::MouseMove:
        if (platform::Cursor::IsShown())
            platform::Cursor::Show(false);
        break;
    case platform::WindowMessage::NonClientMouseMove:
        if (!platform::Cursor::IsShown())
            platform::Cursor::Show(true);
        break;
    }
}

} // namespace rnd
