#pragma once
#include "gui/WidgetContainer.h"

// A container whose children all cover it whole; the owner shows one at a
// time.
class OverlayContainer : public WidgetContainer {
public:
    OverlayContainer(const String& name, int x, int y, int width, int height);
    // Every child takes the container's size, then the container lays out.
    void Layout() override;
};
