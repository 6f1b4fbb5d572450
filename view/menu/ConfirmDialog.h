#pragma once
#include "view/menu/MenuDialog.h"

class TextWidget;

// A yes-or-no question: heading, text and the name it concerns, Cancel and
// Ok. Return and Ok accept, Escape and Cancel cancel; each calls its
// callback. Without Cancel it is a notice, with Ok alone to close it (and
// Escape, which cancels); a wider one holds a longer line. A notice shown
// where it can take no answer is a band: the heading over the name, no
// text and no button.
class ConfirmDialog : public MenuDialog {
public:
    explicit ConfirmDialog(bool withCancel = true, int width = 400);
    // The text and the buttons, when a band holds them aside.
    ~ConfirmDialog() override;

    void SetHeading(const String& heading);
    void SetTexts(const String& text, const String& name);
    // A band of that width, laid out; or the dialog again, its text, its
    // buttons and its width back. Each does nothing when it is so already.
    void ShowAsBand(int bandWidth);
    void ShowAsDialog();

private:
    TextWidget* m_heading;
    TextWidget* m_text;
    TextWidget* m_name;
    // The Ok button, or the grid of Cancel and Ok.
    Widget* m_answers;
    const int m_dialogWidth;
    bool m_band = false;
};
