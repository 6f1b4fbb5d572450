#pragma once
#include "core/RefPtr.h"
#include "core/String.h"
#include "core/Vector2.h"
#include "render/ColorRGBA.h"
#include "render/Mesh.h"
#include "render/MeshInstance.h"
#include "render/OwnerDrawable.h"
#include "scene/BitmapFont.h"
#include "scene/TextEntry.h"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

class RenderList;

// A per-frame queue of strings drawn with one bitmap font: callers queue
// strings, submit the object's render item, and when the font's shader runs
// "OwnerDraw" the object draws every queued string, each in one call, and
// empties the queue. A string's laid-out quads are kept while it is queued
// frame after frame, and dropped after a frame that drew strings but not it.
// An object drawn once a frame needs nothing more: each draw of strings ends
// its frame. A GUI drawer draws its fonts once per widget, so it brackets
// its frame with BeginFrame and EndFrame instead.
class TextObject : public OwnerDrawable {
public:
    TextObject();
    // Releases the font.
    ~TextObject() override;
    TextObject(const TextObject&) = delete;
    TextObject& operator=(const TextObject&) = delete;

    // Draws every queued entry in order, then empties the queue.
    void OwnerDraw(int number) override;

    // Between these the draws keep every layout; EndFrame drops those that
    // no draw since BeginFrame used, whether or not any string was drawn.
    // Pairs may nest: the outermost EndFrame ends the frame.
    void BeginFrame();
    void EndFrame();

    // Releases the current font and takes the named one. False (and no font)
    // when it cannot be loaded or has no shader to draw it with.
    bool SetFont(const String& fileName);

    void AddTextFull(const Vector2& position, const ColorRGBA& colour, const Vector2& scale, const String& text);
    void AddText(const Vector2& position, const String& text);
    void AddTextColored(const Vector2& position, const ColorRGBA& colour, const String& text);

    // Submits the render item. Without a font nothing is submitted and the
    // queue is dropped, since it could never be drawn.
    void AddToRenderList(RenderList& list);

    // The font's cell height, 0 without a font.
    int32_t GetFontHeight() const;
    // The font's width of the text, 0 without a font.
    int32_t TextWidth(const String& text) const;

    BitmapFont* GetFont() const { return m_font.Get(); }
    const std::vector<TextEntry>& Entries() const { return m_entries; }
    MeshInstance& Item() { return m_item; }
    // The strings laid out at the moment.
    size_t LaidOutCount() const { return m_laidOut.size(); }
    // How many strings have been laid out so far.
    size_t LayoutsMade() const { return m_layoutsMade; }

private:
    struct LaidOut {
        std::vector<BitmapFont::Corner> quads;
        bool used = false;
    };
    const LaidOut& LaidOutText(const String& text);
    void DropUnusedLayouts();

    std::vector<TextEntry> m_entries;
    std::unordered_map<std::string, LaidOut> m_laidOut;
    RefPtr<BitmapFont> m_font;
    // Stays empty; it only gives the render item a mesh.
    Mesh m_mesh;
    MeshInstance m_item;
    int m_frameDepth = 0;
    size_t m_layoutsMade = 0;
};
