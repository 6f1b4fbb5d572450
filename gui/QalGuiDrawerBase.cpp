/*
 * Brings the GUI into a scene render through one queued item. SetGuiShader must have succeeded
 * first, as it gives the item its shader, its mesh and this drawer as owner. When the item is
 * drawn, control comes back through OwnerDraw to DrawWindows, and the widgets call the sprite
 * methods here. These put a quad over the widget and execute the private list before they return,
 * so a later widget covers an earlier one.
 */
#include "gui/QalGuiDrawerBase.h"

#include "gui/GfxVisitor.h"
#include "gui/GuiDrawing.h"
#include "gui/Widget.h"
#include "gui/WindowStack.h"
#include "render/Shader.h"

namespace {

// The frame is positioned by its centre, so half the size is added: a box at (10, 20) of size
// (100, 40) puts it at (60, 40).
void StretchOver(GuiFrame& frame, const float pos[2], const float size[2])
{
    frame.SetPosition(pos[0] + size[0] * 0.5f, pos[1] + size[1] * 0.5f);
    frame.SetRect(size[0], size[1]);
}

} // namespace

QalGuiDrawerBase::QalGuiDrawerBase(WindowStack* windows) : m_windows(windows) {}

QalGuiDrawerBase::~QalGuiDrawerBase()
{
    m_guiShader = nullptr;
}

bool QalGuiDrawerBase::SetGuiShader(const String& path)
{
    const RefPtr<Shader> shader = Shader::Load(path);
    // The local reference keeps the shader alive until the item has been given it. After a failed
    // load this pointer is null although the item still has its earlier shader.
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
    // An item submitted while the private list draws waits in it for its
    // next run: no frame may go before then.
    if (!m_list.IsExecuting())
        m_keptSprites.DropUnused();
}

void QalGuiDrawerBase::ApplyGfx(Widget& root)
{
    // The visitor goes where a drawer is expected, so the widgets' own Draw calls carry it through
    // the tree.
    GfxVisitor visitor(&m_widgetGfx, &m_buttonGfx, &m_checkboxGfx, &m_textGfx);
    root.Draw(visitor);
}

void QalGuiDrawerBase::DrawWidgetSprite(Widget& widget, GuiFrame& frame, float angle)
{
    const WidgetBox box = BoxOf(widget);
    StretchOver(frame, box.pos, box.size);
    frame.Rotate(angle);
    frame.AddToRenderList(m_list);
    m_list.Execute(0.0f);
}

// Exact comparison is enough: a mismatch costs no more than building the frame again.
bool QalGuiDrawerBase::SpritePlace::operator==(const SpritePlace& o) const
{
    return shader == o.shader && textureSize[0] == o.textureSize[0] && textureSize[1] == o.textureSize[1] &&
           borders[0] == o.borders[0] && borders[1] == o.borders[1] && borders[2] == o.borders[2] &&
           borders[3] == o.borders[3] && pos[0] == o.pos[0] && pos[1] == o.pos[1] && size[0] == o.size[0] &&
           size[1] == o.size[1];
}

QalGuiDrawerBase::SpritePlace QalGuiDrawerBase::PlaceOf(const Widget& widget, const GuiSprite& sprite)
{
    const WidgetBox box = BoxOf(widget);
    return SpritePlace{sprite.GetShader(),
                       {sprite.width, sprite.height},
                       {sprite.top, sprite.bottom, sprite.left, sprite.right},
                       {box.pos[0], box.pos[1]},
                       {box.size[0], box.size[1]}};
}

void QalGuiDrawerBase::DrawSprite(Widget& widget, const GuiSprite& sprite)
{
    if (!sprite.GetShader())
        return;
    const SpritePlace place = PlaceOf(widget, sprite);
    // Looked up by widget and sprite together, so two widgets sharing one skin sprite do not share
    // a frame placed for one of them.
    KeptSprite& kept = m_keptSprites.Get(&widget, &sprite);
    // A widget that moves by one pixel gets its frame reset and built again once; while it then
    // stands still, the same frame is submitted on every draw.
    if (!kept.frame || !(kept.place == place)) {
        if (!kept.frame)
            kept.frame = std::make_unique<GuiFrame>();
        else
            kept.frame->Reset();
        SetupSpriteQuad(sprite, *kept.frame);
        StretchOver(*kept.frame, place.pos, place.size);
        kept.place = place;
        ++m_spriteFramesBuilt;
    }
    // A shader may set the item's colour while it draws; each draw starts
    // from a new item's white, as a frame built afresh does.
    kept.frame->ResetColor();
    kept.frame->AddToRenderList(m_list);
    m_list.Execute(0.0f);
}

bool QalGuiDrawerBase::TextFits(const TextInput&, const String&) const
{
    return true;
}
