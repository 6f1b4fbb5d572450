#include "view/playing/LevelInfoDialog.h"

#include "game/Game.h"
#include "game/LevelText.h"
#include "game/Model.h"
#include "gui/TextInput.h"
#include "gui/TextWidget.h"

#include <vector>

namespace {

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

bool LevelInfoDialog::SetLevel(Game& game)
{
    Refill(game, 18);
    for (int i = 0; i < kLines; ++i) {
        m_lines[i] = new TextWidget("levelInfoDlg.text", LineOf(game, i));
        m_lines[i]->alignment = 10;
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
    // Only the strings are edited here: fonts, places and further texts
    // stay as the level has them.
    std::vector<LevelText> texts = m_editTexts;
    if (texts.size() < size_t(kLines))
        texts.resize(size_t(kLines));
    for (int i = 0; i < kLines; ++i)
        texts[size_t(i)].string = m_inputs[i]->text;
    m_editTexts = texts;
    target.SetTexts(texts);
}
