#pragma once
#include "core/Vector2.h"
#include "gui/ListWidget.h"
#include "gui/QalGuiDrawerBase.h"
#include "gui/Widget.h"
#include "gui/WidgetContainer.h"

#include <gtest/gtest.h>

#include <algorithm>

// Draws the windows as the real drawers walk them, without OpenGL: lists
// place their entries, containers their children.
class WalkingDrawer : public QalGuiDrawerBase {
public:
    using QalGuiDrawerBase::QalGuiDrawerBase;
    void DrawContainer(WidgetContainer& c) override { c.DrawChildren(*this, false); }
    void DrawCheckBox(CheckBox&) override {}
    void DrawTextInput(TextInput&) override {}
    void DrawList(ListWidget& list) override { list.DrawChildren(*this, true); }
    void DrawText(TextWidget&) override {}
    void DrawButton(Button&) override {}
    void DrawWidget(Widget&) override {}
};

// The middle of the part of the widget that its containers show, as a
// fraction of a screen of that size (y down, as the mouse gives it); false
// when no part of it shows.
inline bool ShownMiddle(const Widget& w, int screenWidth, int screenHeight, Vector2& at)
{
    int left = w.GetAbsoluteX(), top = w.GetAbsoluteY();
    int right = left + w.width, bottom = top + w.height;
    for (const Widget* up = w.GetParent(); up; up = up->GetParent()) {
        left = std::max(left, up->GetAbsoluteX());
        top = std::max(top, up->GetAbsoluteY());
        right = std::min(right, up->GetAbsoluteX() + up->width);
        bottom = std::min(bottom, up->GetAbsoluteY() + up->height);
    }
    if (left + 1 >= right || top + 1 >= bottom)
        return false;
    at = Vector2((float(left + right) * 0.5f) / float(screenWidth), (float(top + bottom) * 0.5f) / float(screenHeight));
    return true;
}
