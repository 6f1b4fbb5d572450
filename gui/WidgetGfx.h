#pragma once
#include "core/String.h"
#include "core/XMLSerializable.h"
#include "gui/GuiSprite.h"

// The skin of one widget by its full dotted name: its normal look. Entries
// live by value in growable arrays, so every copy (a vector moving its
// items included) binds its own members before it takes the values.
class WidgetGfx : public XMLSerializable {
public:
    WidgetGfx();
    WidgetGfx(const WidgetGfx& other);
    WidgetGfx& operator=(const WidgetGfx& other);
    ~WidgetGfx() override;

    String widgetName;
    GuiSprite baseSprite;

protected:
    explicit WidgetGfx(const String& tag);

private:
    void Bind();
};
