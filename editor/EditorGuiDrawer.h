#pragma once
#include "gui/ListClip.h"
#include "gui/QalGuiDrawerBase.h"
#include "render/Sprite.h"
#include "scene/TextObject.h"

#include <memory>

// The drawer of the level editor and its sub-views. It reads no gfx file:
// every widget is drawn from two flat colour sprites, a blue one and a dark
// one, and one white font; a 32 x 32 pointer is drawn over everything, and
// lists cut their entries at their edges. Each widget's sprite or text is
// executed at once, so the picture follows the widget tree's order.
class EditorGuiDrawer : public QalGuiDrawerBase {
public:
    static const char* const kGuiShader;
    static const char* const kFontFile;
    static const char* const kCursorShader;
    static const char* const kBlueShader;
    static const char* const kDarkShader;
    static constexpr float kCursorSize = 32.0f;
    // Containers with this tag get the dark background (the side panels).
    static constexpr int kPanelTag = 1;
    // The width of the side panels on a screen that wide: a fifth of it,
    // but never narrower than at 800 x 600, where every caption and list
    // entry of the panels shows whole.
    static int PanelWidth(float screenWidth);
    // The share of the screen's width left of the panels.
    static float ViewShare(float screenWidth);

    // The drawer with its shader, font and sprites, or null after one log
    // line naming the first file that failed.
    static std::unique_ptr<EditorGuiDrawer> Create(WindowStack* windows);
    explicit EditorGuiDrawer(WindowStack* windows);
    // The sprites and the font go before the base.
    ~EditorGuiDrawer() override;

    // From the GUI shader: every window, then the pointer above them. The
    // base's frame time is not used. The font keeps the layouts of the
    // frame's labels for the next frame.
    void OwnerDraw(int number) override;
    // Clip planes 0 to 3 round the widget, in window coordinates.
    void SetClipPlanes(Widget& widget);

    void DrawContainer(WidgetContainer& container) override;
    void DrawCheckBox(CheckBox& box) override;
    void DrawTextInput(TextInput& input) override;
    void DrawList(ListWidget& list) override;
    void DrawText(TextWidget& text) override;
    void DrawButton(Button& button) override;
    void DrawWidget(Widget& widget) override;

    // The owning view moves the pointer to the mouse.
    ::Sprite& Cursor() { return m_cursor; }
    TextObject& Text() { return m_text; }

private:
    // Stretches the sprite over the widget and draws it at once.
    void Cover(const Widget& widget, ::Sprite& sprite);
    // The text in white at the widget's box moved by (dx, dy) window
    // pixels, drawn at once.
    void DrawLabel(const Widget& widget, const String& text, int alignment, float dx, float dy);

    ::Sprite m_cursor;
    TextObject m_text;
    ::Sprite m_blue;
    ::Sprite m_dark;
    ListClip m_clip;
};
