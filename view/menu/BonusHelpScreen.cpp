/*
 * Reads the bonus entries once, in the constructor, and lays them out as tiles in the rows of a
 * scroll list, with three text lines below it. A click travels through a tile's callback to
 * Select, which moves the single selection mark and copies that entry's texts into the lines. Show
 * puts the scroll position, the mark and the lines back to their start.
 */
#include "view/menu/BonusHelpScreen.h"

#include "core/XMLObjectList.h"
#include "gui/Button.h"
#include "gui/ScrollList.h"
#include "gui/TextWidget.h"
#include "render/Shader.h"
#include "view/menu/BonusHelpWidget.h"
#include "view/menu/MenuLayout.h"

const char* const BonusHelpScreen::kFile = "data/bonushelp.xml";

namespace {

const char* const kSelectHint = "Select a bonus to view help";

} // namespace

BonusHelpScreen::BonusHelpScreen()
    : GridWidget("help.bonushelp", 0, 0, 600, 425, 6, 1), XMLSerializable("bonusHelpScreen")
{
    // The list property fills m_entries, so it has to be registered before the file is read.
    AddProperty("widget", std::make_unique<XMLObjectList<BonusHelpEntry>>(&m_entries, "bonusHelpWidget"));
    LoadFromFile(kFile);
    m_highlight.SetShader(Shader::Load("data/gui/slider/slider_trac_vertical.params").Get());
    m_highlight.SetTextureSize(32.0f, 64.0f);
    m_highlight.SetBorders(15, 15, 15, 15);

    SetColumns(*this, {{1.0f, 0, 17, 27}});
    SetRows(*this, {{0, 32, 0, 7}, {1.0f}, {0, 32}, {0, 32}, {0, 32}, {0, 32, 32, 16}});
    PutText(*this, 0, 0, "help.bonushelp.heading", "Bonuses");
    m_list = new ScrollList("help.bonushelp.list", 0, 0, 100, 100, 32.0f, 32.0f);
    SetCell(1, 0, m_list, 0);
    m_name = PutText(*this, 2, 0, "help.bonushelp.bonusname", "");
    m_info = PutText(*this, 3, 0, "help.bonushelp.info", kSelectHint);
    m_info2 = PutText(*this, 4, 0, "help.bonushelp.info", "");
    PutButton(*this, 5, 0, "help.bonushelp.back", "Back", this);
    Layout();
    // The rows join the list only here, after the first layout, so a second one follows to take
    // them in.
    BuildList();
    Layout();
}

// The tiles belong to their row tables, which the list deletes.
BonusHelpScreen::~BonusHelpScreen() = default;

void BonusHelpScreen::BuildList()
{
    GridWidget* row = nullptr;
    for (size_t i = 0; i < m_entries.size(); ++i) {
        // A new row starts at entries 0, 5, 10 and so on: with 7 entries the second row holds
        // tiles in columns 0 and 1. Without entries no row is made.
        if (i % kPerRow == 0) {
            row = new GridWidget("help.bonushelp.list.list.table", 0, 0, 520, 104, 1, kPerRow);
            SetRows(*row, {{1.0f, 0, 2, 2}});
            for (unsigned c = 0; c < unsigned(kPerRow); ++c)
                row->SetColumn(c, 0.2f, 0, 2, 2);
            m_list->AddItem(row);
        }
        BonusHelpWidget* tile = new BonusHelpWidget(m_entries[i], &m_highlight);
        tile->SetSelectCallback(BasicMemberCallback<BonusHelpWidget*>(this, &BonusHelpScreen::Select));
        row->SetCell(0, unsigned(i % kPerRow), tile, 0);
    }
}

void BonusHelpScreen::Show()
{
    GridWidget::Show();
    m_list->Select(nullptr);
    m_list->SetScroll(0.0f);
    // The mark lives in the tile, so it is cleared before the pointer to it is dropped; otherwise
    // the tile would still be drawn as selected.
    if (m_current)
        m_current->selected = false;
    m_current = nullptr;
    m_name->text = "";
    m_info->text = kSelectHint;
    m_info2->text = "";
}

void BonusHelpScreen::Select(BonusHelpWidget* tile)
{
    // A second click on the current tile leaves it selected.
    if (!tile || tile == m_current)
        return;
    if (m_current)
        m_current->selected = false;
    m_current = tile;
    tile->selected = true;
    m_name->text = tile->GetEntry().text1;
    m_info->text = tile->GetEntry().text2;
    m_info2->text = tile->GetEntry().text3;
}

void BonusHelpScreen::OnEvent(const GuiEvent& event)
{
    // A null target ends here, so the name below is read from a real widget.
    if (event.target == this || event.target == nullptr) {
        RecordEvent(event);
        return;
    }
    if (event.code == GuiEvent::Click && event.target->GetName() == "help.bonushelp.back")
        m_back();
}
