/*
 * Lays out a name prompt, with an extra row when a note is given, and decides which answers may be
 * accepted. SetHeading and SetName refill the same dialog for another question, and GetName hands
 * back the text as it stands. Show returns the focus to the input each time.
 */
#include "view/menu/ProfileNameDialog.h"

#include "core/Utf8.h"
#include "gui/Button.h"
#include "gui/TextInput.h"
#include "gui/TextWidget.h"
#include "view/menu/MenuLayout.h"

ProfileNameDialog::ProfileNameDialog(const String& heading, const String& name, bool withCancel, const String& note)
    : MenuDialog("profileName", 0, 0, 350, note.empty() ? 159 : 191, note.empty() ? 4 : 5, 1)
{
    SetColumns(*this, {{1.0f, 0, 17, 27}});
    // The dialog's height is the sum of these rows: 39 + 32 + 40 + 48 = 159, and the note's row
    // adds 32 to make 191.
    if (note.empty())
        SetRows(*this, {{0, 32, 0, 7}, {0, 32}, {0, 32, 0, 8}, {0, 32, 0, 16}});
    else
        SetRows(*this, {{0, 32, 0, 7}, {0, 32}, {0, 32}, {0, 32, 0, 8}, {0, 32, 0, 16}});
    m_heading = PutText(*this, 0, 0, "profileName.heading", heading);
    // Everything below the note moves with this index: without a note the prompt, input and
    // buttons sit in rows 1, 2 and 3, with one in rows 2, 3 and 4.
    const unsigned help = note.empty() ? 1 : 2;
    if (!note.empty())
        PutText(*this, 1, 0, "profileName.note", note);
    PutText(*this, help, 0, "profileName.help", "Please enter your name:");
    m_input = new TextInput("profileName.name", 0, 0, 300, 32, name);
    m_input->maxLength = kMaxName;
    m_input->alignment = 18;
    SetCell(help + 1, 0, m_input, 0);
    if (withCancel) {
        GridWidget* buttons = new GridWidget("profileName.buttons", 0, 0, 0, 0, 1, 2);
        SetRows(*buttons, {{1.0f}});
        SetColumns(*buttons, {{0.5f}, {0.5f}});
        PutAction(*buttons, 0, 0, "profileName.buttons.cancel", "Cancel",
                  CancelAction());
        PutAction(*buttons, 0, 1, "profileName.buttons.ok", "Ok", AcceptAction());
        SetCell(help + 2, 0, buttons, 0);
    } else {
        PutAction(*this, help + 2, 0, "profileName.buttons.ok", "Ok", AcceptAction());
    }
    AnswerKeys();
    SetFocus(m_input);
    Layout();
}

void ProfileNameDialog::SetHeading(const String& heading)
{
    m_heading->text = heading;
}

void ProfileNameDialog::SetName(const String& name)
{
    // A name set from outside obeys the same limit as a typed one.
    m_input->text = name.substr(0, utf8::OffsetOf(name, size_t(kMaxName)));
    // The old cursor could lie past the end of a shorter name.
    m_input->SetCursor(int(m_input->text.length()));
}

String ProfileNameDialog::GetName() const
{
    return m_input->text;
}

void ProfileNameDialog::Show()
{
    GridWidget::Show();
    // A button may have had the focus when the dialog was last closed.
    SetFocus(m_input);
    m_input->SetCursor(int(m_input->text.length()));
}

bool ProfileNameDialog::CanAccept() const
{
    return !m_input->text.empty();
}
