#pragma once
#include "core/XMLSerializable.h"
#include "gui/GuiFrame.h"
#include "gui/QalGuiDrawerBase.h"
#include "render/Sprite.h"
#include "scene/TextObject.h"

#include <memory>
#include <vector>

class LevelWidget;
class SoundBuffers;

// The drawer of the main menu, its screens and dialogs, skinned by
// "data/mainMenuGfx.xml": buttons with images for rest, hover and press and
// a sound on arrival and on click, or a caption that pulses under the
// pointer; check boxes with a check image (or "Yes"/"No"); lists clipped by
// the scissor test with their focused row on a highlight; the logo over the
// screens and the cursor over everything. It also holds the pieces the level
// tiles are drawn with.
class MenuDrawer : public QalGuiDrawerBase, public XMLSerializable {
public:
    static constexpr int kFonts = 3;
    static constexpr float kCaretPeriod = 0.5f;
    static const char* const kGfxFile;
    static const char* const kFontFiles[kFonts];

    // The drawer with its shader, fonts, cursor, colour sprite and logo, or
    // null after one log line naming the first that failed.
    static std::unique_ptr<MenuDrawer> Create(WindowStack* windows);
    // Loads the level pieces (a missing one draws nothing and is not
    // reported) and reads the gfx file (a missing one leaves the lists
    // empty: captions and "Yes"/"No" everywhere).
    explicit MenuDrawer(WindowStack* windows);
    ~MenuDrawer() override;

    // Once per frame from the GUI shader: caret, logo, windows, cursor. The
    // fonts keep the layouts of the frame's strings for the next frame.
    void OwnerDraw(int number) override;

    void DrawContainer(WidgetContainer& container) override;
    void DrawCheckBox(CheckBox& box) override;
    void DrawTextInput(TextInput& input) override;
    void DrawList(ListWidget& list) override;
    void DrawText(TextWidget& text) override;
    void DrawButton(Button& button) override;
    void DrawWidget(Widget& widget) override;

    // The level picture sprite showing cell index % 10, index / 10 of the
    // 10 x 10 atlas.
    ::Sprite& GetLevelImage(int index);
    // Paints the cell of that level anew with a picture of LevelPicture's
    // size (RGBA, row 0 at the top); nothing when the atlas is not loaded
    // or its cells are of another size.
    void PaintLevelImage(int index, const std::vector<unsigned char>& picture);
    void DrawLevelWidget(LevelWidget& widget);

    // Advances the caret by one frame time.
    void UpdateCaret(float dt);

    TextObject& Font(int index) { return m_fonts[index >= 0 && index < kFonts ? index : 0]; }
    ::Sprite& Cursor() { return m_cursor; }
    const ::Sprite& Logo() const { return m_logo; }
    bool CaretVisible() const { return m_caretVisible; }
    float CaptionClock() const { return m_captionClock; }
    const Widget* LastButton() const { return m_lastButton; }

    // Set by the menu every frame.
    bool showLogo = true;
    bool showCursor = true;

protected:
    // Every gfx sound goes through here.
    virtual void PlaySound(SoundBuffers& sound);

private:
    void SubmitAndExecute(TextObject& text);
    // Fonts outside 0 to 2 are read as font 0.
    void CheckFonts();

    ::Sprite m_cursor;
    Widget* m_lastButton = nullptr;
    bool m_buttonActivity = false;
    TextObject m_fonts[kFonts];
    ::Sprite m_colourSprite;
    ::Sprite m_logo;
    float m_captionClock = 0.0f;
    bool m_captionDrawn = false;
    ::Sprite m_levelImage;
    GuiFrame m_highlight;
    GuiFrame m_levelFrame;
    ::Sprite m_lock;
    bool m_caretVisible = true;
    float m_caretTimer = kCaretPeriod;
};
