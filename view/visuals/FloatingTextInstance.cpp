/*
 * Moves a text and hands it to the text layer anew on each update, fading it by the life left.
 * Start sets place and life and takes the next height from a counter all texts share.
 */
#include "view/visuals/FloatingTextInstance.h"

#include "core/Vector2.h"
#include "core/Vector3.h"
#include "scene/TextObject.h"

#include <cstdint>

namespace {
const float kOffsets[3] = {-32.0f, -7.0f, 18.0f};
}

FloatingTextInstance::FloatingTextInstance(const String& text, TextObject* textLayer)
    : m_text(text), m_textLayer(textLayer)
{
}

int& FloatingTextInstance::OffsetCounter()
{
    static int counter = 0;
    return counter;
}

bool FloatingTextInstance::Start(const Vector3& position, const Vector3&)
{
    int& counter = OffsetCounter();
    // Callers can write to the counter, so it is folded before it indexes the offsets: 4 becomes
    // 1.
    counter %= 3;
    m_x = position.x;
    m_y = position.y + kOffsets[counter];
    counter = (counter + 1) % 3;
    m_life = kLife;
    return true;
}

bool FloatingTextInstance::Update(float frameTime, RenderList&)
{
    m_x += frameTime * 5.0f;
    m_y += frameTime * 10.0f;
    if (m_textLayer) {
        const Vector2 at(m_x, m_y);
        // With 0.25 left the alpha is 0.25 x 510 = 127; just below 0.5 it nears 255, so the fade
        // begins without a jump.
        if (m_life >= 0.5f)
            m_textLayer->AddText(at, m_text);
        else
            m_textLayer->AddTextColored(at, ColorRGBA{255, 255, 255, static_cast<uint8_t>(m_life * 510.0f)},
                                        m_text);
    }
    m_life -= frameTime;
    return m_life > 0.0f;
}
