#pragma once
#include "gui/WidgetContainer.h"

#include <vector>

// The upper part of the HUD column: holds the status and weapon widgets and
// the power-up bars, and slides each in from the right when it becomes
// active and out again when it stops being active, stacking the shown ones
// from the top; one that becomes active again on its way out turns back from
// where it is. The HUD shows and hides the children; the panel only moves
// them.
class PowerGui : public WidgetContainer {
public:
    PowerGui();
    ~PowerGui() override;
    PowerGui(const PowerGui&) = delete;
    PowerGui& operator=(const PowerGui&) = delete;

    // Every child takes the panel's width, then the container lays them out.
    void Layout() override;
    // Adds the child and an entry that starts off the panel, not shown.
    void AddChild(Widget* child) override;
    // One frame: a slide takes half a second (two widths per second).
    void Update(float dt);

private:
    struct Entry {
        Widget* child;
        float offset;
        bool shown = false;
        bool slidingIn = false;
        bool slidingOut = false;
    };
    std::vector<Entry> m_entries;
};
