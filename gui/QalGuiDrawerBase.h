#pragma once
#include "core/String.h"
#include "gui/ButtonGfx.h"
#include "gui/CheckboxGfx.h"
#include "gui/GuiDrawer.h"
#include "gui/GuiFrame.h"
#include "gui/GuiSprite.h"
#include "gui/TextGfx.h"
#include "gui/Widget.h"
#include "gui/WidgetCache.h"
#include "gui/WidgetGfx.h"
#include "render/Mesh.h"
#include "render/MeshInstance.h"
#include "render/OwnerDrawable.h"
#include "render/RenderList.h"
#include "render/Renderable.h"

#include <cstddef>
#include <memory>
#include <vector>

class Shader;
class TextInput;
class WindowStack;

// The common base of the skinned drawers. Queued on a view's render list it
// adds one item whose shader ("data/gui/gui.shader") runs "OwnerDraw"; from
// there the concrete drawer draws every window of its stack, submitting each
// sprite and text to a private render list executed at once, so the GUI
// appears in widget order over the scene. The four gfx lists skin the
// widgets by name.
class QalGuiDrawerBase : public GuiDrawer, public Renderable, public OwnerDrawable {
public:
    using Sprite = GuiSprite;

    explicit QalGuiDrawerBase(WindowStack* windows);
    // The window stack is not touched.
    ~QalGuiDrawerBase() override;
    QalGuiDrawerBase(const QalGuiDrawerBase&) = delete;
    QalGuiDrawerBase& operator=(const QalGuiDrawerBase&) = delete;

    // False, the item keeping what it had, when the shader cannot be loaded.
    bool SetGuiShader(const String& path);
    // Adds the drawer's item to the list; the camera is not used.
    void Render(Camera* camera, RenderList* list) override;
    void OwnerDraw(int number) override { DrawWindows(number); }
    // Draws the whole window stack through this drawer, then lets go of the
    // sprite frames of widgets it no longer drew.
    void DrawWindows(int number);
    // Binds the tree's widgets to this drawer's entries by name.
    void ApplyGfx(Widget& root);

    // Stretches the frame over the widget (keeping its borders), turns it
    // and draws it at once through the private list.
    void DrawWidgetSprite(Widget& widget, GuiFrame& frame, float angle);
    // The sprite of a widget's entry drawn over it; nothing for a sprite
    // without shader. Each widget's sprite keeps its frame from frame to
    // frame and builds it again only when the widget's rectangle, the
    // screen's height or the sprite has changed.
    void DrawSprite(Widget& widget, const GuiSprite& sprite);
    // How many sprite frames DrawSprite has built so far.
    std::size_t SpriteFramesBuilt() const { return m_spriteFramesBuilt; }
    // The entry of the widget's gfx index in a list, or null.
    template <typename Entry>
    static const Entry* EntryOf(const Widget& widget, const std::vector<Entry>& list);

    // Whether the text, drawn in the input by this drawer, stays inside the
    // input's box. A drawer that sets no limit says yes.
    virtual bool TextFits(const TextInput& input, const String& text) const;

    // Written by the owner every frame before it queues the drawer.
    float frameTime = 0.0f;

    std::vector<WidgetGfx>& WidgetGfxList() { return m_widgetGfx; }
    std::vector<ButtonGfx>& ButtonGfxList() { return m_buttonGfx; }
    std::vector<CheckboxGfx>& CheckboxGfxList() { return m_checkboxGfx; }
    std::vector<TextGfx>& TextGfxList() { return m_textGfx; }
    WindowStack* GetWindows() const { return m_windows; }
    Shader* GetGuiShader() const { return m_guiShader; }
    const MeshInstance& GetItem() const { return m_item; }
    RenderList& PrivateList() { return m_list; }

protected:
    std::vector<WidgetGfx> m_widgetGfx;
    std::vector<ButtonGfx> m_buttonGfx;
    std::vector<CheckboxGfx> m_checkboxGfx;
    std::vector<TextGfx> m_textGfx;
    WindowStack* m_windows;
    // Not counted: the item holds the counted reference.
    Shader* m_guiShader = nullptr;
    RenderList m_list;
    Mesh m_carrier;
    MeshInstance m_item;

private:
    // Everything a widget sprite's frame is built from.
    struct SpritePlace {
        const Shader* shader = nullptr;
        float textureSize[2] = {};
        int borders[4] = {};
        float pos[2] = {};
        float size[2] = {};
        bool operator==(const SpritePlace& o) const;
    };
    struct KeptSprite {
        SpritePlace place;
        std::unique_ptr<GuiFrame> frame;
    };
    static SpritePlace PlaceOf(const Widget& widget, const GuiSprite& sprite);

    WidgetCache<KeptSprite> m_keptSprites;
    std::size_t m_spriteFramesBuilt = 0;
};

template <typename Entry>
const Entry* QalGuiDrawerBase::EntryOf(const Widget& widget, const std::vector<Entry>& list)
{
    const int i = widget.gfxIndex;
    return i >= 0 && size_t(i) < list.size() ? &list[size_t(i)] : nullptr;
}
