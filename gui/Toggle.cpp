/*
 * Binds a bool to a child button: that button's queued Click comes back to OnEvent at the flush,
 * which inverts the bool and swaps the caption.
 */
#include "gui/Toggle.h"

#include "gui/Button.h"

Toggle::Toggle(const String& name, int xPos, int yPos, int w, int h, const String& trueCaption,
               const String& falseCaption, bool* flag)
    : WidgetContainer(name, xPos, yPos, w, h), m_flag(flag), m_trueCaption(trueCaption), m_falseCaption(falseCaption)
{
    // A null flag shows the false caption, and clicks then change nothing.
    m_button = new Button(name, 3, 3, w - 6, h - 6, flag && *flag ? trueCaption : falseCaption);
    // Each click turns the value over.
    m_button->countsBothClicks = true;
    AddChild(m_button);
    m_button->AddListener(this);
}

void Toggle::OnEvent(const GuiEvent& e)
{
    if (e.code != GuiEvent::Click || e.target != m_button || !m_flag)
        return;
    *m_flag = !*m_flag;
    m_button->caption = *m_flag ? m_trueCaption : m_falseCaption;
}
