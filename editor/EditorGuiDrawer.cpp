#include "editor/EditorGuiDrawer.h"

#include "core/Log.h"
#include "gui/Button.h"
#include "gui/CheckBox.h"
#include "gui/GuiDrawing.h"
#include "gui/ListWidget.h"
#include "gui/TextInput.h"
#include "gui/TextWidget.h"
#include "gui/WidgetContainer.h"

#include <algorithm>

const char* const EditorGuiDrawer::kGuiShader = "data/gui/gui.shader";
// The editor's font description has always lived in a folder of its own;
// its failure line names it under data/, as the logs have always read.
const char* const EditorGuiDrawer::kFontFile = "ZereriData/gui/editorfont/font.bmfont";
const char* const EditorGuiDrawer::kCursorShader = "data/gui/basecursor/cursor.shader";
const char* const EditorGuiDrawer::kBlueShader = "data/gui/color_sprites/blue.shader";
const char* const EditorGuiDrawer::kDarkShader = "data/gui/color_sprites/dark.shader";

namespace {

const ColorRGBA kWhite{255, 255, 255, 255};
constexpr float kPanelShare = 0.20125f;
constexpr int kNarrowestPanel = 161;

} // namespace

int EditorGuiDrawer::PanelWidth(float screenWidth)
{
    return std::max(int(screenWidth * kPanelShare), kNarrowestPanel);
}

float EditorGuiDrawer::ViewShare(float screenWidth)
{
    return screenWidth > 0.0f ? 1.0f - float(PanelWidth(screenWidth)) / screenWidth : 0.0f;
}

std::unique_ptr<EditorGuiDrawer> EditorGuiDrawer::Create(WindowStack* windows)
{
    std::unique_ptr<EditorGuiDrawer> drawer(new EditorGuiDrawer(windows));
    // The lines name the menu's and the in-game drawer and drop "data/" for
    // the sprites: the texts are kept as they have always been written,
    // since the logs are matched by them.
    const char* failure = nullptr;
    if (!drawer->SetGuiShader(kGuiShader))
        failure = "MenuDrawer::Create : Could not load 'data/gui/gui.shader'";
    else if (!drawer->m_text.SetFont(kFontFile))
        failure = "MenuDrawer::Create : Could not load 'data/gui/editorfont/font.bmfont'";
    else if (!drawer->m_cursor.SetShader(kCursorShader))
        failure = "MenuDrawer::Create : Could not load 'gui/basecursor/cursor.shader'";
    else if (!drawer->m_blue.SetShader(kBlueShader))
        failure = "MenuDrawer::Create : Could not load 'gui/color_sprites/blue.shader'";
    else if (!drawer->m_dark.SetShader(kDarkShader))
        failure = "GameGuiDrawer::Create : Could not load 'gui/color_sprites/dark.shader'";
    if (failure) {
        Log::Printf("%s", failure);
        return nullptr;
    }
    drawer->m_cursor.SetSize(kCursorSize, kCursorSize);
    return drawer;
}

EditorGuiDrawer::EditorGuiDrawer(WindowStack* windows) : QalGuiDrawerBase(windows) {}

EditorGuiDrawer::~EditorGuiDrawer() = default;

void EditorGuiDrawer::OwnerDraw(int number)
{
    // Every label is drawn at once, so one draw is no frame: a label shown
    // every frame stays laid out.
    m_text.BeginFrame();
    DrawWindows(number);
    m_cursor.AddToRenderList(&m_list);
    m_list.Execute(0.0f);
    m_text.EndFrame();
}

void EditorGuiDrawer::SetClipPlanes(Widget& widget)
{
    ListClip::SetPlanes(widget);
}

void EditorGuiDrawer::Cover(const Widget& w, ::Sprite& sprite)
{
    const float h = float(GetScreenHeight());
    sprite.SetPosition2D(float(w.GetAbsoluteX()) + float(w.width) * 0.5f,
                         h - float(w.GetAbsoluteY()) - float(w.height) * 0.5f);
    sprite.SetSize(float(w.width), float(w.height));
    sprite.AddToRenderList(&m_list);
    m_list.Execute(0.0f);
}

void EditorGuiDrawer::DrawLabel(const Widget& w, const String& text, int alignment, float dx, float dy)
{
    WidgetBox box = BoxOf(w);
    box.pos[0] += dx;
    box.pos[1] += dy;
    const float one[2] = {1.0f, 1.0f};
    DrawAlignedText(m_text, box.pos, box.size, alignment, text, kWhite, one);
    m_text.AddToRenderList(m_list);
    m_list.Execute(0.0f);
}

void EditorGuiDrawer::DrawContainer(WidgetContainer& container)
{
    // Covering executes the list at once; an empty one is not run again.
    if (container.tag == kPanelTag)
        Cover(container, m_dark);
    container.DrawChildren(*this, false);
}

void EditorGuiDrawer::DrawCheckBox(CheckBox&) {}

void EditorGuiDrawer::DrawTextInput(TextInput& input)
{
    if (m_text.TextWidth(input.text) <= input.width) {
        DrawLabel(input, input.text, input.alignment, 0.0f, 0.0f);
        return;
    }
    // A longer text would run over the label and the button beside the
    // field: it is cut at the field's edges and shows its end, where the
    // typing goes on.
    const int flush = (input.alignment & ~(kAlignLeft | kAlignCentre | kAlignRight)) | kAlignRight;
    m_clip.Begin(input);
    DrawLabel(input, input.text, flush, 0.0f, 0.0f);
    m_clip.End();
}

void EditorGuiDrawer::DrawList(ListWidget& list)
{
    m_clip.Begin(list);
    // The children are placed first, so the bar sits behind the focus entry
    // where this frame draws it, even right after a scroll.
    list.PlaceChildren();
    if (Widget* focus = list.GetFocus())
        Cover(*focus, m_blue);
    list.DrawChildren(*this, true);
    m_clip.End();
}

void EditorGuiDrawer::DrawText(TextWidget& text)
{
    Cover(text, text.IsFocused() ? m_blue : m_dark);
    DrawLabel(text, text.text, text.alignment, 0.0f, 0.0f);
}

void EditorGuiDrawer::DrawButton(Button& button)
{
    // Under the mouse the button darkens and its caption sinks by a pixel;
    // an inactive one (the current group's) is dark with its caption as is.
    if (!button.IsActive()) {
        Cover(button, m_dark);
        DrawLabel(button, button.caption, button.alignment, 0.0f, 0.0f);
    } else if (button.IsHover()) {
        Cover(button, m_dark);
        DrawLabel(button, button.caption, button.alignment, 1.0f, -1.0f);
    } else {
        Cover(button, m_blue);
        DrawLabel(button, button.caption, button.alignment, 0.0f, 0.0f);
    }
}

void EditorGuiDrawer::DrawWidget(Widget&) {}
