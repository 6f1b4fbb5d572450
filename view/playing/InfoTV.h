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
// widget's width, all in one colour that the info panel fades. The strings
// are placed again only when the title, the text or the rectangle changes.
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

    // How many times the strings have been placed so far.
    int Placements() const { return m_placements; }

private:
    // One string of the screen where it goes, snapped to whole pixels.
    struct Line {
        Vector2 at;
        float scaleX;
        String text;
    };
    void DrawModel(float left, float bottom, float width, float height);
    // The title's underline and the title, then the text's lines, in the
    // rectangle.
    void PlaceLines(float left, float top, float width);
    void Place(float x, float y, float scaleX, const String& s);

    TextObject m_text;
    float m_scale;
    std::vector<Line> m_lines;
    // What the lines were placed from.
    bool m_placed = false;
    String m_placedTitle;
    String m_placedText;
    float m_placedBox[3] = {};
    int m_placements = 0;
};
