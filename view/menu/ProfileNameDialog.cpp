#include "view/menu/ProfileNameDialog.h"

#include "gui/Button.h"
#include "gui/TextInput.h"
#include "gui/TextWidget.h"
#include "view/menu/MenuLayout.h"

ProfileNameDialog::ProfileNameDialog(const String& heading, const String& name, bool withCancel)
    : GridWidget("profileName", 0, 0, 350, 159, 4, 1)
{
    SetColumns(*this, {{1.0f, 0, 17, 27}});
    SetRows(*this, {{0, 32, 0, 7}, {0, 32}, {0, 32, 0, 8}, {0, 32, 0, 16}});
    m_heading = PutText(*this, 0, 0, "profileName.heading", heading);
    PutText(*this, 1, 0, "profileName.help", "Please enter your name:");
    m_input = new TextInput("profileName.name", 0, 0, 300, 32, name);
    m_input->maxLength = kMaxName;
    m_input->alignment = 18;
    SetCell(2, 0, m_input, 0);
    if (withCancel) {
        GridWidget* buttons = new GridWidget("profileName.buttons", 0, 0, 0, 0, 1, 2);
        SetRows(*buttons, {{1.0f}});
        SetColumns(*buttons, {{0.5f}, {0.5f}});
        PutButton(*buttons, 0, 0, "profileName.buttons.cancel", "Cancel", this);
        PutButton(*buttons, 0, 1, "profileName.buttons.ok", "Ok", this);
        SetCell(3, 0, buttons, 0);
    } else {
        PutButton(*this, 3, 0, "profileName.buttons.ok", "Ok", this);
    }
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
    m_input->text = name.substr(0, size_t(kMaxName));
    m_input->SetCursor(int(m_input->text.length()));
}

String ProfileNameDialog::GetName() const
{
    return m_input->text;
}

void ProfileNameDialog::Show()
{
    GridWidget::Show();
    SetFocus(m_input);
    m_input->SetCursor(int(m_input->text.length()));
}

void ProfileNameDialog::Accept()
{
    m_accepted = !m_input->text.empty();
    if (m_accepted)
        m_ok();
}

void ProfileNameDialog::Cancel()
{
    m_cancelled = true;
    m_cancel();
}

void ProfileNameDialog::Receive(const GuiEvent& event)
{
    if (event.code != GuiEvent::Key)
        return;
    if (event.x == 13)
        Accept();
    else if (event.x == 27)
        Cancel();
}

void ProfileNameDialog::OnEvent(const GuiEvent& event)
{
    if (event.target == this || event.target == nullptr) {
        RecordEvent(event);
        return;
    }
    if (event.code != GuiEvent::Click)
        return;
    const String& name = event.target->GetName();
    if (name == "profileName.buttons.ok")
        Accept();
    else if (name == "profileName.buttons.cancel")
        Cancel();
}
