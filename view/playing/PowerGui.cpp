/*
 * Slides the children of the HUD column in and out and stacks the visible ones. Each child has an
 * entry with its own offset, which Update moves before it assigns the vertical places.
 */
#include "view/playing/PowerGui.h"

PowerGui::PowerGui() : WidgetContainer("game.main.right.powergui", 0, 0, 0, 0) {}

PowerGui::~PowerGui() = default;

void PowerGui::Layout()
{
    for (Widget* child : m_children)
        child->width = width;
    WidgetContainer::Layout();
}

void PowerGui::AddChild(Widget* child)
{
    // Tested before and after the base call, so a child added twice or not taken gets no second or
    // stray entry.
    const bool added = child && !HasChild(child);
    WidgetContainer::AddChild(child);
    if (added && HasChild(child))
        m_entries.push_back(Entry{child, float(width)});
}

void PowerGui::Update(float dt)
{
    for (Entry& entry : m_entries) {
        Widget* child = entry.child;
        if (!HasChild(child))
            continue;
        if (!entry.shown && child->IsActive()) {
            entry.shown = true;
            entry.slidingIn = true;
            entry.offset = float(width);
        } else if (entry.shown && !child->IsActive()) {
            entry.shown = false;
            entry.slidingOut = true;
        } else if (entry.slidingOut && child->IsActive()) {
            // Caught again on its way out (the HUD no longer hides it): it
            // turns round from where it is.
            entry.slidingOut = false;
            entry.slidingIn = true;
        }
        // A child 200 wide moves 8 pixels in a frame of 0.02 seconds.
        const float step = 2.0f * float(child->GetWidth()) * dt;
        // Sliding in is tested first: a child hidden halfway in completes its entrance, then
        // leaves from 0.
        if (entry.slidingIn) {
            child->Show();
            entry.shown = true;
            entry.offset -= step;
            child->x = int(entry.offset);
            if (entry.offset < 0.0f) {
                // At rest at 0, so that a slide out moves from the first frame.
                entry.slidingIn = false;
                entry.offset = 0.0f;
                child->x = 0;
            }
        } else if (entry.slidingOut) {
            // Shown again so that it stays visible while leaving; unless the HUD hides it again
            // before the next Update, it turns back.
            child->Show();
            entry.shown = true;
            entry.offset += step;
            child->x = int(entry.offset);
            if (entry.offset > float(child->GetWidth())) {
                entry.slidingOut = false;
                entry.shown = false;
                child->Hide();
            }
        }
    }
    // Entries not shown leave no gap: heights 40 and 30 give y 0 and 40.
    int y = 0;
    for (const Entry& entry : m_entries) {
        if (!entry.shown || !HasChild(entry.child))
            continue;
        entry.child->y = y;
        y += entry.child->GetHeight();
    }
}
