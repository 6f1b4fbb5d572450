/*
 * Draws the bonus model first and the strings over it. Draw compares the title, text and rectangle
 * with those of the last placement and calls PlaceLines only on a difference; the stored lines are
 * then handed to the text object on every draw. DrawModel borrows the shared camera and the GL
 * viewport, and has to put both back before the text is drawn.
 */
#include "view/playing/InfoTV.h"

#include "core/Matrix4.h"
#include "render/Camera.h"
#include "render/OGL.h"
#include "render/RenderList.h"
#include "scene/SceneNode.h"
#include "view/playing/HudRect.h"

#include <GL/gl.h>

#include <cmath>

const char* const InfoTV::kFont = "data/gui/smallfont/font.bmfont";

namespace {

// Rounds to the nearest pixel for positions from zero up: 10.4 gives 10, 10.5 gives 11.
float Snap(float v)
{
    return std::trunc(v + 0.5f);
}

} // namespace

InfoTV::InfoTV(float scale) : Widget("game.main.right.infoWidget.TV", 0, 0, 0, 0), m_scale(scale < 0.5f ? 0.5f : scale)
{
    m_text.SetFont(kFont);
}

std::vector<String> InfoTV::WrapWords(const String& text, float maxWidth,
                                      const std::function<float(const String&)>& scaledWidth)
{
    std::vector<String> words;
    const std::string& s = text.Std();
    size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && s[i] == ' ')
            ++i;
        size_t end = i;
        while (end < s.size() && s[end] != ' ')
            ++end;
        // Trailing spaces leave an empty range here, which must not become a word.
        if (end > i)
            words.push_back(String(s.substr(i, end - i)));
        i = end;
    }
    std::vector<String> lines;
    if (words.empty())
        return lines;
    String line = words[0];
    for (size_t w = 1; w < words.size(); ++w) {
        const String joined = line + " " + words[w];
        // The comparison is strict: at a maxWidth of 100, a joined line of exactly 100 breaks
        // before the new word. A single word is never measured, so it is never split.
        if (scaledWidth(joined) < maxWidth) {
            line = joined;
        } else {
            lines.push_back(line);
            line = words[w];
        }
    }
    if (!line.empty())
        lines.push_back(line);
    return lines;
}

void InfoTV::Place(float x, float y, float scaleX, const String& s)
{
    m_lines.push_back(Line{Vector2(Snap(x), Snap(y)), scaleX, s});
}

void InfoTV::DrawModel(float left, float bottom, float w, float h)
{
    Camera* camera = rnd::OGL::GetInstance().GetCamera();
    if (!camera)
        return;
    const Vector3 kept = camera->GetPosition();
    // Leaves two pixels free on each side, so a width of 100 gives 96. Draw's check for more than
    // 4 keeps these sizes from going negative.
    glViewport(GLint(std::trunc(left + 2.0f)), GLint(std::trunc(bottom + 2.0f)), GLsizei(std::trunc(w - 4.0f)),
               GLsizei(std::trunc(h - 4.0f)));
    camera->SetPosition(Vector3(0, 2, 10));
    model->SetScale(modelFactor);
    Matrix4 identity;
    identity.SetIdentity();
    // Starting from the identity each time keeps the rotation from adding up over the frames.
    model->SetMatrix(identity);
    model->RotateX(std::cos(2.0f * time));
    model->Update(0.0f);
    RenderList list;
    list.AddPreRender(model);
    list.Execute(0.0f);
    const int32_t* viewport = camera->GetViewport();
    // Without this, whatever is drawn next would be squeezed into the model's small viewport.
    glViewport(0, 0, viewport[2], viewport[3]);
    camera->SetPosition(kept);
}

void InfoTV::PlaceLines(float left, float top, float width)
{
    m_lines.clear();
    const float fontHeight = float(m_text.GetFontHeight());
    if (!title.empty()) {
        const float underscore = float(m_text.TextWidth("_"));
        // The underline is one underscore stretched to the title plus three spaces: 120 over an
        // underscore of 8 gives 15. A font without a width for it gives 0 instead of a division by
        // zero.
        const float ratio = underscore > 0.0f ? float(m_text.TextWidth(title + "   ")) / underscore : 0.0f;
        const float y = top - std::trunc(fontHeight * m_scale + 3.5f);
        // Centred between margins of 4 pixels: in a width of 208, a string 100 wide starts 54 from
        // the left.
        Place(((width - 8.0f) - underscore * m_scale * ratio) / 2.0f + left + 4.0f, y, m_scale * ratio, "_");
        Place(((width - 8.0f) - float(m_text.TextWidth(title)) * m_scale) / 2.0f + left + 4.0f, y, m_scale, title);
    }
    if (!text.empty()) {
        float y = top - ((2.0f * fontHeight + 3.0f) * m_scale + 3.5f);
        // A font height of 20 at scale 1 gives steps of 15 pixels, taken off y because y points
        // up.
        const float step = std::trunc(0.75f * fontHeight * m_scale + 0.5f);
        const auto lineWidth = [this](const String& s) { return float(m_text.TextWidth(s)) * m_scale; };
        for (const String& line : WrapWords(text, width - 8.0f, lineWidth)) {
            Place(((width - 8.0f) - lineWidth(line)) / 2.0f + left + 4.0f, y, m_scale, line);
            y -= step;
        }
    }
}

void InfoTV::Draw(GuiDrawer&)
{
    const HudRect r = HudRect::Of(*this);
    if (model && r.width > 4.0f && r.height > 4.0f)
        DrawModel(r.cx - r.width / 2.0f, r.cy - r.height / 2.0f, r.width, r.height);

    // Colour is left out because it is applied at each draw, so a fade places nothing again.
    // Height is left out because no line depends on it.
    if (!m_placed || title != m_placedTitle || text != m_placedText || r.left != m_placedBox[0] ||
        r.top != m_placedBox[1] || r.width != m_placedBox[2]) {
        PlaceLines(r.left, r.top, r.width);
        m_placed = true;
        m_placedTitle = title;
        m_placedText = text;
        m_placedBox[0] = r.left;
        m_placedBox[1] = r.top;
        m_placedBox[2] = r.width;
        ++m_placements;
    }
    for (const Line& line : m_lines)
        m_text.AddTextFull(line.at, colour, Vector2(line.scaleX, m_scale), line.text);
    RenderList list;
    m_text.AddToRenderList(list);
    list.Execute(0.0f);
}
