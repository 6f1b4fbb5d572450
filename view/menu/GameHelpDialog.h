#pragma once
#include "gui/GridWidget.h"
#include "view/menu/MemberCallback.h"

// The help screen: how to play, and the way to the bonus help and the
// credits. Each button calls its callback; an unset one does nothing.
class GameHelpDialog : public GridWidget {
public:
    GameHelpDialog();

    void SetBackCallback(const MemberCallback& callback) { m_back = callback; }
    void SetBonusesCallback(const MemberCallback& callback) { m_bonuses = callback; }
    void SetCreditsCallback(const MemberCallback& callback) { m_credits = callback; }

    void OnEvent(const GuiEvent& event) override;

private:
    MemberCallback m_back;
    MemberCallback m_bonuses;
    MemberCallback m_credits;
};
