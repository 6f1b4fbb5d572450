/*
 * Draws a bonus tile in up to three steps: the model in a viewport of its own, then the highlight
 * frame, then the button over them. The model step borrows the shared camera and the viewport, and
 * gives back the camera position and a full-screen viewport before the frame is drawn. A click
 * hands the tile itself to the select callback; the tile does not set its own selected flag but
 * leaves that to the receiver.
 */
#include "view/menu/BonusHelpWidget.h"

#include "core/MemoryFile.h"
#include "core/PackageList.h"
#include "gui/GuiDrawer.h"
#include "gui/GuiFrame.h"
#include "gui/Screen.h"
#include "render/Camera.h"
#include "render/OGL.h"
#include "render/RenderList.h"
#include "scene/SceneNode.h"

#include <GL/gl.h>

#include <cmath>
#include <filesystem>
#include <memory>

const char* const BonusHelpWidget::kName = "help.bonushelp.list.widget";

namespace {

bool DataHolds(const String& file)
{
    // An empty name is turned away before any lookup. After that the packages are asked first and
    // the file system second, so a loose file counts too.
    if (file.empty())
        return false;
    const std::unique_ptr<MemoryFile> packed = PackageList::Instance().Find(file.c_str());
    return packed != nullptr || std::filesystem::exists(file.c_str());
}

// Clears the depth buffer within the rectangle alone, leaving the scissor
// (the scroll list clips its tiles with it) and the depth mask as they were.
void ClearDepthIn(const int rect[4])
{
    GLint box[4];
    glGetIntegerv(GL_SCISSOR_BOX, box);
    const GLboolean clipped = glIsEnabled(GL_SCISSOR_TEST);
    GLboolean depthWrites = GL_TRUE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &depthWrites);
    glScissor(rect[0], rect[1], rect[2], rect[3]);
    // glClear ignores the viewport but obeys the scissor box and the depth mask: without the test
    // it would clear the whole window's depth, and with depth writes off it would clear nothing.
    glEnable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glDepthMask(depthWrites);
    glScissor(box[0], box[1], box[2], box[3]);
    if (!clipped)
        glDisable(GL_SCISSOR_TEST);
}

} // namespace

BonusHelpWidget::BonusHelpWidget(const BonusHelpEntry& entry, GuiFrame* highlight)
    : Button(kName, ""), m_entry(entry), m_highlight(highlight)
{
    // A click only picks the entry shown.
    countsBothClicks = true;
    if (DataHolds(m_entry.hifile.GetFile()))
        m_tree = m_entry.hifile.GetInstance();
}

BonusHelpWidget::~BonusHelpWidget() = default;

void BonusHelpWidget::OnEvent(const GuiEvent& event)
{
    RecordEvent(event);
    if (event.code == GuiEvent::Click && event.target == this)
        m_select(this);
}

void BonusHelpWidget::PreviewViewport(int out[4]) const
{
    float pos[2];
    // The point converted is the tile's y plus its height, because OpenGL places a viewport by its
    // lower left corner. A tile of 104 by 100 then gets a viewport of 100 by 96.
    GuiToScreen(pos, GetAbsoluteX(), GetAbsoluteY() + height);
    out[0] = int(pos[0] + 2.0f);
    out[1] = int(pos[1] + 2.0f);
    out[2] = int(float(width) - 4.0f);
    out[3] = int(float(height) - 4.0f);
}

void BonusHelpWidget::Draw(GuiDrawer& drawer)
{
    RenderList list;
    Camera* camera = rnd::OGL::GetInstance().GetCamera();
    if (m_tree && camera) {
        const Vector3 saved = camera->GetPosition();
        int viewport[4];
        PreviewViewport(viewport);
        glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
        // The idle menu leaves the frame's depth uncleared: the rocking model
        // would fail the depth test against where it stood in earlier frames.
        ClearDepthIn(viewport);
        camera->SetPosition(Vector3(0.0f, 0.0f, 7.75f));
        // Setting the matrix anew on each draw keeps the turns from adding up. The angle swings
        // between -0.25 and 0.25 and repeats about every 3.14 units of TotalTime.
        m_tree->SetMatrix(Matrix4());
        if (selected)
            m_tree->RotateX(0.25f * std::cos(2.0f * RenderList::TotalTime));
        m_tree->Update(0.0f);
        list.AddPreRender(m_tree);
        list.Execute(0.0f);
        float screen[2];
        GetScreenSize(screen);
        glViewport(0, 0, int(screen[0]), int(screen[1]));
        camera->SetPosition(saved);
    }
    if (m_highlight && (selected || IsHover())) {
        float pos[2];
        GuiToScreen(pos, GetAbsoluteX(), GetAbsoluteY() + height);
        const float w = float(width), h = float(height);
        // The position is the middle of the frame, hence the halves. For a tile 100 wide the frame
        // is 108 wide with its middle at 49, so it reaches from 5 left of the tile to 3 beyond its
        // right edge.
        m_highlight->SetPosition(pos[0] - 5.0f + (w + 8.0f) * 0.5f, pos[1] + (h + 1.0f) * 0.5f);
        m_highlight->SetRect(w + 8.0f, h + 1.0f);
        m_highlight->AddToRenderList(list);
        list.Execute(0.0f);
    }
    drawer.DrawButton(*this);
}
