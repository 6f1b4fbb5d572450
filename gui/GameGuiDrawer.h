#pragma once
#include "core/XMLSerializable.h"
#include "gui/GuiDrawing.h"
#include "gui/ListClip.h"
#include "gui/QalGuiDrawerBase.h"
#include "scene/TextObject.h"

#include <memory>
#include <vector>

// The drawer of the playing view's GUI (HUD column, power-up panel, in-game
// dialogs), skinned by "data/gui/ingame/ingameGfx.xml": panels and texts get
// the sprites of their entries, texts one of three fonts, buttons only
// their caption, check boxes nothing, and lists clip their children with
// four OpenGL clip planes. Text inputs share one blinking caret.
class GameGuiDrawer : public QalGuiDrawerBase, public XMLSerializable {
public:
    static constexpr int kFonts = 3;
    static constexpr float kCaretPeriod = 0.5f;
    static const char* const kGfxFile;
    static const char* const kFontFiles[kFonts];

    // The drawer with its shader and fonts, or null after one log line.
    static std::unique_ptr<GameGuiDrawer> Create(WindowStack* windows);
    // Reads the gfx file (a missing one leaves the lists empty).
    explicit GameGuiDrawer(WindowStack* windows);
    ~GameGuiDrawer() override;

    // Once per frame from the GUI shader: the caret blinks, the windows draw.
    // The fonts keep the layouts of the frame's strings for the next frame.
    void OwnerDraw(int number) override;
    // Clip planes 0 to 3 round the widget, in window coordinates. Lists
    // inside lists clip to both rectangles (see ListClip).
    void SetClipPlanes(Widget& widget);

    void DrawContainer(WidgetContainer& container) override;
    void DrawCheckBox(CheckBox& box) override;
    // The text wrapped inside the input's box (lines beyond it are not
    // drawn), the caret on the line of the cursor.
    void DrawTextInput(TextInput& input) override;
    // Whether the text wrapped in the input's box needs no more lines than
    // the box holds.
    bool TextFits(const TextInput& input, const String& text) const override;
    void DrawList(ListWidget& list) override;
    // A text that asks to wrap is kept inside its box like a text input.
    // Texts and captions keep their placed lines from frame to frame and
    // place them again only when the string, the font, the scale, the box
    // or the alignment has changed.
    void DrawText(TextWidget& text) override;
    void DrawButton(Button& button) override;
    void DrawWidget(Widget& widget) override;

    TextObject& Font(int index) { return m_fonts[index >= 0 && index < kFonts ? index : 0]; }
    bool CaretVisible() const { return m_caretVisible; }
    float CaretTimer() const { return m_caretTimer; }
    // Advances the caret by one frame time.
    void UpdateCaret(float dt);
    // How many times a text or caption has been placed in its box so far.
    std::size_t TextsPlaced() const { return m_textsPlaced; }

private:
    // Fonts outside 0 to 2 in the file name no text object; they draw with
    // font 0.
    void CheckFonts();
    void SubmitAndExecute(TextObject& text);
    // Queues the widget's string in its box through the lines kept for it,
    // placed again when what they were placed from has changed.
    void QueueKeptText(const Widget& widget, TextObject& font, const String& s, int alignment, const float scale[2],
                       bool wrap);

    // What a widget's text lines are placed from, besides its string.
    struct TextPlace {
        const BitmapFont* font = nullptr;
        float scale[2] = {};
        float pos[2] = {};
        float size[2] = {};
        int alignment = 0;
        bool wrap = false;
        bool operator==(const TextPlace& o) const;
    };
    struct KeptText {
        bool placed = false;
        String text;
        TextPlace place;
        std::vector<PlacedLine> lines;
    };

    TextObject m_fonts[kFonts];
    bool m_caretVisible = true;
    float m_caretTimer = kCaretPeriod;
    ListClip m_clip;
    WidgetCache<KeptText> m_keptTexts;
    std::size_t m_textsPlaced = 0;
};
