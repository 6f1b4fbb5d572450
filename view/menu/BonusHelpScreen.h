#pragma once
#include "core/XMLSerializable.h"
#include "gui/GridWidget.h"
#include "gui/GuiFrame.h"
#include "view/menu/BonusHelpEntry.h"
#include "view/menu/MemberCallback.h"

#include <vector>

class BonusHelpWidget;
class ScrollList;
class TextWidget;

// The bonus help: tiles of the bonuses from "data/bonushelp.xml", five to a
// row, each a turning model; a click selects a tile and shows its name and
// two lines of help. Back calls the back handler.
class BonusHelpScreen : public GridWidget, public XMLSerializable {
public:
    static constexpr int kPerRow = 5;
    static const char* const kFile;

    BonusHelpScreen();
    ~BonusHelpScreen() override;

    void SetBackHandler(const MemberCallback& handler) { m_back = handler; }
    // Back at the top with nothing selected.
    void Show() override;
    void Select(BonusHelpWidget* tile);
    void OnEvent(const GuiEvent& event) override;

    ScrollList& GetList() { return *m_list; }
    BonusHelpWidget* GetCurrent() const { return m_current; }
    const std::vector<BonusHelpEntry>& GetEntries() const { return m_entries; }

private:
    void BuildList();

    std::vector<BonusHelpEntry> m_entries;
    ScrollList* m_list;
    TextWidget* m_name;
    TextWidget* m_info;
    TextWidget* m_info2;
    BonusHelpWidget* m_current = nullptr;
    MemberCallback m_back;
    // Shared by the tiles, which the screen outlives.
    GuiFrame m_highlight;
};
