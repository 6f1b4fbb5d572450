#pragma once
#include "gui/GridWidget.h"
#include "view/menu/MemberCallback.h"

#include <functional>
#include <vector>

class Button;

// A top-level window of the menu: a grid whose widgets' events and whose
// keys reach member handlers through two tables, filled as the window is
// built. Its own events are recorded as every widget records them.
class MenuWindow : public GridWidget {
public:
    // The handler of the first entry for the event's code and its target's
    // name, if any.
    void OnEvent(const GuiEvent& event) override;
    // The handler of the key, if any, while the window is active.
    void Receive(const GuiEvent& event) override;

protected:
    MenuWindow(const String& name, int x, int y, int width, int height, unsigned rows, unsigned columns);

    using Handler = std::function<void()>;
    using TargetHandler = std::function<void(Widget&)>;

    // Events of this code on widgets of this name go to the handler (a
    // member callback or a lambda); the second form hands it the event's
    // target.
    void On(int code, const String& name, const Handler& handler);
    void On(int code, const String& name, const TargetHandler& handler);
    // A click on the widget of this name.
    void OnClick(const String& name, const Handler& handler) { On(GuiEvent::Click, name, handler); }
    // A button placed in the grid's cell whose click calls the handler.
    Button* PutAction(GridWidget& grid, unsigned row, unsigned column, const String& name, const String& caption,
                      const Handler& handler, int cellFlags = 0, int width = 0, int height = 0);
    // The key (a virtual-key code) calls the handler.
    void OnKey(int key, const Handler& handler);

private:
    struct Entry {
        int code;
        String name;
        TargetHandler handler;
    };
    std::vector<Entry> m_events;
    std::vector<std::pair<int, Handler>> m_keys;
};
