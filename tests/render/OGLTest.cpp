/*
 * Exercises the OpenGL window singleton against a live SDL window and the real driver, except for
 * the driver-string cases, which need no window. A typical test opens the window through the
 * fixture, where an empty string means success, then compares what the singleton reports with what
 * OpenGL, the log or a pixel read back says. Input is simulated by handing window events straight
 * to the dispatcher. The singleton outlives each test, so a window must be open before any GL call
 * or event, and callbacks replaced for a test are put back afterwards.
 */
#include "GlFixture.h"
#include "platform/EventSink.h"
#include "render/Camera.h"
#include "render/ExtensionHandler.h"
#include "render/LiveResources.h"
#include "render/Texture.h"
#include "render/VertexBuffer.h"

#include <GL/gl.h>
#include <SDL.h>

#include <array>

namespace {

// Needs a current context. OpenGL counts y from the bottom edge, so (0, 0) is the lower left
// pixel. One RGBA pixel is four bytes, which satisfies the default pack alignment of 4.
std::array<unsigned char, 4> PixelAt(int x, int y)
{
    std::array<unsigned char, 4> rgba{};
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    return rgba;
}

using OGLTest = GlFixture;

TEST_F(OGLTest, InitiateOpensAWindowOfTheRequestedClientSize)
{
    // An assertion rather than an expectation, because the lines below dereference the window and
    // camera, which do not exist if opening failed.
    ASSERT_EQ(Open(640, 480), "");
    rnd::OGL& ogl = rnd::OGL::GetInstance();
    ASSERT_NE(ogl.GetWindow(), nullptr);
    EXPECT_EQ(ogl.GetWindow()->ClientWidth(), 640);
    EXPECT_EQ(ogl.GetWindow()->ClientHeight(), 480);
    EXPECT_EQ(ogl.Width(), 640);
    EXPECT_EQ(ogl.Height(), 480);
    ASSERT_NE(ogl.GetCamera(), nullptr);
    EXPECT_FALSE(ogl.IsFullscreen());
    // A 24-bit X visual with 4-byte pixels counts as 32 bits.
    EXPECT_EQ(rnd::OGL::PixelFormatDescriptor().colourBits, 32);
    EXPECT_FALSE(ogl.IsSoftwareRenderer());
    // GL_VIEWPORT yields x, y, width and height in that order, so the size sits at indices 2 and
    // 3.
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], 640);
    EXPECT_EQ(viewport[3], 480);
}

// Each colour is read before the swap, since the contents of the back buffer are undefined after
// it. A second clear and read in another colour shows that the context still draws once a swap has
// happened.
TEST_F(OGLTest, ClearColourReadsBackAndSwapKeepsTheContextWorking)
{
    ASSERT_EQ(Open(320, 240), "");
    rnd::OGL& ogl = rnd::OGL::GetInstance();
    glClearColor(1.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    EXPECT_EQ(PixelAt(10, 10), (std::array<unsigned char, 4>{255, 0, 0, 255}));
    ogl.Swap();
    glClearColor(0.0f, 0.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    EXPECT_EQ(PixelAt(300, 200), (std::array<unsigned char, 4>{0, 0, 255, 255}));
    ogl.Swap();
    // Errors stay recorded until they are fetched, so this one call also covers the GL calls made
    // earlier in the test.
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// One piece of GL state: the query enum also selects how the value is read, and the name appears
// only in failure messages.
struct StateCase {
    const char* name;
    GLenum query;
    GLint expected;
};

// Each entry of the default state, read back from the live context.
class OGLDefaultStateTest : public GlFixture, public ::testing::WithParamInterface<StateCase> {};

// Fixed-function state cannot all be read with one call, so the query enum picks the matching
// getter and the result is brought to a GLint for a single comparison at the end.
TEST_P(OGLDefaultStateTest, IsInForceAfterInitiate)
{
    ASSERT_EQ(Open(320, 240), "");
    const StateCase& c = GetParam();
    // A getter that fails leaves its output untouched, and this value matches none of the expected
    // ones, so a failed query cannot pass by accident.
    GLint value = -12345;
    // Shininess belongs to the material of each face, so front and back are read separately and
    // must agree before the front value is compared, 128.0f becoming 128.
    if (c.query == GL_SHININESS) {
        GLfloat shininess[2] = {-1.0f, -1.0f};
        glGetMaterialfv(GL_FRONT, GL_SHININESS, &shininess[0]);
        glGetMaterialfv(GL_BACK, GL_SHININESS, &shininess[1]);
        EXPECT_EQ(shininess[1], shininess[0]);
        value = static_cast<GLint>(shininess[0]);
    } else if (c.query == GL_TEXTURE_ENV_MODE) {
        // The environment mode belongs to the active texture unit, so this reads whichever unit is
        // active once the window has opened.
        glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &value);
    } else if (c.query == GL_DEPTH_TEST || c.query == GL_BLEND || c.query == GL_CULL_FACE ||
               c.query == GL_RESCALE_NORMAL) {
        // The enable flag comes back as GL_TRUE or GL_FALSE, which widen to 1 and 0 and so compare
        // directly with the expected value.
        value = glIsEnabled(c.query);
    } else {
        // Boolean state such as the depth write mask is converted to 0 or 1 by this getter, so
        // those cases can share the path with the enums.
        glGetIntegerv(c.query, &value);
    }
    EXPECT_EQ(value, c.expected) << c.name;
    // An enum that the context does not know shows up here as a recorded error, next to the
    // mismatch in the value.
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Cases, OGLDefaultStateTest,
    ::testing::Values(StateCase{"local viewer", GL_LIGHT_MODEL_LOCAL_VIEWER, 0},
                      StateCase{"separate specular", GL_LIGHT_MODEL_COLOR_CONTROL, GL_SEPARATE_SPECULAR_COLOR},
                      StateCase{"smooth shading", GL_SHADE_MODEL, GL_SMOOTH},
                      StateCase{"rescale normal", GL_RESCALE_NORMAL, GL_TRUE},
                      StateCase{"shininess", GL_SHININESS, 128},
                      StateCase{"clear stencil", GL_STENCIL_CLEAR_VALUE, 0},
                      StateCase{"depth writes", GL_DEPTH_WRITEMASK, GL_TRUE},
                      StateCase{"depth test", GL_DEPTH_TEST, GL_TRUE},
                      StateCase{"depth function", GL_DEPTH_FUNC, GL_LEQUAL},
                      StateCase{"perspective hint", GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST},
                      StateCase{"polygon smooth hint", GL_POLYGON_SMOOTH_HINT, GL_NICEST},
                      StateCase{"blending", GL_BLEND, GL_TRUE},
                      StateCase{"texture environment", GL_TEXTURE_ENV_MODE, GL_MODULATE},
                      StateCase{"culling", GL_CULL_FACE, GL_TRUE},
                      StateCase{"culled face", GL_CULL_FACE_MODE, GL_BACK}));

// The expected alpha of 0 also depends on the window having an alpha channel: without one OpenGL
// reads alpha back as 255.
TEST_F(OGLTest, InitiateClearsToTransparentBlackAndLogsTheMultisampleMaximum)
{
    ASSERT_EQ(Open(320, 240), "");
    // Preset to ones, the opposite of the expected zeros, so a getter that writes nothing is
    // noticed. The depth below starts at 0 for the same reason.
    GLfloat clear[4] = {1, 1, 1, 1};
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
    EXPECT_EQ(clear[0], 0.0f);
    EXPECT_EQ(clear[3], 0.0f);
    GLfloat depth = 0.0f;
    glGetFloatv(GL_DEPTH_CLEAR_VALUE, &depth);
    EXPECT_EQ(depth, 1.0f);
    // The buffer was cleared after the state was set.
    EXPECT_EQ(PixelAt(5, 5), (std::array<unsigned char, 4>{0, 0, 0, 0}));
    EXPECT_TRUE(Logged("Max Multisamplings set to: 4")) << LogText();
}

TEST_F(OGLTest, FullscreenInAModeTheDisplayLacksRunsWindowed)
{
    // The test display is 1280 x 1024 only.
    ASSERT_EQ(Open(800, 600, true), "");
    // The third argument asked for full screen, yet opening still succeeds: an unavailable mode
    // changes the outcome to a window of the same size and leaves only a log entry.
    EXPECT_FALSE(rnd::OGL::GetInstance().IsFullscreen());
    EXPECT_EQ(rnd::OGL::GetInstance().GetWindow()->ClientWidth(), 800);
    EXPECT_NE(LogText().find("OGL::Initiate : No full screen in 800 x 600, 32 bits per pixel, 0 Hz; the game plays in "
                             "a window : "),
              std::string::npos);
}

TEST_F(OGLTest, MultisamplingSettlesOnTheLargestOfferedCount)
{
    // Eight samples are asked for and four is the most on offer, so four is accepted because it
    // does not exceed the request.
    ASSERT_EQ(Open(320, 240, false, 8), "");
    EXPECT_EQ(rnd::OGL::GetInstance().MaxSamples(), 4);
    EXPECT_TRUE(Logged("Multisampling set to: 4")) << LogText();
    GLint samples = 0;
    // Asks the context itself, so the count in the log is checked against the drawable really in
    // use.
    glGetIntegerv(GL_SAMPLES, &samples);
    EXPECT_EQ(samples, 4);
}

TEST_F(OGLTest, NeverMoreSamplesThanAsked)
{
    // The display has 4-sample drawables only: 2 (the shipped setting) and 3
    // (probed as 2) would be rounded up to 4, so they get none.
    for (int asked : {2, 3}) {
        // Names the requested count in any failure message, as both rounds run the same lines.
        SCOPED_TRACE(asked);
        ASSERT_EQ(Open(320, 240, false, asked), "");
        EXPECT_EQ(LogText().find("Multisampling set to:"), std::string::npos) << LogText();
        // Starts at -1 because 0 is the expected answer, and a failed query must not look like a
        // window without multisampling.
        GLint samples = -1;
        glGetIntegerv(GL_SAMPLES, &samples);
        EXPECT_EQ(samples, 0);
        // The maximum describes what the display offers, not what this window uses, so it stays 4
        // even when no samples were granted.
        EXPECT_EQ(rnd::OGL::GetInstance().MaxSamples(), 4);
        // Closes this round's window so that the next count is tried on a fresh one.
        rnd::OGL::GetInstance().Terminate();
    }
}

TEST_F(OGLTest, MesaOffersEveryCapabilityTheRendererProbes)
{
    ASSERT_EQ(Open(320, 240), "");
    const rnd::Capabilities& caps = rnd::ExtensionHandler::caps;
    EXPECT_TRUE(caps.separateSpecularColor && caps.rescaleNormal && caps.multitexture && caps.textureEnvAdd &&
                caps.textureEnvDot3 && caps.textureEnvCombine && caps.vertexBufferObject && caps.generateMipmap &&
                caps.wglMultisample);
    EXPECT_GE(caps.textureUnits, 2);
    EXPECT_TRUE(rnd::ExtensionHandler::IsGLSLSupported());
    // The resolved entry points work on the live context.
    GLuint buffer = 0;
    // Zero is never handed out as a buffer name, so a nonzero result shows that the call reached
    // the driver.
    rnd::ExtensionHandler::glGenBuffersARB(1, &buffer);
    EXPECT_NE(buffer, 0u);
    rnd::ExtensionHandler::glDeleteBuffersARB(1, &buffer);
    EXPECT_EQ(LogText().find("An unsupported extension-function was called"), std::string::npos);
}

TEST_F(OGLTest, ASampleCountOfOneNeverMakesAMultisampledWindow)
{
    ASSERT_EQ(Open(320, 240, false, 1), "");
    EXPECT_EQ(LogText().find("Multisampling set to:"), std::string::npos);
    GLint samples = -1;
    glGetIntegerv(GL_SAMPLES, &samples);
    EXPECT_EQ(samples, 0);
}

// The height is raised to 1 before it is passed on, so the singleton and the camera must both
// report 800 x 1 rather than the values given.
TEST_F(OGLTest, ViewportHeightZeroBecomesOne)
{
    ASSERT_EQ(Open(320, 240), "");
    rnd::OGL& ogl = rnd::OGL::GetInstance();
    ogl.SetViewport(800, 0);
    EXPECT_EQ(ogl.Width(), 800);
    EXPECT_EQ(ogl.Height(), 1);
    EXPECT_EQ(ogl.GetCamera()->GetViewport()[2], 800);
    EXPECT_EQ(ogl.GetCamera()->GetViewport()[3], 1);
}

// Builds an event addressed to the open window by its SDL id. A window must exist, since it is
// dereferenced here; after Terminate it is null. The remaining event fields stay zero.
SDL_Event WindowEvent(Uint8 kind)
{
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = kind;
    event.window.windowID = rnd::OGL::GetInstance().GetWindow()->Id();
    return event;
}

// Hands a window message to the window as the pump would. The X server's
// own messages stay queued: windows of tests running beside this one take
// the focus from each other.
void Send(Uint8 kind)
{
    // Dispatched directly rather than pushed on SDL's queue, so the effect can be checked as soon
    // as this returns.
    platform::EventSinks::Dispatch(WindowEvent(kind));
}

// Walks one window through close, focus loss, exposure, focus gain, minimising and restoring. The
// order matters, as each check relies on the activation left by the event before it.
TEST_F(OGLTest, ShownWindowIsActiveAndACloseIsOnlyARequest)
{
    ASSERT_EQ(Open(320, 240), "");
    rnd::OGL& ogl = rnd::OGL::GetInstance();
    // Active as soon as it is shown, before any message has come: no window
    // manager gives the focus under Xvfb.
    EXPECT_TRUE(ogl.IsActive());

    Send(SDL_WINDOWEVENT_CLOSE);
    EXPECT_TRUE(ogl.IsCloseRequested());
    EXPECT_NE(ogl.GetWindow(), nullptr);

    Send(SDL_WINDOWEVENT_FOCUS_LOST);
    EXPECT_FALSE(ogl.IsActive());
    // Being drawn again in the background does not make it active.
    Send(SDL_WINDOWEVENT_EXPOSED);
    EXPECT_FALSE(ogl.IsActive());
    Send(SDL_WINDOWEVENT_FOCUS_GAINED);
    EXPECT_TRUE(ogl.IsActive());
    Send(SDL_WINDOWEVENT_MINIMIZED);
    EXPECT_FALSE(ogl.IsActive());
    // Shown again counts as the focus the window manager would give.
    Send(SDL_WINDOWEVENT_RESTORED);
    EXPECT_TRUE(ogl.IsActive());
    // The close request made at the start survives all the later activation changes.
    EXPECT_TRUE(ogl.IsCloseRequested());
}

TEST_F(OGLTest, MouseOverTheClientAreaHidesTheCursorAndOverTheFrameShowsIt)
{
    ASSERT_EQ(Open(320, 240), "");
    // Forces the cursor visible first, so that the first check below sees a real change. SDL_QUERY
    // reads the state without altering it.
    SDL_ShowCursor(SDL_ENABLE);
    rnd::OGL::WindowProc(platform::WindowMessage::MouseMove);
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
    rnd::OGL::WindowProc(platform::WindowMessage::NonClientMouseMove);
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);
}

TEST_F(OGLTest, CursorPositionIsAFractionOfTheClientArea)
{
    ASSERT_EQ(Open(320, 240), "");
    rnd::OGL& ogl = rnd::OGL::GetInstance();
    // 0.3 of 320 is 96 and 0.77 of 240 is 184.8, truncated to 184.
    ogl.SetCursorPosition(Vector2(0.3f, 0.77f));
    // Lets SDL take in pending input before the position is read back.
    SDL_PumpEvents();
    Vector2 at;
    ogl.GetCursorPosition(at);
    // The position comes back as whole pixels over the client size, so y is 184 / 240, about
    // 0.767, and not the 0.77 that was set.
    EXPECT_FLOAT_EQ(at.x, 96.0f / 320.0f);
    EXPECT_FLOAT_EQ(at.y, 184.0f / 240.0f);
}

TEST_F(OGLTest, FullscreenInTheDesktopsModeSwitchesAndFollowsActivation)
{
    platform::DisplayModeInfo desktop;
    // Takes the desktop's own mode, which the display is sure to have, so that full screen is
    // really entered instead of falling back to a window.
    ASSERT_TRUE(platform::DisplayModes::System().RegistryMode(desktop));
    const int w = static_cast<int>(desktop.width), h = static_cast<int>(desktop.height);
    ASSERT_EQ(rnd::OGL::GetInstance().Initiate("Vorlix", w, h, static_cast<int>(desktop.bitsPerPixel), true, 0,
                                               static_cast<int>(desktop.frequency), 101),
              "");
    rnd::OGL& ogl = rnd::OGL::GetInstance();
    EXPECT_TRUE(ogl.IsFullscreen());
    EXPECT_TRUE(ogl.GetWindow()->IsFullscreen());
    EXPECT_EQ(LogText().find("ChangeDisplaySettings"), std::string::npos) << LogText();
    glClearColor(0.0f, 0.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    // Reads the corner farthest from the origin, (1279, 1023) on a 1280 x 1024 desktop, to show
    // that the drawable covers the whole mode.
    EXPECT_EQ(PixelAt(w - 1, h - 1), (std::array<unsigned char, 4>{0, 0, 255, 255}));

    // Losing the activation gives the desktop back; regaining it switches again.
    Send(SDL_WINDOWEVENT_FOCUS_LOST);
    EXPECT_FALSE(ogl.IsActive());
    EXPECT_FALSE(ogl.GetWindow()->IsFullscreen());
    Send(SDL_WINDOWEVENT_FOCUS_GAINED);
    EXPECT_TRUE(ogl.IsActive());
    EXPECT_TRUE(ogl.GetWindow()->IsFullscreen());
    EXPECT_TRUE(ogl.IsFullscreen());
}

struct DriverCase {
    const char* vendor;
    const char* renderer;
    const char* version;
    bool software;
};

class SoftwareDriverTest : public ::testing::TestWithParam<DriverCase> {};

// All three strings must match in full. A trailing space, another letter case, a longer version or
// a null pointer each make the answer false.
TEST_P(SoftwareDriverTest, OnlyTheExactThreeStringsAreTheSoftwareDriver)
{
    const DriverCase& c = GetParam();
    EXPECT_EQ(rnd::OGL::IsSoftwareDriver(c.vendor, c.renderer, c.version), c.software);
}

// Every false row differs from the first in exactly one string, so a check that ignored or loosely
// matched that string would fail a row.
INSTANTIATE_TEST_SUITE_P(Cases, SoftwareDriverTest,
    ::testing::Values(DriverCase{"Microsoft Corporation", "GDI Generic", "1.1.0", true},
                      DriverCase{"Microsoft Corporation", "GDI Generic ", "1.1.0", false},
                      DriverCase{"Microsoft Corporation", "gdi generic", "1.1.0", false},
                      DriverCase{"Microsoft Corporation", "Direct3D12 (llvmpipe)", "1.1.0", false},
                      DriverCase{"Microsoft Corporation", "GDI Generic", "1.1.0 Build 7", false},
                      DriverCase{"Mesa/X.org", "GDI Generic", "1.1.0", false},
                      DriverCase{nullptr, "GDI Generic", "1.1.0", false}));

// Terminate returns its report as text, empty when nothing is left alive. The singleton itself
// stays usable afterwards, with a null camera and window.
TEST_F(OGLTest, TerminateAfterACleanRunReportsNothing)
{
    ASSERT_EQ(Open(320, 240), "");
    EXPECT_EQ(rnd::OGL::GetInstance().Terminate(), "");
    EXPECT_EQ(rnd::OGL::GetInstance().GetCamera(), nullptr);
    EXPECT_EQ(rnd::OGL::GetInstance().GetWindow(), nullptr);
    EXPECT_FALSE(rnd::OGL::GetInstance().IsActive());
    EXPECT_EQ(LogText().find("WARNING"), std::string::npos);
}

// Tells the two dump callbacks apart by weight: textures add 1 and vertex buffers 100, so a total
// of 1 means one texture dump and no vertex buffer dump, while 101 would mean both. It is global
// because the lambdas capture nothing.
int g_dumps = 0;

// Stands in for the textures' and vertex buffers' own leak report and gives
// it back afterwards, so that later tests in the process are still watched.
class FakeLiveTexturesAndBuffers {
public:
    // Both kinds claim one live object, so Terminate has to choose which to name.
    FakeLiveTexturesAndBuffers()
    {
        rnd::LiveResources::Track(rnd::ResourceKind::Textures, [] { return 1; }, [] { ++g_dumps; });
        rnd::LiveResources::Track(rnd::ResourceKind::VertexBuffers, [] { return 1; }, [] { g_dumps += 100; });
    }
    ~FakeLiveTexturesAndBuffers()
    {
        rnd::LiveResources::Track(rnd::ResourceKind::Textures, &Texture::Count, &Texture::DumpData);
        rnd::LiveResources::Track(rnd::ResourceKind::VertexBuffers, &VertexBuffer::Count,
                                  &VertexBuffer::LogAllocations);
    }
    // Not copyable, because a copy's destructor would put the real callbacks back while the
    // original is still in use.
    FakeLiveTexturesAndBuffers(const FakeLiveTexturesAndBuffers&) = delete;
    FakeLiveTexturesAndBuffers& operator=(const FakeLiveTexturesAndBuffers&) = delete;
};

TEST_F(OGLTest, TerminateNamesTheFirstKindStillAlive)
{
    ASSERT_EQ(Open(320, 240), "");
    g_dumps = 0;
    String report;
    {
        // The fake must be alive during Terminate, and the block ends it before the checks, so the
        // real callbacks are back even if one of them fails. The report is declared outside to
        // outlast it.
        FakeLiveTexturesAndBuffers fake;
        report = rnd::OGL::GetInstance().Terminate();
    }
    EXPECT_EQ(report, "rnd::OGL::Terminate : Textures are  allocated");
    EXPECT_EQ(g_dumps, 1);
    EXPECT_NE(LogText().find("\n\nrnd::OGL::Terminate() : WARNING Textures are allocated when OGL ended\n\n\r\n"),
              std::string::npos);
    // Vertex buffers also claimed to be alive, so their absence from the log shows that reporting
    // stops at the first kind.
    EXPECT_EQ(LogText().find("VertexBuffers are allocated"), std::string::npos);
}

TEST_F(OGLTest, CapabilitiesStayReadableAfterTheContextIsGone)
{
    ASSERT_EQ(Open(320, 240), "");
    // Establishes that the capability was there while the context lived; otherwise the same
    // question after Terminate would prove nothing.
    ASSERT_TRUE(rnd::ExtensionHandler::IsGLSLSupported());
    EXPECT_EQ(rnd::OGL::GetInstance().Terminate(), "");
    // The record is kept after shutdown; its strings must not be the dead
    // context's memory.
    EXPECT_TRUE(rnd::ExtensionHandler::HasExtensionAnywhere("GL_ARB_multitexture"));
    EXPECT_TRUE(rnd::ExtensionHandler::IsGLSLSupported());
    EXPECT_TRUE(rnd::ExtensionHandler::HasExtensionAnywhere("WGL_ARB_multisample"));
}

TEST_F(OGLTest, ASecondInitiateAfterTerminateOpensAFreshWindow)
{
    ASSERT_EQ(Open(320, 240), "");
    // Sets the close request on the first window, so that finding it clear after the second
    // opening shows that it was reset rather than never set.
    Send(SDL_WINDOWEVENT_CLOSE);
    ASSERT_TRUE(rnd::OGL::GetInstance().IsCloseRequested());
    EXPECT_EQ(rnd::OGL::GetInstance().Terminate(), "");
    ASSERT_EQ(Open(400, 300), "");
    EXPECT_TRUE(rnd::OGL::GetInstance().IsActive());
    EXPECT_FALSE(rnd::OGL::GetInstance().IsCloseRequested());
    EXPECT_EQ(rnd::OGL::GetInstance().GetWindow()->ClientWidth(), 400);
    glClearColor(0.0f, 1.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    // Drawing and reading back green shows that the new context is current and working, beyond the
    // window merely having the new size.
    EXPECT_EQ(PixelAt(1, 1), (std::array<unsigned char, 4>{0, 255, 0, 255}));
}

} // namespace
