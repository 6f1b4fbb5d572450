#pragma once
#include "gui/GridWidget.h"
#include "view/menu/MemberCallback.h"

class TextWidget;

// A yes-or-no question: heading, text and the name it concerns, Cancel and
// Ok. Return and Ok accept, Escape and Cancel cancel; each calls its
// callback.
class ConfirmDialog : public GridWidget {
public:
    ConfirmDialog();

    void SetHeading(const String& heading);
    void SetTexts(const String& text, const String& name);
    void SetOkCallback(const MemberCallback& callback) { m_ok = callback; }
    void SetCancelCallback(const MemberCallback& callback) { m_cancel = callback; }

    void Receive(const GuiEvent& event) override;
    void OnEvent(const GuiEvent& event) override;

    bool IsAccepted() const { return m_accepted; }
    bool IsCancelled() const { return m_cancelled; }

private:
    void Accept();
    void Cancel();

    TextWidget* m_heading;
    TextWidget* m_text;
    TextWidget* m_name;
    bool m_accepted = false;
    bool m_cancelled = false;
    MemberCallback m_ok;
    MemberCallback m_cancel;
};
