/*
 * Keeps a picture moving while files load. Each file-load notice asks for a frame, which is drawn
 * and swapped at once if enough time has passed since the last one. The hands' angle is static, so
 * a new screen continues where the previous one stopped. The injected clock decides when a frame
 * is due, while the separate frame timer turns the hands.
 */
#include "view/screens/LoadingScreen.h"

#include "core/Vector2.h"
#include "gui/Screen.h"
#include "render/OGL.h"
#include "scene/Hierarchy.h"
#include "scene/SceneNode.h"

#include <GL/gl.h>

#include <chrono>

namespace {
const char* const kText = "Loading...";
} // namespace

float& LoadingScreen::SharedHandAngle()
{
    static float angle = 0.0f;
    return angle;
}

float LoadingScreen::HandAngle()
{
    return SharedHandAngle();
}

LoadingScreen::LoadingScreen(FrameTimer timer, Clock clock) : m_timer(std::move(timer)), m_clock(std::move(clock))
{
    if (!m_clock)
        m_clock = [] {
            return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
        };
    float size[2];
    GetScreenSize(size);
    const float w = size[0];
    const float h = size[1];

    m_background = LoadHierarchy("data/backgrounds/gradients/clouds.hi");

    // A shader that does not load leaves its sprite without image.
    m_clockFace.SetShader("data/gui/loading/clock.shader");
    m_hourHand.SetShader("data/gui/loading/hour.shader");
    m_minuteHand.SetShader("data/gui/loading/minute.shader");
    for (Sprite* sprite : {&m_clockFace, &m_hourHand, &m_minuteHand}) {
        sprite->SetPosition2D(w * 0.5f, h * 0.5f);
        sprite->SetSize(256.0f, 256.0f);
    }

    m_text.SetFont("data/gui/smallfont/Font_wide.bmfont");
    // Cut to a whole pixel: a height of 600 gives 300 - 160 = 140.
    m_textY = static_cast<float>(static_cast<int>(h * 0.5f - 160.0f));
    // Centres the text: a width of 800 and a text 101 wide leave 699, and (699 + 1) / 2 puts its
    // left edge at 350.
    m_textX = (static_cast<float>(static_cast<int>(w - static_cast<float>(m_text.TextWidth(kText)))) + 1.0f) * 0.5f;
}

LoadingScreen::~LoadingScreen() = default;

void LoadingScreen::OnFileLoad(const String&)
{
    ShowFrameWhenDue();
}

void LoadingScreen::ShowFrameWhenDue()
{
    // The first frame is shown without waiting, as there are no earlier times to measure from.
    if (m_shownOnce) {
        const double now = m_clock();
        // Both waits must be over: one counts from the last frame's start, the other from its end.
        if (now - m_lastStart < kFrameSpacing || now - m_lastEnd < kLoadShare)
            return;
    }
    ShowFrame();
}

void LoadingScreen::ShowFrame()
{
    // Drawing may itself load a file and come back here through OnFileLoad, and a load may happen
    // while a render list executes. Either would nest one frame inside another, so the call is
    // dropped.
    if (m_drawing || RenderList::Executing() > 0)
        return;
    m_drawing = true;
    // Spaced from the frame's start, so that its drawing and the swap's wait
    // count in the spacing and the frames keep their rate.
    m_lastStart = m_clock();

    float& angle = SharedHandAngle();
    const double dt = m_timer ? m_timer() : 0.0;
    // About one full turn in radians per second. Without a timer dt is 0 and the hands stand
    // still.
    angle -= static_cast<float>(dt * 6.28);

    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    if (m_background) {
        m_background->SetPosition(Vector3(39.0f, 35.0f, 0.0f));
        m_background->Update(0.01f);
        m_renderList.AddPreRender(m_background.get());
    }
    m_clockFace.AddToRenderList(&m_renderList);
    // The background and clock face are executed first, so the hands and text of the second pass
    // land on top.
    m_renderList.Execute(0.01f);

    m_hourHand.SetRotation(angle);
    m_minuteHand.SetRotation(angle * -1.75f);
    m_hourHand.AddToRenderList(&m_renderList);
    m_minuteHand.AddToRenderList(&m_renderList);
    m_text.AddText(Vector2(m_textX, m_textY), kText);
    m_text.AddToRenderList(m_renderList);
    m_renderList.Execute(0.0f);

    rnd::OGL::GetInstance().Swap();
    ++m_framesShown;
    m_shownOnce = true;
    // Where a frame takes long to draw, the load still gets its share.
    m_lastEnd = m_clock();
    m_drawing = false;
}
