/*
 * Keeps a content list and a bar of five buttons in step. The shared state is the content list's
 * scroll, which runs from 0 at the top to minus the overflow at the bottom. Button events reach
 * OnEvent, which works out a new scroll; SetScroll limits it, stores it and weights the two page
 * areas so that the indicator sits at the matching place. A new item or a new layout changes the
 * overflow or the track, so both work out the scroll and the indicator's size again.
 */
#include "gui/ScrollList.h"

#include "gui/Button.h"
#include "gui/ListWidget.h"

#include <algorithm>

ScrollList::ScrollList(const String& name, int xPos, int yPos, int w, int h, float elevatorWidth, float buttonHeight)
    : GridWidget(name, xPos, yPos, w, h, 1, 2), m_buttonHeight(buttonHeight)
{
    m_content = new ListWidget(name + ".list", 0, 0, static_cast<int>(static_cast<float>(w) - elevatorWidth), h);
    const String elevatorName = name + ".elevator";
    m_elevator = new GridWidget(elevatorName, 0, 0, 0, 0, 5, 1);
    m_up = new Button(elevatorName + ".up", "+");
    m_pageUp = new Button(elevatorName + ".pgup", "");
    m_indicator = new Button(elevatorName + ".indicator", "<>");
    m_pageDown = new Button(elevatorName + ".pgdown", "");
    m_down = new Button(elevatorName + ".down", "-");
    for (Button* step : {m_up, m_pageUp, m_indicator, m_pageDown, m_down})
        step->countsBothClicks = true;

    SetRow(0, 1.0f, 0, 3, 3);
    SetColumn(0, 1.0f, 0, 3, 0);
    SetColumn(1, 0.0f, static_cast<int>(elevatorWidth), 0, 3);
    SetCell(0, 0, m_content, 192);
    SetCell(0, 1, m_elevator, 192);

    const int button = static_cast<int>(buttonHeight);
    m_elevator->SetColumn(0, 1.0f, 0, 0, 0);
    // Rows 0, 2 and 4 have heights in pixels, while rows 1 and 3 share what is left by weight.
    // SetScroll moves the indicator by changing those two weights.
    m_elevator->SetRow(0, 0.0f, button, 0, 0);
    m_elevator->SetRow(1, 0.0f, 0, 0, 0);
    m_elevator->SetRow(2, 0.0f, button, 0, 0);
    m_elevator->SetRow(3, 1.0f, 0, 0, 0);
    m_elevator->SetRow(4, 0.0f, button, 0, 0);
    m_elevator->SetCell(0, 0, m_up, 192);
    m_elevator->SetCell(1, 0, m_pageUp, 192);
    m_elevator->SetCell(2, 0, m_indicator, 192);
    m_elevator->SetCell(3, 0, m_pageDown, 192);
    m_elevator->SetCell(4, 0, m_down, 192);

    for (Button* b : {m_pageUp, m_pageDown, m_up, m_down, m_indicator})
        b->AddListener(this);
    // There are no items yet, so the overflow is not positive and both page areas get no weight.
    SetScroll(0.0f);
    Layout();
}

// A visible height of 100 with content of 250 gives a fraction of 0.4 and an overflow of 150.
// Content shorter than the list makes the overflow negative, and an empty list has a fraction of
// 1, which avoids dividing by zero.
void ScrollList::Measure(float& fraction, float& over) const
{
    const float visible = static_cast<float>(m_content->height);
    const float content = m_content->GetContentHeight();
    over = content - visible;
    fraction = content > 0.0f ? visible / content : 1.0f;
}

void ScrollList::AddItem(Widget* item)
{
    if (!item)
        return;
    m_content->AddChild(item);
    // The item changed the overflow, so the same scroll now stands for another indicator position.
    SetScroll(m_content->scroll);
    SizeIndicator();
    m_elevator->Layout();
}

void ScrollList::SizeIndicator()
{
    const float content = m_content->GetContentHeight();
    const float share = content > 0.0f ? std::min(1.0f, static_cast<float>(m_content->height) / content) : 1.0f;
    // An elevator 200 high with buttons of 20 has a track of 160; at a share of 0.4 the indicator
    // is 64 high. It does not go below 12 pixels, however long the content is.
    const float track = static_cast<float>(m_elevator->height) - 2.0f * m_buttonHeight;
    const int size = std::max(12, static_cast<int>(track * share));
    m_elevator->SetRow(2, 0.0f, size, 0, 0);
}

void ScrollList::Layout()
{
    // The grid goes first because it sizes the content list and the elevator, whose heights the
    // steps below read.
    GridWidget::Layout();
    // The indicator was sized for the track of the last layout; a list whose
    // content fits has no page areas to take up a longer track.
    SizeIndicator();
    SetScroll(m_content->scroll);
    m_elevator->Layout();
}

void ScrollList::Clear()
{
    SetFocus(nullptr);
    m_content->ClearChildren();
}

void ScrollList::SetScroll(float s)
{
    float fraction = 1.0f, over = 0.0f;
    Measure(fraction, over);
    if (s > 0.0f)
        s = 0.0f;
    else if (s < -over)
        s = -over;
    // Heights are whole pixels, so this tells whether the content overflows: over is then at least
    // 1 and fraction below 1, while for content that fits over is at most 0 and fraction at least
    // 1. It also keeps the division below from a zero overflow.
    if (fraction < over) {
        m_content->scroll = s;
        m_scroll = s;
        // A scroll of -60 with an overflow of 150 gives the upper page area a weight of 0.4 and
        // the lower one 0.6.
        const float scrolled = -s / over;
        m_elevator->SetRow(1, scrolled, 0, 0, 0);
        m_elevator->SetRow(3, 1.0f - scrolled, 0, 0, 0);
        m_elevator->Layout();
    } else {
        // The content's scroll is not written here; PlaceChildren sets it to 0 when it finds that
        // the content fits.
        m_elevator->SetRow(1, 0.0f, 0, 0, 0);
        m_elevator->SetRow(3, 0.0f, 0, 0, 0);
    }
}

// The selection is the content list's focus, so Select and a press on an item change the same
// state.
Widget* ScrollList::GetSelected() const
{
    return m_content->GetFocus();
}

void ScrollList::Select(Widget* item)
{
    m_content->SetFocus(item);
}

void ScrollList::OnEvent(const GuiEvent& e)
{
    float fraction = 1.0f, over = 0.0f;
    Measure(fraction, over);
    const float scroll = m_content->scroll;
    if (e.code == GuiEvent::Click) {
        if (m_pageStepArmed && e.target == m_pageUp) {
            m_pageStepArmed = false;
            // With a fraction of 0.4 and an overflow of 150 a page step is 60 pixels; a step
            // button moves a tenth of that, 6 pixels, for each Held event.
            SetScroll(scroll + fraction * over);
        } else if (m_pageStepArmed && e.target == m_pageDown) {
            m_pageStepArmed = false;
            SetScroll(scroll - fraction * over);
        }
        return;
    }
    m_pageStepArmed = true;
    if (e.code == GuiEvent::Held) {
        // The first Held on the indicator records where the drag began. Later ones match no
        // branch, and the Position events do the scrolling until Up.
        if (e.target == m_indicator && !m_dragging) {
            m_dragging = true;
            m_dragStartY = e.y;
            m_dragStartScroll = scroll;
        } else if (e.target == m_up) {
            SetScroll(scroll + 0.1f * fraction * over);
        } else if (e.target == m_down) {
            SetScroll(scroll - 0.1f * fraction * over);
        }
    } else if (e.code == GuiEvent::Up) {
        m_dragging = false;
    } else if (e.code == GuiEvent::Position && m_dragging) {
        // The two page areas together are the distance the indicator can travel. With 96 pixels of
        // travel and an overflow of 150, dragging down by 32 scrolls 50 pixels from the scroll at
        // the start of the drag.
        const float track = static_cast<float>(m_pageUp->height + m_pageDown->height);
        if (track > 0.0f)
            SetScroll(m_dragStartScroll - over * static_cast<float>(e.y - m_dragStartY) / track);
    }
}
