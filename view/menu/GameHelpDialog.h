#pragma once
#include "view/menu/MenuDialog.h"

// The help screen: how to play, and the way to the bonus help and the
// credits. Each button calls its callback; an unset one does nothing. Back
// answers the dialog with Cancel.
class GameHelpDialog : public MenuDialog {
public:
    GameHelpDialog();

    void SetBackCallback(const MemberCallback& callback) { SetCancelCallback(callback); }
    void SetBonusesCallback(const MemberCallback& callback) { m_bonuses = callback; }
    void SetCreditsCallback(const MemberCallback& callback) { m_credits = callback; }

private:
    void OnBonuses() { m_bonuses(); }
    void OnCredits() { m_credits(); }

    MemberCallback m_bonuses;
    MemberCallback m_credits;
};
