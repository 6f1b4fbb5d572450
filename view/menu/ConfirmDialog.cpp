/*
 * Builds a question or notice of four rows once, then switches it between two shapes by changing
 * row sizes and cells. As a band, the text and the answers are out of the grid and this object
 * alone holds them; as a dialog, they sit in their cells again. m_band records the current shape,
 * and with it who has to delete those two widgets.
 */
#include "view/menu/ConfirmDialog.h"

#include "gui/Button.h"
#include "gui/TextWidget.h"
#include "view/menu/MenuLayout.h"

#include <utility>

namespace {

constexpr int kDialogHeight = 159;
// Two lines inside the panel's borders.
constexpr int kBandHeight = 48;

void DialogLines(GridWidget& grid)
{
    SetRows(grid, {{0, 32, 0, 7}, {0, 32, 0, 0}, {0, 32, 0, 0}, {0, 32, 0, 16}});
}

// The heading and the name alone: no room for the text or the buttons.
void BandLines(GridWidget& grid)
{
    // The sizes and margins add up to 24 + 3 + 18 + 3 = 48, which is kBandHeight, so the two have
    // to change together.
    SetRows(grid, {{0, 24, 3, 0}, {0, 0, 0, 0}, {0, 18, 0, 3}, {0, 0, 0, 0}});
}

} // namespace

ConfirmDialog::ConfirmDialog(bool withCancel, int width)
    : MenuDialog("confirmDialog", 0, 0, width, kDialogHeight, 4, 1), m_dialogWidth(width)
{
    SetColumns(*this, {{1.0f, 0, 17, 17}});
    DialogLines(*this);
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
        m_answers = buttons;
    } else {
        m_answers = PutAction(*this, 3, 0, "confirmDialog.buttons.ok", "Ok", AcceptAction());
    }
    AnswerKeys();
    Layout();
}

ConfirmDialog::~ConfirmDialog()
{
    // Widgets in cells go with the grid; deleting them here as well would free them twice.
    if (!m_band)
        return;
    Widget::Delete(m_text);
    Widget::Delete(m_answers);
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

void ConfirmDialog::ShowAsBand(int bandWidth)
{
    // A band given a new width passes this test but skips the unlinking below, and is only resized
    // and laid out again.
    if (m_band && width == bandWidth)
        return;
    if (!m_band) {
        m_band = true;
        // Unlinked, not hidden: showing the band shows all it holds.
        SetCell(1, 0, nullptr, 0);
        SetCell(3, 0, nullptr, 0);
        BandLines(*this);
    }
    width = bandWidth;
    height = kBandHeight;
    Layout();
}

void ConfirmDialog::ShowAsDialog()
{
    if (!m_band)
        return;
    m_band = false;
    // While out of the grid, the two widgets missed the dialog's changes of active and visible
    // state, so each takes the present state as it returns.
    for (const auto& [row, widget] : {std::pair<unsigned, Widget*>{1, m_text}, {3, m_answers}}) {
        SetCell(row, 0, widget, 0);
        widget->SetActive(IsActive());
        widget->SetVisible(IsVisible());
    }
    DialogLines(*this);
    width = m_dialogWidth;
    height = kDialogHeight;
    Layout();
}
