/*
 * Declares a stepping box for a number kept by someone else. The base class does the stepping and
 * formatting for both kinds of number, and the two derived classes add just constructors that bind
 * a float or an int.
 */
#pragma once
#include "gui/WidgetContainer.h"

class Button;
class TextWidget;

// A bound number changed in steps by "++" and "--" buttons (a click, or
// every frame while held with Ctrl).
class Spinner : public WidgetContainer {
public:
    void OnEvent(const GuiEvent& event) override;
    TextWidget& GetValueText() { return *m_valueText; }

protected:
    // A non-null boundInt makes the number an int; otherwise it is treated as a float.
    Spinner(const String& name, int x, int y, int width, int height, const String& plusCaption,
            const String& minusCaption, float minimum, float maximum, float step, float* boundFloat, int* boundInt);
    void Step(bool up);
    String Formatted() const;

    // The limits and the step are floats for both kinds; Step casts them for a bound int.
    float m_minimum;
    float m_maximum;
    float m_step;
    // Not owned, and may be null, in which case there is nothing to step.
    float* m_boundFloat;
    int* m_boundInt;
    bool m_isFloat;
    // These are also added as children; the pointers are kept to compare event targets and to set
    // the text.
    Button* m_plus;
    Button* m_minus;
    TextWidget* m_valueText;
    String m_valueName;
};

class FloatSpinner : public Spinner {
public:
    FloatSpinner(const String& name, int x, int y, int width, int height, const String& plusCaption,
                 const String& minusCaption, float minimum, float maximum, float step, float* value);
};

class IntSpinner : public Spinner {
public:
    IntSpinner(const String& name, int x, int y, int width, int height, const String& plusCaption,
               const String& minusCaption, int minimum, int maximum, int step, int* value);
};
