/*
 * Records GUI activity as plain strings so that tests can compare it with expected lists. One
 * class listens for events and the other stands in for the drawer. Each keeps two vectors that
 * grow together, so equal indices describe the same event or draw call.
 */
#pragma once
#include "gui/GuiDrawer.h"
#include "gui/GuiEvent.h"
#include "gui/Button.h"
#include "gui/CheckBox.h"
#include "gui/ListWidget.h"
#include "gui/TextInput.h"
#include "gui/TextWidget.h"
#include "gui/WidgetContainer.h"

#include <string>
#include <vector>

// Hears events and keeps "name:code" for each.
class RecordingListener : public WidgetListener {
public:
    void OnEvent(const GuiEvent& event) override
    {
        events.push_back(event);
        // An event without a target is kept under "?", for example "?:3" for code 3.
        names.push_back(std::string(event.target ? event.target->GetName().c_str() : "?") + ":" +
                        std::to_string(event.code));
    }
    std::vector<GuiEvent> events;
    std::vector<std::string> names;
};

// Draws by recording which operation each widget called, and draws the
// children of containers as a real drawer must.
class RecordingDrawer : public GuiDrawer {
public:
    // Noted before its children are drawn, so a parent precedes them in `drawn`.
    void DrawContainer(WidgetContainer& c) override { Note("container", c); c.DrawChildren(*this, clip); }
    void DrawCheckBox(CheckBox& w) override { Note("checkbox", w); }
    void DrawTextInput(TextInput& w) override { Note("textinput", w); }
    void DrawList(ListWidget& w) override { Note("list", w); w.DrawChildren(*this, clip); }
    void DrawText(TextWidget& w) override { Note("text", w); }
    void DrawButton(Button& w) override { Note("button", w); }
    void DrawWidget(Widget& w) override { Note("widget", w); }

    void Note(const char* kind, Widget& w)
    {
        drawn.push_back(std::string(kind) + ":" + w.GetName().c_str());
        flags.push_back(w.GetFlags());
    }
    // Passed on to DrawChildren for containers and lists alike.
    bool clip = true;
    std::vector<std::string> drawn;
    std::vector<uint32_t> flags;
};
