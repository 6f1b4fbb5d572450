#pragma once
#include "gui/WidgetContainer.h"

class Button;
class EffectTypeList;
class ScrollList;

// A panel 336 wide, 150 high unless told otherwise, that edits one effect list: on the left every named
// effect type, on the right the ids of the list, "-->" copies the chosen
// type into the list and "Del" takes every occurrence of the chosen id out.
// A change shows at the owner's next Fill, which makes both lists anew.
class EffectListWidget : public WidgetContainer {
public:
    static constexpr int kWidth = 336;
    static constexpr int kHeight = 150;

    // Named by the title at (x, y); the list is not owned and must outlive
    // the widget. A lower panel gives its two lists the height it lacks.
    EffectListWidget(const String& title, int x, int y, EffectTypeList* list, int height = kHeight);

    // Makes both lists anew when something changed; the owner calls it once
    // per frame.
    void Fill();
    // The clicks on "-->" and "Del".
    void OnEvent(const GuiEvent& event) override;

    bool IsDirty() const { return m_dirty; }
    EffectTypeList* GetList() const { return m_list; }
    ScrollList* GetTypes() const { return m_types; }
    ScrollList* GetIds() const { return m_ids; }
    Button& GetAdd() const { return *m_add; }
    Button& GetRemove() const { return *m_remove; }

    // The right list's text for an id no effect type carries.
    static const char* const kUnknownName;

private:
    EffectTypeList* m_list;
    ScrollList* m_types = nullptr;
    ScrollList* m_ids = nullptr;
    Button* m_add;
    Button* m_remove;
    bool m_dirty = true;
};
