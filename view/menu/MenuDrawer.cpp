/*
 * Draws the menu's windows at once, widget by widget, so that what is drawn later lies on top.
 * Create refuses a drawer whose basic shaders or fonts are missing, while the level pieces and the
 * gfx file may fail without stopping it. Each frame OwnerDraw clears the activity flags, draws
 * logo, windows and cursor, and then reads what the Draw methods left in those flags to run the
 * caption clock and to forget the last button. The Draw methods look up a widget's entry in the
 * loaded gfx lists, and several fall back to plain text when there is none.
 */
#include "view/menu/MenuDrawer.h"

#include "core/Log.h"
#include "core/XMLObjectList.h"
#include "gui/Button.h"
#include "gui/CheckBox.h"
#include "gui/GuiDrawing.h"
#include "gui/ListWidget.h"
#include "gui/Screen.h"
#include "gui/TextInput.h"
#include "gui/TextWidget.h"
#include "gui/WidgetContainer.h"
#include "render/Shader.h"
#include "render/Texture.h"
#include "sound/SoundBuffers.h"
#include "view/menu/LevelPicture.h"
#include "view/menu/LevelWidget.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

const char* const MenuDrawer::kGfxFile = "data/mainMenuGfx.xml";
const char* const MenuDrawer::kFontFiles[kFonts] = {"data/gui/guifont/font.bmfont", "data/gui/smallfont/white.bmfont",
                                                    "data/gui/smallfont/font_wide.bmfont"};

namespace {

const char* const kGuiShader = "data/gui/gui.shader";
const char* const kCursorShader = "data/gui/basecursor/cursor.shader";
const char* const kColourShader = "data/gui/color_sprites/blue.shader";
const char* const kLogoShader = "data/gui/mainmenu/logos/vx.shader";
const char* const kLevelsShader = "data/gui/levels.shader";
// The atlas the levels shader loads: 10 x 10 cells.
const char* const kLevelsTexture = "data/gui/levels.tex";
constexpr int kAtlasCells = 10;
const char* const kHighlightShader = "data/gui/slider/slider_trac_vertical.params";
const char* const kFrameShader = "data/gui/levelwidget/frame.shader";
const char* const kLockShader = "data/gui/levelwidget/lock.shader";
const ColorRGBA kWhite{255, 255, 255, 255};

} // namespace

std::unique_ptr<MenuDrawer> MenuDrawer::Create(WindowStack* windows)
{
    // The constructor has already tried the level pieces and the gfx file here; the steps below
    // cover only what the menu cannot do without. Each later step is skipped once a failure is
    // set, so the log names the first one, and returning null deletes the half-built drawer.
    std::unique_ptr<MenuDrawer> drawer(new MenuDrawer(windows));
    // The cursor, colour-sprite and logo lines name their files slightly
    // wrongly; they are kept as they have always been written, since logs are
    // matched by them.
    const char* failure = nullptr;
    if (!drawer->SetGuiShader(kGuiShader))
        failure = "MenuDrawer::Create : Could not load 'data/gui/gui.shader'";
    for (int i = 0; !failure && i < kFonts; ++i)
        if (!drawer->m_fonts[i].SetFont(kFontFiles[i]))
            failure = i == 0   ? "MenuDrawer::Create : Could not load 'data/gui/guifont/font.bmfont'"
                      : i == 1 ? "MenuDrawer::Create : Could not load 'data/gui/smallfont/white.bmfont'"
                               : "MenuDrawer::Create : Could not load 'data/gui/smallfont/font_wide.bmfont'";
    if (!failure) {
        if (drawer->m_cursor.SetShader(kCursorShader))
            drawer->m_cursor.SetSize(32.0f, 32.0f);
        else
            failure = "MenuDrawer::Create : Could not load 'gui/basecursor/cursor.shader'";
    }
    if (!failure && !drawer->m_colourSprite.SetShader(kColourShader))
        failure = "MenuDrawer::Create : Could not load 'gui/color_sprites/blue.shader'";
    if (!failure) {
        if (drawer->m_logo.SetShader(kLogoShader))
            drawer->m_logo.SetSize(512.0f, 128.0f);
        else
            failure = "MenuDrawer::Create : Could not 'load data/gui/mainmenu/logos/vx.shader'";
    }
    if (failure) {
        Log::Printf("%s", failure);
        return nullptr;
    }
    return drawer;
}

MenuDrawer::MenuDrawer(WindowStack* windows) : QalGuiDrawerBase(windows), XMLSerializable("MenuDrawer")
{
    // The lists must be registered before LoadFromFile below, which fills them through these
    // properties.
    AddProperty("widgetGfx", std::make_unique<XMLObjectList<WidgetGfx>>(&m_widgetGfx, "widgetGfx"));
    AddProperty("buttonGfx", std::make_unique<XMLObjectList<ButtonGfx>>(&m_buttonGfx, "buttonGfx"));
    AddProperty("checkboxGfx", std::make_unique<XMLObjectList<CheckboxGfx>>(&m_checkboxGfx, "checkboxGfx"));
    AddProperty("textGfx", std::make_unique<XMLObjectList<TextGfx>>(&m_textGfx, "textGfx"));

    float screen[2];
    GetScreenSize(screen);
    const int w = int(screen[0]);
    const int h = int(screen[1]);
    // Halves are cut to whole pixels, so the logo does not sit between two. A window of 800 x 600
    // gives 400, 514 (300 + 214); one of 640 x 480 takes the smaller offset and gives 320, 424
    // (240 + 184).
    m_logo.SetPosition2D(float(int(float(w) * 0.5f)), float(int(float(h) * 0.5f) + (h < 600 ? 184 : 214)));

    // The level pieces are optional: a tile without them still shows its
    // number and lock.
    m_levelImage.SetShader(kLevelsShader);
    m_highlight.SetShader(Shader::Load(kHighlightShader).Get());
    m_highlight.SetTextureSize(32.0f, 64.0f);
    m_highlight.SetBorders(15, 15, 15, 15);
    m_levelFrame.SetShader(Shader::Load(kFrameShader).Get());
    m_levelFrame.SetTextureSize(64.0f, 64.0f);
    m_levelFrame.SetBorders(14, 14, 14, 14);
    m_lock.SetShader(kLockShader);

    // Without its gfx file the menu draws without its panels: that is said.
    if (!LoadFromFile(kGfxFile))
        Log::Printf("MenuDrawer::MenuDrawer : Could not load '%s'; the menu is drawn without its panels", kGfxFile);
    // Has to follow the load, since the font numbers it corrects come from the file.
    CheckFonts();
}

MenuDrawer::~MenuDrawer() = default;

void MenuDrawer::CheckFonts()
{
    // DrawTextInput, DrawText and DrawButton take their font number from these entries. A 3 or a
    // -1 becomes 0 here, the same answer Font() gives for an index out of range.
    for (TextGfx& entry : m_textGfx)
        if (entry.font < 0 || entry.font >= kFonts)
            entry.font = 0;
    for (ButtonGfx& entry : m_buttonGfx)
        if (entry.font < 0 || entry.font >= kFonts)
            entry.font = 0;
}

void MenuDrawer::PlaySound(SoundBuffers& sound)
{
    sound.Play();
}

void MenuDrawer::UpdateCaret(float dt)
{
    // The caret turns over at most once a call, and the timer restarts at the full period without
    // carrying the overshoot. With 0.01 left, a step of 0.02 toggles it and sets 0.5 again; a very
    // long frame also toggles it just once.
    m_caretTimer -= dt;
    if (m_caretTimer < 0.0f) {
        m_caretVisible = !m_caretVisible;
        m_caretTimer = kCaretPeriod;
    }
}

void MenuDrawer::OwnerDraw(int number)
{
    // Every widget draws its text at once, so one draw is no frame: a string
    // shown every frame stays laid out.
    for (TextObject& font : m_fonts)
        font.BeginFrame();
    UpdateCaret(frameTime);
    // Both flags are raised by the Draw methods while DrawWindows runs and are read after it, so
    // they have to be cleared before it.
    m_captionDrawn = false;
    m_buttonActivity = false;
    if (showLogo) {
        m_logo.AddToRenderList(&m_list);
        m_list.Execute(0.0f);
    }
    DrawWindows(number);
    // Last, over every window.
    if (showCursor) {
        m_cursor.AddToRenderList(&m_list);
        m_list.Execute(0.0f);
    }
    // The clock drives the pulse in DrawButton. It runs on while some caption is drawn and falls
    // back to zero in a frame without one, so the pulse starts afresh when captions return.
    if (m_captionDrawn)
        m_captionClock += frameTime;
    else
        m_captionClock = 0.0f;
    // A frame with no button under the pointer forgets the last one, so its
    // sound plays again when the pointer comes back.
    if (!m_buttonActivity)
        m_lastButton = nullptr;
    for (TextObject& font : m_fonts)
        font.EndFrame();
}

void MenuDrawer::SubmitAndExecute(TextObject& text)
{
    // Executing at once keeps the text in drawing order with the sprites, and lets the scissor
    // test of DrawList still apply to its rows.
    text.AddToRenderList(m_list);
    m_list.Execute(0.0f);
}

void MenuDrawer::DrawContainer(WidgetContainer& container)
{
    // The container's own sprite goes first, or it would cover the children.
    DrawWidget(container);
    container.DrawChildren(*this, false);
}

void MenuDrawer::DrawCheckBox(CheckBox& box)
{
    const CheckboxGfx* entry = EntryOf(box, m_checkboxGfx);
    // An entry without a base image counts as no entry: the box then shows its state as text and
    // plays no sound.
    if (entry && entry->baseSprite.GetShader()) {
        if (box.GetFlags() & GuiEvent::Click) {
            m_buttonActivity = true;
            PlaySound(const_cast<SoundBuffers&>(entry->activeSound));
            // Remembering the box means that a button hovered next counts as newly reached and
            // plays its focus sound.
            m_lastButton = &box;
        }
        DrawSprite(box, entry->baseSprite);
        if (box.checked)
            DrawSprite(box, entry->checkSprite);
        return;
    }
    const WidgetBox b = BoxOf(box);
    const float one[2] = {1.0f, 1.0f};
    DrawAlignedText(m_fonts[0], b.pos, b.size, 18, box.checked ? "Yes" : "No", kWhite, one);
    SubmitAndExecute(m_fonts[0]);
}

void MenuDrawer::DrawTextInput(TextInput& input)
{
    int font = 0;
    float scale[2] = {1.0f, 1.0f};
    if (const TextGfx* entry = EntryOf(input, m_textGfx)) {
        font = entry->font;
        scale[0] = entry->scaleX;
        scale[1] = entry->scaleY;
        DrawSprite(input, entry->baseSprite);
    }
    TextObject& text = Font(font);
    const WidgetBox b = BoxOf(input);
    DrawAlignedText(text, b.pos, b.size, input.alignment, input.text, kWhite, scale);
    // The caret shows only in the focused input and only in the visible half of its blink.
    if (input.IsFocused() && m_caretVisible) {
        const String prefix = input.text.substr(0, size_t(input.GetCursor()));
        const String caret = "|";
        const float one[2] = {1.0f, 1.0f};
        const float at[2] = {b.pos[0] + float(text.TextWidth(prefix)) + 3.0f, b.pos[1]};
        // The caret's box starts just after the text before the cursor and is narrowed by the
        // whole text, so it also fits centred text. In a box 200 wide with a text of 80, a prefix
        // of 30 and a caret of 8, it starts at 33 and is 116 wide, with its middle at 91; the
        // centred text starts at 60, so its prefix ends at 90.
        const float size[2] = {b.size[0] - float(text.TextWidth(input.text)) - float(text.TextWidth(caret)) * 0.5f,
                               b.size[1]};
        DrawAlignedText(text, at, size, input.alignment, caret, kWhite, one);
    }
    SubmitAndExecute(text);
}

void MenuDrawer::DrawList(ListWidget& list)
{
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // OpenGL counts scissor rows from the bottom of the window, the widgets from the top. With a
    // screen 600 high, a list at y 100 and 200 high gets a lower edge of 600 - 300 = 300.
    glScissor(list.GetAbsoluteX(), int(float(GetScreenHeight()) - float(list.GetAbsoluteY() + list.height)), list.width,
              list.height);
    glEnable(GL_SCISSOR_TEST);
    // The highlight is the list's own gfx sprite stretched over the focused row, and is drawn
    // before the rows so that their text stays readable on it.
    if (Widget* focus = list.GetFocus())
        if (const WidgetGfx* entry = EntryOf(list, m_widgetGfx))
            DrawSprite(*focus, entry->baseSprite);
    list.DrawChildren(*this, true);
    // Left on, the test would clip everything drawn afterwards, the cursor included, to this list.
    glDisable(GL_SCISSOR_TEST);
}

void MenuDrawer::DrawText(TextWidget& text)
{
    int font = 0;
    float scale[2] = {1.0f, 1.0f};
    if (const TextGfx* entry = EntryOf(text, m_textGfx)) {
        font = entry->font;
        scale[0] = entry->scaleX;
        scale[1] = entry->scaleY;
    }
    const WidgetBox b = BoxOf(text);
    DrawAlignedText(Font(font), b.pos, b.size, text.alignment, text.text, kWhite, scale);
    SubmitAndExecute(Font(font));
}

void MenuDrawer::DrawButton(Button& button)
{
    int font = 0;
    float scale[2] = {1.0f, 1.0f};
    // Click wins over Held, Held over hover, and hover over rest. Font and scale are taken from
    // the entry first, since they also serve the caption when the chosen look has no image. The
    // sounds play in either case.
    if (ButtonGfx* entry = const_cast<ButtonGfx*>(EntryOf(button, m_buttonGfx))) {
        font = entry->font;
        scale[0] = entry->scaleX;
        scale[1] = entry->scaleY;
        const uint32_t flags = button.GetFlags();
        const GuiSprite* look = nullptr;
        if (flags & GuiEvent::Click) {
            look = &entry->activeSprite;
            m_buttonActivity = true;
            PlaySound(entry->activeSound);
            // With the clicked button remembered, a hovering frame straight after the click does
            // not play the focus sound.
            m_lastButton = &button;
        } else if (flags & GuiEvent::Held) {
            look = &entry->activeSprite;
        } else if (button.IsHover()) {
            m_buttonActivity = true;
            // The focus sound belongs to the arrival: while the pointer rests on the button it is
            // already the last one, and the sound stays quiet.
            if (m_lastButton != &button) {
                m_lastButton = &button;
                PlaySound(entry->focusSound);
            }
            look = &entry->focusSprite;
        } else {
            look = &entry->baseSprite;
        }
        if (look->GetShader()) {
            // A button with an image shows no caption.
            DrawSprite(button, *look);
            return;
        }
    }
    m_captionDrawn = true;
    ColorRGBA colour{210, 210, 210, 255};
    if (button.IsHover()) {
        // The grey swings between 210 and 250, which fits a byte, and starts at 230 when the clock
        // is zero. One pulse takes about 1.57 on the clock (2 pi / 4).
        const uint8_t c = uint8_t(int(std::sin(4.0f * m_captionClock) * 20.0f + 230.0f));
        colour = ColorRGBA{c, c, c, 255};
        scale[0] *= 1.2f;
        scale[1] *= 1.2f;
    }
    const WidgetBox b = BoxOf(button);
    DrawAlignedText(Font(font), b.pos, b.size, button.alignment, button.caption, colour, scale);
    SubmitAndExecute(Font(font));
}

void MenuDrawer::DrawWidget(Widget& widget)
{
    if (const WidgetGfx* entry = EntryOf(widget, m_widgetGfx))
        DrawSprite(widget, entry->baseSprite);
}

::Sprite& MenuDrawer::GetLevelImage(int index)
{
    // Index 37 is column 7, row 3, so the rectangle runs from 0.7, 0.3 to 0.8, 0.4. One sprite
    // serves every level: the next call moves its rectangle, so draw it before asking for another.
    const float u = 0.1f * float(index % 10);
    const float v = 0.1f * float(index / 10);
    m_levelImage.SetTexRect(u, v, u + 0.1f, v + 0.1f);
    return m_levelImage;
}

void MenuDrawer::PaintLevelImage(int index, const std::vector<unsigned char>& picture)
{
    const int size = LevelPicture::kSize;
    // IsLoaded is asked before Load, so painting never brings the atlas in by itself. The size
    // test also protects the row copies below, which read exactly size * size * 4 bytes.
    if (index < 0 || index >= kAtlasCells * kAtlasCells || picture.size() != size_t(size) * size * 4 ||
        !Texture::IsLoaded(kLevelsTexture))
        return;
    Texture* atlas = Texture::Load(kLevelsTexture);
    if (!atlas || atlas->Width() != unsigned(size * kAtlasCells) || atlas->Height() != unsigned(size * kAtlasCells))
        return;
    // Texture rows run up from the atlas's bottom, as v does.
    std::vector<unsigned char> rows(picture.size());
    const size_t row = size_t(size) * 4;
    // Turns the picture upside down: row 0 of the result is the picture's last row, and the final
    // one is its top row.
    for (int y = 0; y < size; ++y)
        std::copy_n(&picture[size_t(size - 1 - y) * row], row, &rows[size_t(y) * row]);
    // Uses the same column and row as GetLevelImage: index 37 starts at 7 * size, 3 * size.
    atlas->Repaint((index % kAtlasCells) * size, (index / kAtlasCells) * size, size, size, rows.data());
}

void MenuDrawer::DrawLevelWidget(LevelWidget& widget)
{
    // The tile draws itself with pieces shared by all tiles, in font 0.
    widget.DrawTile(m_levelFrame, m_highlight, m_lock, m_fonts[0]);
}
