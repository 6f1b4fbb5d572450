#pragma once
#include "view/menu/MenuWindow.h"

// A menu dialog that can be answered: Accept and Cancel set their answer
// and call the Ok or Cancel callback (an unset one does nothing). A dialog
// binds them to its buttons and, with AnswerKeys, to Return and Escape.
class MenuDialog : public MenuWindow {
public:
    void SetOkCallback(const MemberCallback& callback) { m_ok = callback; }
    void SetCancelCallback(const MemberCallback& callback) { m_cancel = callback; }
    bool IsAccepted() const { return m_accepted; }
    bool IsCancelled() const { return m_cancelled; }

protected:
    using MenuWindow::MenuWindow;

    // Return accepts, Escape cancels.
    void AnswerKeys();
    // Whether the dialog may be accepted now; every answer may by default.
    virtual bool CanAccept() const { return true; }
    void Accept();
    void Cancel();
    // Accept and Cancel as handlers for the dialog's buttons.
    MemberCallback AcceptAction() { return MemberCallback(this, &MenuDialog::Accept); }
    MemberCallback CancelAction() { return MemberCallback(this, &MenuDialog::Cancel); }

private:
    bool m_accepted = false;
    bool m_cancelled = false;
    MemberCallback m_ok;
    MemberCallback m_cancel;
};
