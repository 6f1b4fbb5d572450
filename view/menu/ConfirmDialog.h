#pragma once
#include "view/menu/MenuDialog.h"

class TextWidget;

// A yes-or-no question: heading, text and the name it concerns, Cancel and
// Ok. Return and Ok accept, Escape and Cancel cancel; each calls its
// callback. Without Cancel it is a notice, with Ok alone to close it (and
// Escape, which cancels); a wider one holds a longer line.
class ConfirmDialog : public MenuDialog {
public:
    explicit ConfirmDialog(bool withCancel = true, int width = 400);

    void SetHeading(const String& heading);
    void SetTexts(const String& text, const String& name);

private:
    TextWidget* m_heading;
    TextWidget* m_text;
    TextWidget* m_name;
};
