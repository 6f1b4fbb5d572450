/*
 * Queues strings for one bitmap font and draws them when the renderer calls back through
 * OwnerDraw. Callers set a font, add text and then submit the item. Laid-out quads are cached by
 * the text alone, so a string repeated at another position, colour or scale reuses its layout. A
 * used flag on each layout, set by drawing and cleared by the sweep, decides what survives into
 * the next frame.
 */
#include "scene/TextObject.h"

#include "core/Log.h"
#include "render/RenderList.h"
#include "render/Shader.h"
#include "scene/BitmapFont.h"

TextObject::TextObject()
{
    // The item keeps pointers to this object and its mesh, so the object must stay at one address.
    m_item.SetMesh(&m_mesh);
    m_item.owner = this;
}

TextObject::~TextObject() = default;

void TextObject::OwnerDraw(int)
{
    // A draw without strings (a second owner-draw command in one frame)
    // keeps the layouts for the next frame's strings.
    if (m_entries.empty())
        return;
    if (m_font)
        for (const TextEntry& entry : m_entries)
            m_font->DrawLaidOut(entry, LaidOutText(entry.text).quads);
    m_entries.clear();
    if (m_frameDepth == 0)
        DropUnusedLayouts();
}

void TextObject::BeginFrame()
{
    ++m_frameDepth;
}

void TextObject::EndFrame()
{
    // An EndFrame without a matching BeginFrame does nothing, so the depth never goes negative.
    if (m_frameDepth > 0 && --m_frameDepth == 0)
        DropUnusedLayouts();
}

const TextObject::LaidOut& TextObject::LaidOutText(const String& text)
{
    // One lookup both finds and inserts; only a newly inserted entry is laid out. The caller must
    // have a font.
    const auto found = m_laidOut.try_emplace(std::string(text.c_str(), text.length()));
    LaidOut& laidOut = found.first->second;
    if (found.second) {
        m_font->LayOut(text, laidOut.quads);
        ++m_layoutsMade;
    }
    laidOut.used = true;
    return laidOut;
}

void TextObject::DropUnusedLayouts()
{
    for (auto it = m_laidOut.begin(); it != m_laidOut.end();) {
        if (!it->second.used) {
            it = m_laidOut.erase(it);
        } else {
            // Clearing the flag makes each layout earn its place again: without a draw before the
            // next sweep it is erased.
            it->second.used = false;
            ++it;
        }
    }
}

bool TextObject::SetFont(const String& fileName)
{
    m_font.Reset();
    // The layouts were made by the old font. Queued strings stay and are drawn with the new one.
    m_laidOut.clear();
    // The item must not go on drawing with the previous font's shader.
    m_item.SetShader(nullptr);
    m_item.variant = nullptr;

    RefPtr<BitmapFont> font(BitmapFont::Load(fileName));
    if (!font)
        return false;
    if (!font->GetShader()) {
        Log::Printf("TextObject::SetFont : Font '%s' has no shader", fileName.c_str());
        // Letting go of it frees it when nobody else counted it.
        return false;
    }
    m_item.SetShader(font->GetShader());
    m_item.variant = font->GetShader();
    m_font = std::move(font);
    return true;
}

void TextObject::AddTextFull(const Vector2& position, const ColorRGBA& colour, const Vector2& scale, const String& text)
{
    TextEntry entry;
    entry.x = position.x;
    entry.y = position.y;
    entry.scaleX = scale.x;
    entry.scaleY = scale.y;
    entry.colour = colour;
    entry.text = text;
    m_entries.push_back(entry);
}

void TextObject::AddText(const Vector2& position, const String& text)
{
    AddTextFull(position, ColorRGBA{255, 255, 255, 255}, Vector2(1.0f, 1.0f), text);
}

void TextObject::AddTextColored(const Vector2& position, const ColorRGBA& colour, const String& text)
{
    AddTextFull(position, colour, Vector2(1.0f, 1.0f), text);
}

void TextObject::AddToRenderList(RenderList& list)
{
    if (!m_font || !m_item.GetShader()) {
        m_entries.clear();
        return;
    }
    list.AddItem(&m_item);
}

int32_t TextObject::GetFontHeight() const
{
    return m_font ? m_font->CellHeight() : 0;
}

int32_t TextObject::TextWidth(const String& text) const
{
    return m_font ? m_font->TextWidth(text) : 0;
}
