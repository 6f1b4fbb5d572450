/*
 * Routes widget events and key presses to handlers kept in two tables. On and OnKey append to the
 * tables; OnEvent and Receive search them from the front and stop at the first match, so a later
 * entry for the same code and name, or for the same key, is not reached. Widgets are matched by
 * name rather than by pointer, so widgets that share a name share a handler.
 */
#include "view/menu/MenuWindow.h"

#include "gui/Button.h"
#include "view/menu/MenuLayout.h"

MenuWindow::MenuWindow(const String& name, int x, int y, int width, int height, unsigned rows, unsigned columns)
    : GridWidget(name, x, y, width, height, rows, columns)
{
}

void MenuWindow::On(int code, const String& name, const Handler& handler)
{
    // The lambda drops the target, so both forms of On fill one table with one handler type.
    m_events.push_back({code, name, [handler](Widget&) { handler(); }});
}

void MenuWindow::On(int code, const String& name, const TargetHandler& handler)
{
    m_events.push_back({code, name, handler});
}

Button* MenuWindow::PutAction(GridWidget& grid, unsigned row, unsigned column, const String& name,
                              const String& caption, const Handler& handler, int cellFlags, int width,
                              int height)
{
    OnClick(name, handler);
    return PutButton(grid, row, column, name, caption, this, cellFlags, width, height);
}

void MenuWindow::OnKey(int key, const Handler& handler)
{
    m_keys.emplace_back(key, handler);
}

void MenuWindow::OnEvent(const GuiEvent& event)
{
    if (event.target == this || event.target == nullptr) {
        RecordEvent(event);
        return;
    }
    const String& name = event.target->GetName();
    for (const Entry& entry : m_events)
        if (entry.code == event.code && entry.name == name) {
            if (entry.handler)
                entry.handler(*event.target);
            return;
        }
}

void MenuWindow::Receive(const GuiEvent& event)
{
    if (event.code != GuiEvent::Key)
        return;
    // For a Key event, x carries the key code.
    for (const auto& key : m_keys)
        if (key.first == event.x) {
            if (key.second)
                key.second();
            return;
        }
}
