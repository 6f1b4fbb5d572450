#include "view/playing/LevelInfoDialog.h"

#include "game/Game.h"
#include "game/LevelText.h"
#include "game/Model.h"
#include "gui/TextInput.h"
#include "gui/TextWidget.h"
#include "gui/QalGuiDrawerBase.h"
#include "gui/Screen.h"
#include "platform/VirtualKey.h"
#include "view/playing/PlayArea.h"

#include <vector>

namespace {

constexpr int kTopInPlay = 50;

String LineOf(const Game& game, int i)
{
    return game.level.texts.size() > size_t(i) ? game.level.texts[size_t(i)].string : String();
}

} // namespace

LevelInfoDialog::LevelInfoDialog() : GridWidget("levelInfoDlg", 0, 0, 550, 170, 4, 1)
{
    SetColumn(0, 1.0f, 0, 17, 17);
    SetRow(0, 0.0f, 30, 2, 10);
    for (unsigned i = 1; i <= unsigned(kLines); ++i)
        SetRow(i, 0.0f, 32, 0, 0);
}

void LevelInfoDialog::Refill(Game& game, int titleAlignment)
{
    ClearChildren();
    m_title = nullptr;
    for (int i = 0; i < kLines; ++i) {
        m_lines[i] = nullptr;
        m_inputs[i] = nullptr;
    }
    const Model* model = game.GetOwner();
    m_title = new TextWidget("levelInfoDlg.title", model ? model->levelList.GetPackOf(game.level.levelFile) : String());
    m_title->alignment = titleAlignment;
    SetCell(0, 0, m_title, 0);
}

void LevelInfoDialog::PlaceForPlay(float screenWidth)
{
    CentreInPlayArea(*this, screenWidth);
    y = kTopInPlay;
}

bool LevelInfoDialog::SetLevel(Game& game)
{
    Refill(game, 18);
    for (int i = 0; i < kLines; ++i) {
        m_lines[i] = new TextWidget("levelInfoDlg.text", LineOf(game, i));
        m_lines[i]->alignment = 10;
        // A long line stays inside the dialog, as it did while it was typed.
        m_lines[i]->wrap = true;
        SetCell(unsigned(i) + 1, 0, m_lines[i], 0);
        SetFocus(m_lines[i]);
    }
    Layout();
    return true;
}

bool LevelInfoDialog::SetLevelForEdit(Game& game)
{
    Refill(game, 10);
    m_editTexts = game.level.texts;
    for (int i = 0; i < kLines; ++i) {
        m_inputs[i] = new TextInput("levelInfoDlg.text", 0, 0, 0, 0, LineOf(game, i));
        SetCell(unsigned(i) + 1, 0, m_inputs[i], 0);
        SetFocus(m_inputs[i]);
    }
    Layout();
    return true;
}

void LevelInfoDialog::ApplyEdit(GameListener& target)
{
    if (!m_inputs[0])
        return;
    // Only the strings are edited here, and the places follow the lines:
    // fonts, alignments and further texts stay as the level has them.
    std::vector<LevelText> texts = m_editTexts;
    if (texts.size() < size_t(kLines))
        texts.resize(size_t(kLines));
    float screen[2];
    GetScreenSize(screen);
    // The lines of this dialog, moved (and narrowed) as the dialog is in play.
    GridWidget intro(GetName(), 0, 0, width, height, 1, 1);
    CentreInPlayArea(intro, screen[0]);
    intro.y = kTopInPlay;
    for (int i = 0; i < kLines; ++i) {
        LevelText& text = texts[size_t(i)];
        const TextInput& input = *m_inputs[i];
        text.string = input.text;
        if (screen[0] > 0.0f && screen[1] > 0.0f) {
            text.x = float(intro.x + input.x) / screen[0];
            text.y = float(intro.y + input.y) / screen[1];
            text.w = float(input.width + intro.width - width) / screen[0];
            text.h = float(input.height) / screen[1];
        }
    }
    m_editTexts = texts;
    target.SetTexts(texts);
}

void LevelInfoDialog::HandleEvent(const GuiEvent& event)
{
    int line = -1;
    for (int i = 0; i < kLines; ++i)
        if (m_inputs[i] && GetFocus() == m_inputs[i])
            line = i;
    if (line < 0 || event.code != GuiEvent::Key) {
        GridWidget::HandleEvent(event);
        return;
    }
    TextInput& input = *m_inputs[line];
    if (event.x == platform::kVkUp || event.x == platform::kVkDown) {
        const int to = line + (event.x == platform::kVkUp ? -1 : 1);
        if (to >= 0 && to < kLines) {
            m_inputs[to]->SetCursor(input.GetCursor());
            SetFocus(m_inputs[to]);
        }
        return;
    }
    const String before = input.text;
    const int cursor = input.GetCursor();
    GridWidget::HandleEvent(event);
    // Checked on the text as typed, so that any key that adds to the line
    // is held at the box's edge, and one that shortens it never.
    if (m_measure && input.text.length() > before.length() && !m_measure->TextFits(input, input.text)) {
        input.text = before;
        input.SetCursor(cursor);
    }
}
