#pragma once
#include "platform/DisplayModes.h"
#include "platform/EventSink.h"
#include "platform/FramePacer.h"
#include "platform/PixelFormat.h"
#include "platform/VideoSubsystem.h"

#include <memory>

struct SDL_Window;

namespace platform {

// What the window reports to its owner, in the terms of the renderer's
// message table: activation, focus, close, size and where the mouse is.
enum class WindowMessage { Activate, Deactivate, SetFocus, KillFocus, Close, Size, MouseMove, NonClientMouseMove };

// The procedure the window hands its messages to while the pump dispatches.
using WindowProcedure = void (*)(WindowMessage message);

// One OpenGL window with its rendering context. The drawable's pixel format
// is fixed when the window is made (the attributes are set before creation);
// the window starts hidden and registers itself with the event sinks.
class GlWindow final : public EventSink {
public:
    struct Options {
        const char* title = "";
        int width = 0;   // client area
        int height = 0;
        bool popup = false;                              // no frame or caption
        // Switch the display to this mode; when the switch fails the window
        // stays an ordinary one (IsFullscreen false, last error set).
        const DisplayModeInfo* fullscreenMode = nullptr;
        PixelFormat format;
        int formatNumber = 1; // the number SetPixelFormat is asked for later
        WindowProcedure procedure = nullptr;
    };

    // Null, with the last error set, when SDL cannot make the window.
    static std::unique_ptr<GlWindow> Create(const Options& options);
    ~GlWindow() override;
    GlWindow(const GlWindow&) = delete;
    GlWindow& operator=(const GlWindow&) = delete;

    // GetDeviceCaps(BITSPIXEL): bytes per pixel of the window's pixels x 8.
    int ColourDepth() const;
    // SetPixelFormat: the format is the one the window was made with, so
    // this only checks that `formatNumber` is it.
    bool SetPixelFormat(int formatNumber);

    // The rendering context (a compatibility context, no profile asked for).
    bool CreateContext();
    bool MakeCurrent();
    bool ReleaseCurrent();
    bool DeleteContext();
    bool HasContext() const { return m_context != nullptr; }

    void Show();
    void Raise();
    void Restore();
    void Minimize();
    // Full screen in the given mode, or back to the desktop's mode.
    bool EnterFullscreen(const DisplayModeInfo& mode);
    void LeaveFullscreen();
    bool IsFullscreen() const;

    // Shows the back buffer; when the swap did not wait for the vertical
    // blank, the frame is paced to the display's refresh rate.
    void Swap();
    // Benchmarks and tests that need frames as fast as they come switch the
    // pacing off; on by default.
    void SetFramePacing(bool on) { m_pacer.SetEnabled(on); }
    bool IsFramePacing() const { return m_pacer.IsEnabled(); }
    const FramePacer& GetPacer() const { return m_pacer; }
    // The swap interval the driver took with the context: -1 adaptive
    // vertical sync, 1 vertical sync, 0 none.
    int GetSwapInterval() const { return m_swapInterval; }

    // The mouse in client pixels (origin top-left, y down), and moving it.
    void GetCursorPosition(int& x, int& y) const;
    void SetCursorPosition(int x, int y);
    // Moves the mouse by the distance from where GetCursorPosition last
    // found it to (x, y). With no motion since that read it lands on (x, y);
    // motion that reached the display after the read, while the frame ran,
    // stays on top for the next read, where putting the mouse on (x, y)
    // would undo it.
    void ShiftCursorFromReadTo(int x, int y);

    // SDL's number of the window, which its events carry.
    unsigned Id() const { return m_id; }

    int ClientWidth() const;
    int ClientHeight() const;

    void OnEvent(const SDL_Event& event) override;

private:
    GlWindow() = default;
    // The pacing period from the display the window is on.
    void ReadRefreshRate();

    VideoSubsystem m_video;
    SDL_Window* m_window = nullptr;
    void* m_context = nullptr;
    unsigned m_id = 0;
    int m_formatNumber = 1;
    WindowProcedure m_procedure = nullptr;
    FramePacer m_pacer;
    int m_swapInterval = 0;
    // Where the mouse was last read or put, which ShiftCursorFromReadTo
    // moves from.
    struct CursorPlace {
        bool known = false;
        int x = 0;
        int y = 0;
    };
    mutable CursorPlace m_cursorPlace;
};

} // namespace platform
