#include "GlFixture.h"
#include "platform/SdlMessagePump.h"
#include "render/Camera.h"
#include "render/ExtensionHandler.h"
#include "render/LiveResources.h"

#include <GL/gl.h>
#include <SDL.h>

#include <array>

namespace {

std::array<unsigned char, 4> PixelAt(int x, int y)
{
    std::array<unsigned char, 4> rgba{};
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    return rgba;
}

void PumpMessages()
{
    platform::SdlMessagePump pump;
    platform::Message message;
    while (pump.Peek(message))
        pump.Dispatch(message);
}

using OGLTest = GlFixture;

TEST_F(OGLTest, InitiateOpensAWindowOfTheRequestedClientSize)
{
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
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], 640);
    EXPECT_EQ(viewport[3], 480);
}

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
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(OGLTest, DefaultStateIsInForceAfterInitiate)
{
    ASSERT_EQ(Open(320, 240), "");
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    GLint depthFunc = 0, shade = 0;
    glGetIntegerv(GL_DEPTH_FUNC, &depthFunc);
    glGetIntegerv(GL_SHADE_MODEL, &shade);
    EXPECT_EQ(depthFunc, GL_LEQUAL);
    EXPECT_EQ(shade, GL_SMOOTH);
    GLfloat clear[4] = {1, 1, 1, 1};
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
    EXPECT_EQ(clear[3], 0.0f);
    EXPECT_TRUE(Logged("Max Multisamplings set to: 4")) << LogText();
}

TEST_F(OGLTest, FullscreenInAModeTheDisplayLacksRunsWindowed)
{
    // The test display is 1280 x 1024 only.
    ASSERT_EQ(Open(800, 600, true), "");
    EXPECT_FALSE(rnd::OGL::GetInstance().IsFullscreen());
    EXPECT_EQ(rnd::OGL::GetInstance().GetWindow()->ClientWidth(), 800);
    EXPECT_NE(LogText().find("ChangeDisplaySettings(&dmScreenSettings, CDS_FULLSCREEN) : "), std::string::npos);
}

TEST_F(OGLTest, MultisamplingSettlesOnTheLargestOfferedCount)
{
    ASSERT_EQ(Open(320, 240, false, 8), "");
    EXPECT_EQ(rnd::OGL::GetInstance().MaxSamples(), 4);
    EXPECT_TRUE(Logged("Multisampling set to: 4")) << LogText();
    GLint samples = 0;
    glGetIntegerv(GL_SAMPLES, &samples);
    EXPECT_EQ(samples, 4);
}

TEST_F(OGLTest, AnOddSampleCountIsRoundedDown)
{
    ASSERT_EQ(Open(320, 240, false, 3), "");
    EXPECT_TRUE(Logged("Multisampling set to: 2")) << LogText();
    // The display gives the smallest drawable with at least that many.
    GLint samples = 0;
    glGetIntegerv(GL_SAMPLES, &samples);
    EXPECT_GE(samples, 2);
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

TEST_F(OGLTest, ShownWindowIsActiveAndACloseIsOnlyARequest)
{
    ASSERT_EQ(Open(320, 240), "");
    rnd::OGL& ogl = rnd::OGL::GetInstance();
    PumpMessages();
    // No window manager gives the focus under Xvfb: being shown is enough.
    EXPECT_TRUE(ogl.IsActive());

    SDL_Event close{};
    close.type = SDL_WINDOWEVENT;
    close.window.event = SDL_WINDOWEVENT_CLOSE;
    close.window.windowID = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
    ASSERT_EQ(SDL_PushEvent(&close), 1);
    PumpMessages();
    EXPECT_TRUE(ogl.IsCloseRequested());
    EXPECT_NE(ogl.GetWindow(), nullptr);

    SDL_Event lost = close;
    lost.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    ASSERT_EQ(SDL_PushEvent(&lost), 1);
    PumpMessages();
    EXPECT_FALSE(ogl.IsActive());
}

TEST_F(OGLTest, TerminateAfterACleanRunReportsNothing)
{
    ASSERT_EQ(Open(320, 240), "");
    EXPECT_EQ(rnd::OGL::GetInstance().Terminate(), "");
    EXPECT_EQ(rnd::OGL::GetInstance().GetCamera(), nullptr);
    EXPECT_EQ(rnd::OGL::GetInstance().GetWindow(), nullptr);
    EXPECT_EQ(LogText().find("WARNING"), std::string::npos);
}

int g_dumps = 0;

TEST_F(OGLTest, TerminateNamesTheFirstKindStillAlive)
{
    ASSERT_EQ(Open(320, 240), "");
    rnd::LiveResources::Track(rnd::ResourceKind::Textures, [] { return 1; }, [] { ++g_dumps; });
    rnd::LiveResources::Track(rnd::ResourceKind::VertexBuffers, [] { return 1; }, [] { g_dumps += 100; });
    const String report = rnd::OGL::GetInstance().Terminate();
    rnd::LiveResources::Untrack(rnd::ResourceKind::Textures);
    rnd::LiveResources::Untrack(rnd::ResourceKind::VertexBuffers);
    EXPECT_EQ(report, "rnd::OGL::Terminate : Textures are  allocated");
    EXPECT_EQ(g_dumps, 1);
    EXPECT_NE(LogText().find("\n\nrnd::OGL::Terminate() : WARNING Textures are allocated when OGL ended\n\n\r\n"),
              std::string::npos);
    EXPECT_EQ(LogText().find("VertexBuffers are allocated"), std::string::npos);
}

TEST_F(OGLTest, ASecondInitiateAfterTerminateOpensAFreshWindow)
{
    ASSERT_EQ(Open(320, 240), "");
    EXPECT_EQ(rnd::OGL::GetInstance().Terminate(), "");
    ASSERT_EQ(Open(400, 300), "");
    EXPECT_EQ(rnd::OGL::GetInstance().GetWindow()->ClientWidth(), 400);
    glClearColor(0.0f, 1.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    EXPECT_EQ(PixelAt(1, 1), (std::array<unsigned char, 4>{0, 255, 0, 255}));
}

} // namespace
