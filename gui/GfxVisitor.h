#pragma once
#include "gui/ButtonGfx.h"
#include "gui/CheckboxGfx.h"
#include "gui/GuiDrawer.h"
#include "gui/TextGfx.h"
#include "gui/WidgetGfx.h"

#include <vector>

// Binds a widget tree to the gfx entries of one drawer by walking it the
// way drawing does: each widget finds the entry whose name is exactly its
// own in the list of its kind and keeps the entry's index. A widget without
// an entry gets -1, and a default entry of its name is appended, which a
// later walk finds.
class GfxVisitor : public GuiDrawer {
public:
    GfxVisitor(std::vector<WidgetGfx>* widgetGfx, std::vector<ButtonGfx>* buttonGfx,
               std::vector<CheckboxGfx>* checkboxGfx, std::vector<TextGfx>* textGfx);

    void DrawContainer(WidgetContainer& container) override;
    void DrawCheckBox(CheckBox& box) override;
    void DrawTextInput(TextInput& input) override;
    void DrawList(ListWidget& list) override;
    void DrawText(TextWidget& text) override;
    void DrawButton(Button& button) override;
    void DrawWidget(Widget& widget) override;

    void FindWidgetGfx(Widget& widget);
    void FindTextGfx(Widget& widget);
    void FindButtonGfx(Widget& widget);
    void FindCheckBoxGfx(Widget& widget);

private:
    std::vector<WidgetGfx>* m_widgetGfx;
    std::vector<ButtonGfx>* m_buttonGfx;
    std::vector<CheckboxGfx>* m_checkboxGfx;
    std::vector<TextGfx>* m_textGfx;
};
