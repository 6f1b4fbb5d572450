#pragma once
#include "core/String.h"
#include "gui/Widget.h"
#include "render/ColorRGBA.h"
#include "scene/TextObject.h"

#include <functional>
#include <vector>

class SceneNode;

// The screen of the bonus-info panel: the caught bonus's model rocking in a
// viewport of its own, its title underlined and its text wrapped to the
// widget's width, all in one colour that the info panel fades.
class InfoTV : public Widget {
public:
    static const char* const kFont;

    // The text scale is at least 0.5.
    explicit InfoTV(float scale);

    void Draw(GuiDrawer& drawer) override;

    // Words of the text (split at spaces, none empty) gathered into lines
    // whose scaled width stays below maxWidth; a word wider than that stands
    // on a line of its own.
    static std::vector<String> WrapWords(const String& text, float maxWidth,
                                         const std::function<float(const String&)>& scaledWidth);

    String title;
    String text;
    // Not owned: the info panel owns it.
    SceneNode* model = nullptr;
    float time = 0.0f;
    ColorRGBA colour{255, 255, 255, 255};
    float modelFactor = 1.0f;

    float GetScale() const { return m_scale; }
    TextObject& Text() { return m_text; }

private:
    void DrawModel(float left, float bottom, float width, float height);
    // Snapped to whole pixels, as every string of the screen is.
    void Queue(float x, float y, float scaleX, const String& s);

    TextObject m_text;
    float m_scale;
};
