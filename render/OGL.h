#pragma once
#include "core/String.h"
#include "core/Vector2.h"
#include "platform/DisplayModes.h"
#include "platform/GlWindow.h"
#include "platform/PixelFormat.h"

#include <cstdint>
#include <memory>

class Camera;

namespace rnd {

// The one OpenGL window and rendering context of the process: display mode
// for fullscreen play, window, pixel format and context, multisampling
// probe, default state, the view camera, buffer swaps, cursor queries, and
// at shutdown the report of renderer resources still alive. One statically
// allocated, zero-initialised instance that does no work when built:
// Initiate and Terminate do it all, and Terminate is the shutdown that
// releases the window and the camera. A window still held at exit (a
// program that never shut the renderer down) goes with the instance; it
// reaches only SDL and the event sinks' table, which is never destroyed.
class OGL {
public:
    ~OGL();

    enum class WindowStyle { Popup, Captioned };
    // Highest sample count the multisampling probe asks for.
    static constexpr int kMaxProbedSamples = 32;

    static OGL& GetInstance();

    // Opens the window and context; an error text on failure (everything
    // made so far undone), empty on success.
    String Initiate(const String& title, int width, int height, int bitsPerPixel, bool fullscreen, int samples,
                    int frequency, uint16_t icon);
    // Restores the display, then destroys context, window and camera in
    // that order; the text names the first kind of renderer resource still
    // alive, empty if none.
    String Terminate();

    // The exact strings of the system's software driver.
    bool IsSoftwareRenderer() const;
    // The comparison IsSoftwareRenderer makes of the driver's vendor,
    // renderer and version strings (whole and case-sensitive; null is none).
    static bool IsSoftwareDriver(const char* vendor, const char* renderer, const char* version);
    void LogDriver() const;
    void Swap();
    // The colour the back buffer is cleared to from now on.
    void SetClearColor(float red, float green, float blue, float alpha);
    // Clears the back buffer's colour and depth.
    void ClearBuffers();
    // Frame pacing of the window (see platform::GlWindow::Swap), kept for
    // windows made later; benchmarks and tests that need frames as fast as
    // they come switch it off. On by default.
    void SetFramePacing(bool on);
    bool IsFramePacing() const { return m_framePacing; }

    Camera* GetCamera() const { return m_camera.get(); }
    bool IsActive() const { return m_active; }
    // A height of 0 becomes 1; a camera gets the new projection.
    void SetViewport(int width, int height);
    void LoadViewMatrix();
    // The cursor as fractions of the client area (origin top-left, y down).
    void GetCursorPosition(Vector2& out) const;
    void SetCursorPosition(const Vector2& fraction);
    // Moves the cursor to the fraction by its distance from the last read,
    // keeping motion that came since (platform::GlWindow::ShiftCursorFromReadTo).
    void ShiftCursorFromReadTo(const Vector2& fraction);

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    bool IsFullscreen() const { return m_fullscreen; }
    bool IsCloseRequested() const { return m_closeRequested; }
    int MaxSamples() const { return m_maxSamples; }
    // The samples of the window's pixel format: 0 when it draws without
    // multisampling, whatever was asked for.
    int Samples() const;
    const platform::GlWindow* GetWindow() const { return m_window.get(); }

    // The steps of Initiate and Terminate.
    bool CreateWindow(const String& title, int width, int height, WindowStyle style, uint16_t icon);
    String SetupPixelFormat(const platform::PixelFormat& descriptor, int format);
    int ProbeMultisampling(const platform::PixelFormat& descriptor, int requested);
    void SetDefaultState();
    void DestroyWindow();
    // Shows the window in front with the focus, which makes it active.
    void ShowAndFocus();
    // The window's message table; reaches the instance through GetInstance.
    static void WindowProc(platform::WindowMessage message);

    // The process-wide pixel format descriptor, completed at the first
    // Initiate from the first window's colour depth and reused after.
    static const platform::PixelFormat& PixelFormatDescriptor();

    // Counts the rendering contexts made and lost in the process. A vertex
    // buffer keeps the count it was made under, so that it never uses or
    // deletes its names in a later context, where the same numbers name
    // that context's own buffers.
    static unsigned ContextGeneration();

private:
    // The client-area pixel of a fraction of it (origin top-left, y down).
    void ClientPixels(const Vector2& fraction, int& x, int& y) const;
    // The steps of Initiate, in its order. Each that can fail has undone
    // everything (Terminate) when it returns its error text.
    // Clears what an earlier window left; the sample count rounded down to
    // an even number.
    int ForgetEarlierWindow(int samples);
    // Full screen only where the display offers the mode.
    void ChooseDisplayMode(int width, int height, int bitsPerPixel, int frequency, bool fullscreen);
    // The window and its device context; `style` becomes captioned when the
    // display did not switch.
    String OpenFirstWindow(const String& title, int width, int height, WindowStyle& style, uint16_t icon);
    // Completes the descriptor from the first window's colour depth, once.
    void FillPixelFormatDescriptor();
    String ApplyPixelFormat();
    // Probes the sample counts and, when some were asked for and a format
    // has them, makes the window again with that format.
    String EnableMultisampling(const String& title, int width, int height, WindowStyle style, uint16_t icon,
                               int samples);
    void ReplaceCamera();
    // Shown, focused, sized, in the default state, with a cleared frame.
    void ShowFirstFrame(int width, int height);

    std::unique_ptr<platform::GlWindow> m_window;
    bool m_framePacing = true;
    bool m_hasContext;
    bool m_hasDeviceContext;
    platform::DisplayModeInfo m_displaySettings;
    bool m_active;
    bool m_fullscreen;
    bool m_closeRequested;
    int32_t m_maxSamples;
    int32_t m_width;
    int32_t m_height;
    std::unique_ptr<Camera> m_camera;
    // The pixel format the next window is made with (see PixelFormatChooser.h).
    int m_windowFormat;
};

} // namespace rnd
