#pragma once
#include "gui/GridWidget.h"

class Button;
class ListWidget;

// A list with a scroll bar: step buttons, page areas and a draggable
// indicator sized by the visible share of the content.
class ScrollList : public GridWidget {
public:
    ScrollList(const String& name, int x, int y, int width, int height, float elevatorWidth, float buttonHeight);

    void OnEvent(const GuiEvent& event) override;
    // Lays out at the size the list has now, which its cell may have
    // changed since it was built: the indicator and the page areas fill the
    // track between the step buttons.
    void Layout() override;
    // The item is owned by the content list.
    void AddItem(Widget* item);
    // Deletes every item.
    void Clear();
    void SetScroll(float scroll);
    // The last item pressed.
    Widget* GetSelected() const;
    void Select(Widget* item);

    ListWidget& GetContent() { return *m_content; }
    GridWidget& GetElevator() { return *m_elevator; }
    Button& GetIndicator() { return *m_indicator; }

private:
    // The visible share of the content and the overflow in pixels.
    void Measure(float& fraction, float& over) const;
    // The indicator's height from the visible share and the track.
    void SizeIndicator();

    ListWidget* m_content;
    Button* m_up;
    Button* m_down;
    Button* m_pageUp;
    Button* m_pageDown;
    Button* m_indicator;
    GridWidget* m_elevator;
    float m_buttonHeight;
    float m_scroll = 0.0f;
    // A page step needs a non-click event since the last one, so one press
    // moves one page.
    bool m_pageStepArmed = true;
    bool m_dragging = false;
    int m_dragStartY = 0;
    float m_dragStartScroll = 0.0f;
};
