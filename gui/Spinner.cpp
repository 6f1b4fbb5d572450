/*
 * Steps a number that lives outside the spinner and shows it between two buttons. OnEvent takes
 * the direction from the button, and Step changes the number through the bound pointer and
 * rewrites the text. The text is written at construction and by Step, so a change made directly to
 * the number shows after the next step. The derived constructors choose the kind of number by the
 * pointer they pass on.
 */
#include "gui/Spinner.h"

#include "gui/Button.h"
#include "gui/TextWidget.h"

#include <algorithm>

// The bound number is not owned and must outlive the spinner, as Step reads and writes it through
// the pointer.
Spinner::Spinner(const String& name, int xPos, int yPos, int w, int h, const String& plusCaption,
                 const String& minusCaption, float minimum, float maximum, float step, float* boundFloat,
                 int* boundInt)
    : WidgetContainer(name, xPos, yPos, w, h), m_minimum(minimum), m_maximum(maximum), m_step(step),
      m_boundFloat(boundFloat), m_boundInt(boundInt), m_isFloat(boundInt == nullptr), m_valueName(name + ".value")
{
    // Thirds are whole pixels: a height of 50 gives three parts of 16 and leaves 2 pixels unused
    // at the bottom.
    const int third = h / 3;
    m_plus = new Button(name + ".++", 0, 0, w, third, plusCaption);
    m_valueText = new TextWidget(m_valueName, 0, third, w, third, Formatted());
    m_minus = new Button(name + ".--", 0, 2 * third, w, third, minusCaption);
    m_plus->countsBothClicks = true;
    m_minus->countsBothClicks = true;
    AddChild(m_plus);
    AddChild(m_valueText);
    AddChild(m_minus);
    m_plus->AddListener(this);
    m_minus->AddListener(this);
}

// A spinner bound to nothing shows 0.00 or 0, depending on its kind.
String Spinner::Formatted() const
{
    String text;
    if (m_isFloat)
        text.Format("%.2f", m_boundFloat ? static_cast<double>(*m_boundFloat) : 0.0);
    else
        text.Format("%d", m_boundInt ? *m_boundInt : 0);
    return text;
}

void Spinner::Step(bool up)
{
    // A range whose maximum lies below its minimum (an empty list to choose
    // from) holds only the minimum; a step never moves the value against
    // its direction, so a value already beyond a limit stays where it is.
    const float minimum = m_minimum;
    const float maximum = m_maximum < m_minimum ? m_minimum : m_maximum;
    if (m_isFloat && m_boundFloat) {
        float& value = *m_boundFloat;
        // The last step is cut short at the limit: with a maximum of 1 and a step of 0.3, a value
        // of 0.9 becomes 1.
        if (up && value < maximum)
            value = std::min(value + m_step, maximum);
        else if (!up && value > minimum)
            value = std::max(value - m_step, minimum);
    } else if (!m_isFloat && m_boundInt) {
        int& value = *m_boundInt;
        // An IntSpinner's limits and step were stored as floats, which hold whole numbers exactly
        // up to 16777216, so within that range the casts give back the numbers passed in.
        const int step = static_cast<int>(m_step);
        const int low = static_cast<int>(minimum);
        const int high = static_cast<int>(maximum);
        if (up && value < high)
            value = std::min(value + step, high);
        else if (!up && value > low)
            value = std::max(value - step, low);
    }
    m_valueText->text = Formatted();
}

void Spinner::OnEvent(const GuiEvent& e)
{
    const bool acts = e.code == GuiEvent::Click || (e.code == GuiEvent::Held && e.IsCtrlDown());
    if (!acts)
        return;
    if (e.target == m_plus)
        Step(true);
    else if (e.target == m_minus)
        Step(false);
}

// Passing no int pointer is what makes the base treat the number as a float, even when value is
// null; steps then change nothing.
FloatSpinner::FloatSpinner(const String& name, int xPos, int yPos, int w, int h, const String& plusCaption,
                           const String& minusCaption, float minimum, float maximum, float step, float* value)
    : Spinner(name, xPos, yPos, w, h, plusCaption, minusCaption, minimum, maximum, step, value, nullptr)
{
}

IntSpinner::IntSpinner(const String& name, int xPos, int yPos, int w, int h, const String& plusCaption,
                       const String& minusCaption, int minimum, int maximum, int step, int* value)
    : Spinner(name, xPos, yPos, w, h, plusCaption, minusCaption, static_cast<float>(minimum),
              static_cast<float>(maximum), static_cast<float>(step), nullptr, value)
{
    // An int spinner bound to nothing still formats as an int.
    m_isFloat = false;
    // The base constructor has already written the text, as 0.00 when value is null, so it is
    // formatted again once the flag is right.
    m_valueText->text = Formatted();
}
