#pragma once
#include "view/menu/MenuWindow.h"

class Menu;
class Slider;

// The frame every option screen shares: a caption, a table of labels and
// settings, and a button beneath that leads back to the options.
class OptionScreenFrame : public MenuWindow {
public:
    // Escape: back to the options, as the button does.
    void Leave();

protected:
    OptionScreenFrame(Menu& menu, const String& name, int width, int height);

    // The two-column table of labels and settings, placed in its row.
    GridWidget* PutTable(const String& name, unsigned rows, float left, float right);
    // A slider in the table's right column, set to the value; its drags
    // call the handler.
    MemberCallback LeaveAction() { return MemberCallback(this, &OptionScreenFrame::Leave); }
    Slider* PutSlider(GridWidget& table, unsigned row, const String& name, float value,
                      const MemberCallback& handler);

    Menu& m_menu;
};
