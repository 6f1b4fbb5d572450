#pragma once

class WidgetContainer;
class CheckBox;
class TextInput;
class ListWidget;
class TextWidget;
class Button;
class Widget;

// How every widget kind looks: each widget's Draw calls exactly one of these
// with itself. A drawer that draws a container calls its DrawChildren.
class GuiDrawer {
public:
    virtual ~GuiDrawer() = default;
    virtual void DrawContainer(WidgetContainer& container) = 0;
    virtual void DrawCheckBox(CheckBox& box) = 0;
    virtual void DrawTextInput(TextInput& input) = 0;
    virtual void DrawList(ListWidget& list) = 0;
    virtual void DrawText(TextWidget& text) = 0;
    virtual void DrawButton(Button& button) = 0;
    virtual void DrawWidget(Widget& widget) = 0;
};
