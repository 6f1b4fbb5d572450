#include "gui/QalGuiDrawerBase.h"

#include "gui/GfxVisitor.h"
#include "gui/GuiDrawing.h"
#include "gui/Widget.h"
#include "gui/WindowStack.h"
#include "render/Shader.h"

QalGuiDrawerBase::QalGuiDrawerBase(WindowStack* windows) : m_windows(windows) {}

QalGuiDrawerBase::~QalGuiDrawerBase()
{
    m_guiShader = nullptr;
}

bool QalGuiDrawerBase::SetGuiShader(const String& path)
{
    const RefPtr<Shader> shader = Shader::Load(path);
    m_guiShader = shader.Get();
    if (!shader)
        return false;
    m_item.SetShader(shader.Get());
    m_item.SetMesh(&m_carrier);
    m_item.owner = this;
    return true;
}

void QalGuiDrawerBase::Render(Camera*, RenderList* list)
{
    if (list)
        list->AddItem(&m_item);
}

void QalGuiDrawerBase::DrawWindows(int)
{
    if (m_windows)
        m_windows->DrawAll(*this);
}

void QalGuiDrawerBase::ApplyGfx(Widget& root)
{
    GfxVisitor visitor(&m_widgetGfx, &m_buttonGfx, &m_checkboxGfx, &m_textGfx);
    root.Draw(visitor);
}

void QalGuiDrawerBase::DrawWidgetSprite(Widget& widget, GuiFrame& frame, float angle)
{
    float size[2];
    float pos[2];
    GuiPoint(size, widget.width, widget.height);
    GuiToScreen(pos, widget.GetAbsoluteX(), widget.GetAbsoluteY() + widget.height);
    frame.SetPosition(pos[0] + size[0] * 0.5f, pos[1] + size[1] * 0.5f);
    frame.SetRect(size[0], size[1]);
    frame.Rotate(angle);
    frame.AddToRenderList(m_list);
    m_list.Execute(0.0f);
}

void QalGuiDrawerBase::DrawSprite(Widget& widget, const GuiSprite& sprite)
{
    m_spriteFrame.Reset();
    if (SetupSpriteQuad(sprite, m_spriteFrame))
        DrawWidgetSprite(widget, m_spriteFrame, 0.0f);
}

bool QalGuiDrawerBase::TextFits(const TextInput&, const String&) const
{
    return true;
}
