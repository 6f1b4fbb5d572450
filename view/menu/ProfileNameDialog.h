#pragma once
#include "gui/GridWidget.h"
#include "view/menu/MemberCallback.h"

class TextInput;
class TextWidget;

// Asks for a player's name, at most nine characters. Return or Ok accepts a
// name that is not empty and calls the Ok callback; Escape or Cancel calls
// the Cancel callback. Without a Cancel button it can only be accepted.
class ProfileNameDialog : public GridWidget {
public:
    static constexpr int kMaxName = 9;

    ProfileNameDialog(const String& heading, const String& name, bool withCancel);

    void SetHeading(const String& heading);
    void SetName(const String& name);
    String GetName() const;
    bool IsAccepted() const { return m_accepted; }
    bool IsCancelled() const { return m_cancelled; }
    void SetOkCallback(const MemberCallback& callback) { m_ok = callback; }
    void SetCancelCallback(const MemberCallback& callback) { m_cancel = callback; }
    // Shows the dialog with the input focused, its cursor after the text.
    void Show() override;

    void Receive(const GuiEvent& event) override;
    void OnEvent(const GuiEvent& event) override;

    TextInput& GetInput() { return *m_input; }

private:
    void Accept();
    void Cancel();

    TextWidget* m_heading;
    TextInput* m_input;
    bool m_accepted = false;
    bool m_cancelled = false;
    MemberCallback m_ok;
    MemberCallback m_cancel;
};
