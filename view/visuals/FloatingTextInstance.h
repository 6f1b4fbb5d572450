#pragma once
#include "core/String.h"
#include "view/visuals/EffectInstance.h"

class TextObject;

// A text that drifts up and to the right for two seconds and fades out over
// its last half second. Texts started one after another take three heights
// in turn, so that texts of the same moment do not cover each other.
class FloatingTextInstance : public EffectInstance {
public:
    static constexpr float kLife = 2.0f;

    // The text layer is not owned.
    FloatingTextInstance(const String& text, TextObject* textLayer);

    bool Update(float frameTime, RenderList& renderList) override;
    // position in window coordinates (y up); the direction is not used.
    bool Start(const Vector3& position, const Vector3& direction) override;

    float GetX() const { return m_x; }
    float GetY() const { return m_y; }
    float GetLife() const { return m_life; }
    const String& GetText() const { return m_text; }

    // The process-wide turn of the three heights (0, 1 or 2 next).
    static int& OffsetCounter();

private:
    float m_life = kLife;
    String m_text;
    float m_x = 0.0f;
    float m_y = 0.0f;
    TextObject* m_textLayer;
};
