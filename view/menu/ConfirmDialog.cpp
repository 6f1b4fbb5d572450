#include "view/menu/ConfirmDialog.h"

#include "gui/Button.h"
#include "gui/TextWidget.h"
#include "view/menu/MenuLayout.h"

ConfirmDialog::ConfirmDialog(bool withCancel, int width) : MenuDialog("confirmDialog", 0, 0, width, 159, 4, 1)
{
    SetColumns(*this, {{1.0f, 0, 17, 17}});
    SetRows(*this, {{0, 32, 0, 7}, {0, 32, 0, 0}, {0, 32, 0, 0}, {0, 32, 0, 16}});
    m_heading = PutText(*this, 0, 0, "confirmDialog.heading", "");
    m_text = PutText(*this, 1, 0, "confirmDialog.text", "");
    m_name = PutText(*this, 2, 0, "confirmDialog.name", "");
    if (withCancel) {
        GridWidget* buttons = new GridWidget("confirmDialog.buttons", 0, 0, 0, 0, 1, 2);
        SetRows(*buttons, {{1.0f}});
        SetColumns(*buttons, {{0.5f}, {0.5f}});
        PutAction(*buttons, 0, 0, "confirmDialog.buttons.cancel", "Cancel", CancelAction());
        PutAction(*buttons, 0, 1, "confirmDialog.buttons.ok", "Ok", AcceptAction());
        SetCell(3, 0, buttons, 0);
    } else {
        PutAction(*this, 3, 0, "confirmDialog.buttons.ok", "Ok", AcceptAction());
    }
    AnswerKeys();
    Layout();
}

void ConfirmDialog::SetHeading(const String& heading)
{
    m_heading->text = heading;
}

void ConfirmDialog::SetTexts(const String& text, const String& name)
{
    m_text->text = text;
    m_name->text = name;
}
