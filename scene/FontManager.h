#pragma once
#include "core/ResourceRegistry.h"
#include "scene/BitmapFont.h"


// The process-wide registry of bitmap fonts, keyed by the file name exactly
// as given ("Font_wide.bmfont" and "font_wide.bmfont" are two fonts).
class FontManager : public ResourceRegistry<BitmapFont> {
public:
    static FontManager& Get();
    using ResourceRegistry<BitmapFont>::Get;

private:
    FontManager() : ResourceRegistry<BitmapFont>(Names::Exact) {}
};
