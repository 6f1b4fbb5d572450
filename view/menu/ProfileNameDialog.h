#pragma once
#include "game/PlayerName.h"
#include "view/menu/MenuDialog.h"

class TextInput;
class TextWidget;

// Asks for a player's name, at most nine characters. Return or Ok accepts a
// name that is not empty and calls the Ok callback; Escape or Cancel calls
// the Cancel callback. Without a Cancel button it can only be accepted.
class ProfileNameDialog : public MenuDialog {
public:
    static constexpr int kMaxName = player_name::kMaxLetters;

    // A note, when given, is a line between the heading and the prompt.
    ProfileNameDialog(const String& heading, const String& name, bool withCancel, const String& note = String());

    void SetHeading(const String& heading);
    void SetName(const String& name);
    String GetName() const;
    // Shows the dialog with the input focused, its cursor after the text.
    void Show() override;

    TextInput& GetInput() { return *m_input; }

private:
    bool CanAccept() const override;

    TextWidget* m_heading;
    TextInput* m_input;
};
