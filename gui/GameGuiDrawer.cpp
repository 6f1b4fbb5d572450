/*
 * Draws the in-game widgets through one callback per widget kind while the widget tree is walked.
 * Create hands out a drawer only when the shader and all fonts have loaded, whereas the gfx file
 * is read in the constructor and may be missing. OwnerDraw brackets a pass: it opens the fonts'
 * frames, advances the caret, draws the windows, then drops unused kept texts and closes the
 * frames. Texts and captions go through QueueKeptText, which reuses lines already placed, and then
 * SubmitAndExecute; text inputs are wrapped anew on each draw.
 */
#include "gui/GameGuiDrawer.h"

#include "core/Log.h"
#include "core/XMLObjectList.h"
#include "gui/Button.h"
#include "gui/CheckBox.h"
#include "gui/GuiDrawing.h"
#include "gui/ListWidget.h"
#include "gui/TextInput.h"
#include "gui/TextWidget.h"
#include "gui/WidgetContainer.h"

#include <algorithm>
#include <cmath>

const char* const GameGuiDrawer::kGfxFile = "data/gui/ingame/ingameGfx.xml";
// The position in this array is the font number a TextGfx entry carries. Text inputs and captions
// use entry 0, so a new order changes them too.
const char* const GameGuiDrawer::kFontFiles[kFonts] = {"data/gui/guifont/font.bmfont",
                                                       "data/gui/smallfont/white.bmfont",
                                                       "data/gui/smallfont/font_wide.bmfont"};

namespace {

const char* const kGuiShader = "data/gui/gui.shader";
const ColorRGBA kWhite{255, 255, 255, 255};

} // namespace

std::unique_ptr<GameGuiDrawer> GameGuiDrawer::Create(WindowStack* windows)
{
    std::unique_ptr<GameGuiDrawer> drawer(new GameGuiDrawer(windows));
    // These lines say "MenuDrawer" although this is the in-game drawer: the
    // texts are kept as they have always been written, since the logs are
    // matched by them.
    if (!drawer->SetGuiShader(kGuiShader)) {
        Log::Printf("MenuDrawer::Create : Could not load '%s'", kGuiShader);
        return nullptr;
    }
    for (int i = 0; i < kFonts; ++i)
        if (!drawer->m_fonts[i].SetFont(kFontFiles[i])) {
            Log::Printf("MenuDrawer::Create : Could not load '%s'", kFontFiles[i]);
            return nullptr;
        }
    return drawer;
}

GameGuiDrawer::GameGuiDrawer(WindowStack* windows) : QalGuiDrawerBase(windows), XMLSerializable("GameGuiDrawer")
{
    // The four lists are registered under their names ahead of LoadFromFile, so that the load has
    // somewhere to put the entries.
    AddProperty("widgetGfx", std::make_unique<XMLObjectList<WidgetGfx>>(&m_widgetGfx, "widgetGfx"));
    AddProperty("buttonGfx", std::make_unique<XMLObjectList<ButtonGfx>>(&m_buttonGfx, "buttonGfx"));
    AddProperty("checkboxGfx", std::make_unique<XMLObjectList<CheckboxGfx>>(&m_checkboxGfx, "checkboxGfx"));
    AddProperty("textGfx", std::make_unique<XMLObjectList<TextGfx>>(&m_textGfx, "textGfx"));
    if (!LoadFromFile(kGfxFile))
        Log::Printf("GameGuiDrawer::GameGuiDrawer : Could not load '%s'; the game's panels are drawn without it",
                    kGfxFile);
    CheckFonts();
}

GameGuiDrawer::~GameGuiDrawer() = default;

void GameGuiDrawer::CheckFonts()
{
    for (TextGfx& entry : m_textGfx)
        if (entry.font < 0 || entry.font >= kFonts) {
            Log::Printf("GameGuiDrawer : font %d of '%s' is not 0, 1 or 2; font 0 is used", entry.font,
                        entry.widgetName.c_str());
            entry.font = 0;
        }
}

void GameGuiDrawer::UpdateCaret(float dt)
{
    // With frames of 0.2 s the timer runs 0.5, 0.3, 0.1, -0.1 and the caret toggles on the third
    // frame. A single frame of 2 s toggles it once, not four times.
    m_caretTimer -= dt;
    if (m_caretTimer < 0.0f) {
        m_caretVisible = !m_caretVisible;
        // Set, not added: the phase restarts with each toggle.
        m_caretTimer = kCaretPeriod;
    }
}

void GameGuiDrawer::OwnerDraw(int number)
{
    // Every widget draws its text at once, so one draw is no frame: a string
    // shown every frame stays laid out.
    for (TextObject& font : m_fonts)
        font.BeginFrame();
    UpdateCaret(frameTime);
    DrawWindows(number);
    m_list.Execute(0.0f);
    // Has to follow DrawWindows: the draws made there are what ask the cache for their entries
    // through QueueKeptText.
    m_keptTexts.DropUnused();
    for (TextObject& font : m_fonts)
        font.EndFrame();
}

void GameGuiDrawer::SubmitAndExecute(TextObject& text)
{
    // Executing at once keeps the drawing order of the widget walk, and it puts the text of a
    // list's child on screen while the list's clip planes are still set.
    text.AddToRenderList(m_list);
    m_list.Execute(0.0f);
}

void GameGuiDrawer::DrawContainer(WidgetContainer& container)
{
    // The container's own sprite goes first so that the children appear on top of it.
    DrawWidget(container);
    container.DrawChildren(*this, false);
}

void GameGuiDrawer::DrawCheckBox(CheckBox&) {}

void GameGuiDrawer::DrawTextInput(TextInput& input)
{
    const WidgetBox box = BoxOf(input);
    const float one[2] = {1.0f, 1.0f};
    TextObject& font = m_fonts[0];
    // Kept inside the box, wrapped like the line it becomes in play.
    const std::vector<TextLine> lines = DrawWrappedText(font, box.pos, box.size, input.alignment, input.text, kWhite, one);
    if (input.IsFocused() && m_caretVisible) {
        // The owner may have set the text directly: never cut past its end.
        const size_t cursor = size_t(input.GetCursor());
        // An empty text has no line, so the caret falls back to where a text of zero width would
        // be aligned.
        TextLine line{0, 0, AlignedTextPosition(box.pos, box.size, input.alignment, 0.0f,
                                                float(font.GetFontHeight()), one)};
        // The last line starting at or before the cursor wins, so the subtraction below cannot go
        // under zero. With "hello world" broken into lines starting at 0 and 6, cursor 8 picks the
        // second line and the prefix "wo".
        for (const TextLine& each : lines)
            if (each.start <= cursor)
                line = each;
        // The cursor may stand in spaces that wrapping removed, or in text beyond the last line
        // the box holds; the caret then stays at the end of the chosen line.
        const size_t shown = std::min(cursor - line.start, line.length);
        const String prefix = input.text.substr(line.start, shown);
        font.AddTextFull(Vector2(line.at.x + float(font.TextWidth(prefix)) - 1.0f, line.at.y), kWhite,
                         Vector2(1.0f, 1.0f), "|");
    }
    // Text and caret are drawn together.
    SubmitAndExecute(font);
}

bool GameGuiDrawer::TextFits(const TextInput& input, const String& text) const
{
    const TextObject& font = m_fonts[0];
    // Font, width and scale must match those of DrawTextInput, or a text accepted here could lose
    // lines when drawn. An empty text needs 0 lines and fits, since LinesInBox returns at least 1.
    return WrapText(font, text, float(input.width), 1.0f).size() <= size_t(LinesInBox(font, float(input.height), 1.0f));
}

void GameGuiDrawer::SetClipPlanes(Widget& w)
{
    ListClip::SetPlanes(w);
}

void GameGuiDrawer::DrawList(ListWidget& list)
{
    // The children have to be drawn between Begin and End, as clip planes act only on what is
    // rendered while they are enabled. The list draws no sprite of its own.
    m_clip.Begin(list);
    list.DrawChildren(*this, false);
    m_clip.End();
}

bool GameGuiDrawer::TextPlace::operator==(const TextPlace& o) const
{
    // The floats are compared exactly on purpose of reuse: an unmoved widget gives the same values
    // each frame, and the smallest change must cause a new placing.
    return font == o.font && scale[0] == o.scale[0] && scale[1] == o.scale[1] && pos[0] == o.pos[0] &&
           pos[1] == o.pos[1] && size[0] == o.size[0] && size[1] == o.size[1] && alignment == o.alignment &&
           wrap == o.wrap;
}

void GameGuiDrawer::QueueKeptText(const Widget& widget, TextObject& font, const String& s, int alignment,
                                  const float scale[2], bool wrap)
{
    const WidgetBox box = BoxOf(widget);
    // Everything PlaceText depends on besides the string belongs in this key; an input left out
    // would leave stale lines on screen when it changes. The colour is absent because it does not
    // affect placing.
    const TextPlace place{font.GetFont(), {scale[0], scale[1]}, {box.pos[0], box.pos[1]}, {box.size[0], box.size[1]},
                          alignment, wrap};
    KeptText& kept = m_keptTexts.Get(&widget);
    if (!kept.placed || !(kept.place == place) || kept.text != s) {
        kept.lines = PlaceText(font, box.pos, box.size, alignment, s, scale, wrap);
        kept.text = s;
        kept.place = place;
        kept.placed = true;
        ++m_textsPlaced;
    }
    // Queued on every call, whether or not the lines were reused; only the measuring and wrapping
    // are saved.
    for (const PlacedLine& line : kept.lines)
        font.AddTextFull(line.at, kWhite, Vector2(scale[0], scale[1]), line.text);
}

void GameGuiDrawer::DrawText(TextWidget& text)
{
    int font = 0;
    float scale[2] = {1.0f, 1.0f};
    // Without an entry the text is still drawn, in font 0 at scale 1 and with no sprite behind it.
    if (const TextGfx* entry = EntryOf(text, m_textGfx)) {
        DrawSprite(text, entry->baseSprite);
        // CheckFonts saw only the entries present after loading, so the range is tested again; an
        // index outside it would read past m_fonts.
        font = entry->font >= 0 && entry->font < kFonts ? entry->font : 0;
        scale[0] = entry->scaleX;
        scale[1] = entry->scaleY;
    }
    QueueKeptText(text, m_fonts[font], text.text, text.alignment, scale, text.wrap);
    SubmitAndExecute(m_fonts[font]);
}

void GameGuiDrawer::DrawButton(Button& button)
{
    const float one[2] = {1.0f, 1.0f};
    QueueKeptText(button, m_fonts[0], button.caption, button.alignment, one, false);
    SubmitAndExecute(m_fonts[0]);
}

void GameGuiDrawer::DrawWidget(Widget& widget)
{
    if (const WidgetGfx* entry = EntryOf(widget, m_widgetGfx))
        DrawSprite(widget, entry->baseSprite);
}
