/*
 * Registers the members under their XML names whenever an object is constructed, and copies values
 * between objects.
 */
#include "gui/WidgetGfx.h"

WidgetGfx::WidgetGfx() : WidgetGfx("widgetGfx") {}

WidgetGfx::WidgetGfx(const String& tag) : XMLSerializable(tag)
{
    Bind();
}

WidgetGfx::WidgetGfx(const WidgetGfx& other) : XMLSerializable(other), baseSprite(other.baseSprite)
{
    Bind();
    CopyBoundValues(other);
}

WidgetGfx& WidgetGfx::operator=(const WidgetGfx& other)
{
    if (this != &other) {
        XMLSerializable::operator=(other);
        // No Bind here: this object's constructor has already registered its own members.
        CopyBoundValues(other);
        baseSprite = other.baseSprite;
    }
    return *this;
}

WidgetGfx::~WidgetGfx() = default;

void WidgetGfx::Bind()
{
    AddString("widgetName", &widgetName, "");
    AddChild("baseSprite", &baseSprite);
}
