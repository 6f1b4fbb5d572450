#pragma once
#include "gui/Widget.h"

#include <vector>

// A widget that owns an ordered list of children (drawing and routing
// order), keeps one focus child, routes mouse events to every child under
// the pointer and passes keys down the focus chain.
class WidgetContainer : public Widget {
public:
    WidgetContainer(const String& name, int x, int y, int width, int height);
    ~WidgetContainer() override;

    void SetActive(bool active) override;
    void SetVisible(bool visible) override;
    void Show() override;
    void Hide() override;
    void Draw(GuiDrawer& drawer) override;
    void HandleEvent(const GuiEvent& event) override;
    void PostEvent(const GuiEvent& event) override;
    Widget* FindByName(const String& name) override;
    void Layout() override;
    void ClearAllStates() override;
    void FlushEvents() override;

    virtual void ClearChildren();
    virtual void SetFocus(Widget* widget);
    virtual void BringFocusToFront();
    virtual void DrawChildren(GuiDrawer& drawer, bool clip);
    // Null is ignored, so is a child already here; a child of another
    // container leaves that one first.
    virtual void AddChild(Widget* child);
    // Unlinks without deleting; a removed focus child is no longer the focus.
    virtual void RemoveChild(Widget* child);

    Widget* GetFocus() const { return m_focus; }
    const std::vector<Widget*>& GetChildren() const { return m_children; }
    bool HasChild(const Widget* child) const;

protected:
    // Whether a child lies wholly outside this container's rectangle.
    bool IsClippedAway(const Widget& child) const;

    std::vector<Widget*> m_children;
    Widget* m_focus = nullptr;
    bool m_captured = false;
};
