/*
 * Builds the four-row frame of an option screen and wires its sliders. The constructor fixes the
 * rows, PutTable fills row 1, and PutSlider puts a slider into such a table. A held slider then
 * comes back through MenuWindow's event table to the handler given for it.
 */
#include "view/menu/OptionScreenFrame.h"

#include "gui/Slider.h"
#include "view/menu/Menu.h"
#include "view/menu/MenuLayout.h"

OptionScreenFrame::OptionScreenFrame(Menu& menu, const String& name, int width, int height)
    : MenuWindow(name, 0, 0, width, height, 4, 1), m_menu(menu)
{
    SetColumns(*this, {{1.0f, 0, 32, 32}});
    SetRows(*this, {{0, 32, 0, 7}, {1.0f}, {0, 32}, {0, 32, 0, 16}});
}

void OptionScreenFrame::Leave()
{
    Hide();
    m_menu.Show(Menu::Screen::Options);
}

GridWidget* OptionScreenFrame::PutTable(const String& name, unsigned rows, float left, float right)
{
    GridWidget* table = new GridWidget(name, 0, 0, width, height, rows, 2);
    SetColumns(*table, {{left, 0, 0, 3}, {right, 0, 3, 0}});
    SetCell(1, 0, table, 0);
    return table;
}

Slider* OptionScreenFrame::PutSlider(GridWidget& table, unsigned row, const String& name, float value,
                                     const MemberCallback& handler)
{
    Slider* slider = new Slider(name, 150, 32, 0, 0);
    // Events reach this window's OnEvent, which finds the handler by name, so each slider on a
    // screen needs its own name.
    slider->AddListener(this);
    // Buttons report held presses too: only the sliders' count here.
    On(GuiEvent::Held, name, handler);
    table.SetCell(row, 1, slider, 17);
    slider->SetValue(value);
    return slider;
}
