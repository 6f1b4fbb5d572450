/*
 * Stores the dialog's answer before calling the matching callback, so that the callback can
 * already read it.
 */
#include "view/menu/MenuDialog.h"

#include "platform/VirtualKey.h"

void MenuDialog::AnswerKeys()
{
    OnKey(platform::kVkReturn, AcceptAction());
    OnKey(platform::kVkEscape, CancelAction());
}

void MenuDialog::Accept()
{
    m_accepted = CanAccept();
    if (m_accepted)
        m_ok();
}

void MenuDialog::Cancel()
{
    m_cancelled = true;
    m_cancel();
}
