#pragma once
#include "view/menu/MenuDialog.h"

class TextWidget;

// A yes-or-no question: heading, text and the name it concerns, Cancel and
// Ok. Return and Ok accept, Escape and Cancel cancel; each calls its
// callback.
class ConfirmDialog : public MenuDialog {
public:
    ConfirmDialog();

    void SetHeading(const String& heading);
    void SetTexts(const String& text, const String& name);

private:
    TextWidget* m_heading;
    TextWidget* m_text;
    TextWidget* m_name;
};
