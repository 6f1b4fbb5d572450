#pragma once
#include "core/String.h"
#include "render/ColorRGBA.h"

// One string queued for drawing with a bitmap font.
struct TextEntry {
    float x = 0.0f;
    float y = 0.0f;
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    ColorRGBA colour{255, 255, 255, 255};
    String text;
};
