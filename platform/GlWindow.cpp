#include "platform/GlWindow.h"

#include "platform/LastError.h"
#include "platform/RasterizerThreads.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <cerrno>

namespace platform {

namespace {

void SdlFailed()
{
    LastError::SetWithText(EIO, SDL_GetError());
}

void SetFormatAttributes(const PixelFormat& format)
{
    SDL_GL_ResetAttributes();
    const bool deep = format.colourBits >= 24;
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, deep ? 8 : 5);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, deep ? 8 : 6);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, deep ? 8 : 5);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, format.alphaBits);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, format.depthBits);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, format.stencilBits);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, format.doubleBuffer ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, format.samples > 0 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, format.samples > 0 ? format.samples : 0);
    // No profile is asked for: the renderer is fixed-function OpenGL with
    // ARB extensions and needs a compatibility context.
}

SDL_DisplayMode ToSdl(const DisplayModeInfo& mode)
{
    SDL_DisplayMode m{};
    m.format = mode.bitsPerPixel >= 24 ? SDL_PIXELFORMAT_RGB888 : SDL_PIXELFORMAT_RGB565;
    m.w = static_cast<int>(mode.width);
    m.h = static_cast<int>(mode.height);
    m.refresh_rate = static_cast<int>(mode.frequency);
    return m;
}

// The OpenGL library and its driver stay loaded from the first window to
// the end of the process: a view rebuild then does not reload the driver,
// and the driver is never unloaded while its memory is still in use.
void KeepOpenGLLoaded()
{
    static VideoSubsystem* video = nullptr;
    if (video)
        return;
    video = new VideoSubsystem();
    if (video->IsUp())
        SDL_GL_LoadLibrary(nullptr);
}

// The X display and window under SDL's X11 driver; false under another.
bool X11WindowOf(SDL_Window* window, Display*& display, Window& xwindow)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return false;
    display = info.info.x11.display;
    xwindow = info.info.x11.window;
    return display != nullptr;
}

} // namespace

std::unique_ptr<GlWindow> GlWindow::Create(const Options& options)
{
    std::unique_ptr<GlWindow> window(new GlWindow());
    if (!window->m_video.IsUp())
        return nullptr;
    ChooseRasterizerThreads(options.width, options.height);
    KeepOpenGLLoaded();
    SetFormatAttributes(options.format);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN;
    if (options.popup)
        flags |= SDL_WINDOW_BORDERLESS;
    window->m_window = SDL_CreateWindow(options.title, 0, 0, options.width, options.height, flags);
    if (!window->m_window) {
        SdlFailed();
        return nullptr;
    }
    window->m_id = SDL_GetWindowID(window->m_window);
    window->m_formatNumber = options.formatNumber;
    window->m_procedure = options.procedure;
    if (options.fullscreenMode)
        window->EnterFullscreen(*options.fullscreenMode);
    SDL_DisableScreenSaver();
    // Typed letters arrive as text input events only while text input is
    // on, which not every video backend turns on by itself.
    SDL_StartTextInput();
    EventSinks::Add(window.get());
    return window;
}

GlWindow::~GlWindow()
{
    EventSinks::Remove(this);
    if (m_context)
        DeleteContext();
    if (m_window)
        SDL_DestroyWindow(m_window);
}

int GlWindow::ColourDepth() const
{
    const Uint32 format = SDL_GetWindowPixelFormat(m_window);
    if (format == SDL_PIXELFORMAT_UNKNOWN) {
        SdlFailed();
        return 0;
    }
    return SDL_BYTESPERPIXEL(format) * 8;
}

bool GlWindow::SetPixelFormat(int formatNumber)
{
    if (formatNumber != m_formatNumber) {
        LastError::SetWithText(EINVAL, "The window was made with another pixel format");
        return false;
    }
    return true;
}

bool GlWindow::CreateContext()
{
    if (m_context)
        return true;
    m_context = SDL_GL_CreateContext(m_window);
    if (!m_context) {
        SdlFailed();
        return false;
    }
    // Vertical sync, adaptive where the driver offers it: the swap then
    // waits for the display instead of the loop spinning.
    if (SDL_GL_SetSwapInterval(-1) == 0)
        m_swapInterval = -1;
    else if (SDL_GL_SetSwapInterval(1) == 0)
        m_swapInterval = 1;
    else
        m_swapInterval = 0;
    m_pacer.SetVerticalSync(m_swapInterval != 0);
    ReadRefreshRate();
    return true;
}

void GlWindow::ReadRefreshRate()
{
    SDL_DisplayMode mode{};
    const int display = SDL_GetWindowDisplayIndex(m_window);
    const bool known = IsFullscreen() ? SDL_GetWindowDisplayMode(m_window, &mode) == 0
                                      : display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0;
    m_pacer.SetRefreshRate(known ? mode.refresh_rate : 0);
}

bool GlWindow::MakeCurrent()
{
    if (!m_context || SDL_GL_MakeCurrent(m_window, m_context) != 0) {
        SdlFailed();
        return false;
    }
    return true;
}

bool GlWindow::ReleaseCurrent()
{
    if (SDL_GL_MakeCurrent(m_window, nullptr) != 0) {
        SdlFailed();
        return false;
    }
    return true;
}

bool GlWindow::DeleteContext()
{
    if (!m_context)
        return false;
    if (SDL_GL_GetCurrentContext() == m_context)
        SDL_GL_MakeCurrent(m_window, nullptr);
    SDL_GL_DeleteContext(m_context);
    m_context = nullptr;
    return true;
}

void GlWindow::Show()
{
    SDL_ShowWindow(m_window);
}

void GlWindow::Raise()
{
    SDL_RaiseWindow(m_window);
}

void GlWindow::Restore()
{
    SDL_RestoreWindow(m_window);
}

void GlWindow::Minimize()
{
    SDL_MinimizeWindow(m_window);
}

bool GlWindow::EnterFullscreen(const DisplayModeInfo& mode)
{
    const SDL_DisplayMode wanted = ToSdl(mode);
    if (SDL_SetWindowDisplayMode(m_window, &wanted) != 0 || SDL_SetWindowFullscreen(m_window, SDL_WINDOW_FULLSCREEN) != 0) {
        SdlFailed();
        return false;
    }
    ReadRefreshRate();
    return true;
}

void GlWindow::LeaveFullscreen()
{
    SDL_SetWindowFullscreen(m_window, 0);
    ReadRefreshRate();
}

bool GlWindow::IsFullscreen() const
{
    return (SDL_GetWindowFlags(m_window) & SDL_WINDOW_FULLSCREEN) != 0;
}

void GlWindow::Swap()
{
    SDL_GL_SwapWindow(m_window);
    m_pacer.AfterSwap();
}

void GlWindow::GetCursorPosition(int& x, int& y) const
{
    // Where the pointer is now, asked of the X server: SDL's state lags by
    // the motion events not yet pumped and by a warp not yet seen, so a
    // read just after the pointer was put somewhere would find it where it
    // was before, and the frame would take that distance for motion.
    Display* display = nullptr;
    Window xwindow = 0;
    Window root = 0, child = 0;
    int rootX = 0, rootY = 0;
    unsigned buttons = 0;
    if (X11WindowOf(m_window, display, xwindow) &&
        XQueryPointer(display, xwindow, &root, &child, &rootX, &rootY, &x, &y, &buttons)) {
        m_cursorPlace = {true, x, y};
        return;
    }
    // Under another video driver, SDL's state: the window's own while the
    // mouse is over it, which follows every motion event. SDL keeps the
    // global state between raw input events, so motion that comes without
    // them (another client's, a remote desktop's) would leave it where the
    // last click was.
    if (SDL_GetMouseFocus() == m_window) {
        SDL_GetMouseState(&x, &y);
    } else {
        // The global state for a window without the mouse focus (with no
        // window manager it may never get it), which would otherwise see no
        // mouse.
        int globalX = 0, globalY = 0, windowX = 0, windowY = 0;
        SDL_GetGlobalMouseState(&globalX, &globalY);
        SDL_GetWindowPosition(m_window, &windowX, &windowY);
        x = globalX - windowX;
        y = globalY - windowY;
    }
    m_cursorPlace = {true, x, y};
}

void GlWindow::SetCursorPosition(int x, int y)
{
    SDL_WarpMouseInWindow(m_window, x, y);
    m_cursorPlace = {true, x, y};
}

void GlWindow::ShiftCursorFromReadTo(int x, int y)
{
    if (!m_cursorPlace.known) {
        SetCursorPosition(x, y);
        return;
    }
    const int dx = x - m_cursorPlace.x;
    const int dy = y - m_cursorPlace.y;
    m_cursorPlace = {true, x, y};
    if (dx == 0 && dy == 0)
        return;
    Display* display = nullptr;
    Window xwindow = 0;
    const bool minimized = (SDL_GetWindowFlags(m_window) & SDL_WINDOW_MINIMIZED) != 0;
    if (minimized || !X11WindowOf(m_window, display, xwindow)) {
        SDL_WarpMouseInWindow(m_window, x, y);
        return;
    }
    // With no source or destination window the server moves the pointer by
    // the offset from wherever it is when it takes the request, so motion
    // that came after the read is not lost.
    XWarpPointer(display, None, None, 0, 0, 0, 0, dx, dy);
    // As SDL's own warp does: once the server has taken it, the next read
    // finds the pointer moved.
    XSync(display, False);
}

int GlWindow::ClientWidth() const
{
    int w = 0, h = 0;
    SDL_GetWindowSize(m_window, &w, &h);
    return w;
}

int GlWindow::ClientHeight() const
{
    int w = 0, h = 0;
    SDL_GetWindowSize(m_window, &w, &h);
    return h;
}

void GlWindow::OnEvent(const SDL_Event& event)
{
    if (!m_procedure)
        return;
    if (event.type == SDL_MOUSEMOTION) {
        if (event.motion.windowID == m_id)
            m_procedure(WindowMessage::MouseMove);
        return;
    }
    if (event.type != SDL_WINDOWEVENT || event.window.windowID != m_id)
        return;
    switch (event.window.event) {
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        m_procedure(WindowMessage::Activate);
        m_procedure(WindowMessage::SetFocus);
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        m_procedure(WindowMessage::Deactivate);
        m_procedure(WindowMessage::KillFocus);
        break;
    // Without a window manager (Xvfb) the focus never comes: a window that
    // is shown or restored counts as active. Being drawn again is no
    // activation: an uncovered window in the background stays inactive.
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_RESTORED:
        m_procedure(WindowMessage::SetFocus);
        break;
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_HIDDEN:
        m_procedure(WindowMessage::KillFocus);
        break;
    case SDL_WINDOWEVENT_CLOSE:
        m_procedure(WindowMessage::Close);
        break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_RESIZED:
        m_procedure(WindowMessage::Size);
        break;
    case SDL_WINDOWEVENT_ENTER:
        m_procedure(WindowMessage::MouseMove);
        break;
    case SDL_WINDOWEVENT_LEAVE:
        m_procedure(WindowMessage::NonClientMouseMove);
        break;
    default:
        break;
    }
}

} // namespace platform
