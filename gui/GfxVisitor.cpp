/*
 * Gives each visited widget the index of its gfx entry, reusing the drawer interface so that the
 * walk matches drawing. Every callback ends in Find with the list for that kind: containers and
 * lists search the plain widget entries, text inputs share the text entries. The lists belong to
 * the caller and can grow during a walk.
 */
#include "gui/GfxVisitor.h"

#include "gui/Button.h"
#include "gui/CheckBox.h"
#include "gui/ListWidget.h"
#include "gui/TextInput.h"
#include "gui/TextWidget.h"
#include "gui/WidgetContainer.h"

namespace {

// Same length and bytes: no case folding, no trimming.
template <typename Entry>
void Find(std::vector<Entry>* list, Widget& widget)
{
    if (!list) {
        widget.gfxIndex = -1;
        return;
    }
    const String& name = widget.GetName();
    // With duplicate names the first entry wins.
    for (size_t i = 0; i < list->size(); ++i)
        if ((*list)[i].widgetName == name) {
            widget.gfxIndex = int(i);
            return;
        }
    Entry entry;
    entry.widgetName = name;
    entry.baseSprite.width = GuiSprite::kDefaultSize;
    entry.baseSprite.height = GuiSprite::kDefaultSize;
    list->push_back(entry);
    // The new entry is not bound yet. If it was appended at index 2, this widget gets -1, while a
    // second widget of the same name later in the same walk already gets 2.
    widget.gfxIndex = -1;
}

} // namespace

GfxVisitor::GfxVisitor(std::vector<WidgetGfx>* widgetGfx, std::vector<ButtonGfx>* buttonGfx,
                       std::vector<CheckboxGfx>* checkboxGfx, std::vector<TextGfx>* textGfx)
    : m_widgetGfx(widgetGfx), m_buttonGfx(buttonGfx), m_checkboxGfx(checkboxGfx), m_textGfx(textGfx)
{
}

void GfxVisitor::DrawContainer(WidgetContainer& container)
{
    DrawWidget(container);
    container.DrawChildren(*this, false);
}

void GfxVisitor::DrawList(ListWidget& list)
{
    DrawWidget(list);
    list.DrawChildren(*this, false);
}

void GfxVisitor::DrawCheckBox(CheckBox& box) { FindCheckBoxGfx(box); }
void GfxVisitor::DrawTextInput(TextInput& input) { FindTextGfx(input); }
void GfxVisitor::DrawText(TextWidget& text) { FindTextGfx(text); }
void GfxVisitor::DrawButton(Button& button) { FindButtonGfx(button); }
void GfxVisitor::DrawWidget(Widget& widget) { FindWidgetGfx(widget); }

void GfxVisitor::FindWidgetGfx(Widget& widget) { Find(m_widgetGfx, widget); }
void GfxVisitor::FindTextGfx(Widget& widget) { Find(m_textGfx, widget); }
void GfxVisitor::FindButtonGfx(Widget& widget) { Find(m_buttonGfx, widget); }
void GfxVisitor::FindCheckBoxGfx(Widget& widget) { Find(m_checkboxGfx, widget); }
