/*
 * Shows the effect types beside one effect list and edits that list by clicks. Fill builds both
 * scroll lists from the type table and the edited list, and each entry carries its effect id in
 * its tag. OnEvent reads the tag of the selected entry, changes the edited list and sets m_dirty,
 * so the widgets themselves are replaced only at the next Fill.
 */
#include "editor/EffectListWidget.h"

#include "gui/Button.h"
#include "gui/ScrollList.h"
#include "gui/TextWidget.h"
#include "view/visuals/EffectType.h"
#include "view/visuals/EffectTypeList.h"

#include <algorithm>

const char* const EffectListWidget::kUnknownName = "?";

namespace {

constexpr float kElevatorWidth = 25.0f;
constexpr float kElevatorButtons = 20.0f;
constexpr int kListTop = 20;

TextWidget* Entry(unsigned id, const String& name)
{
    String key;
    key.Format("%d", int(id));
    auto* entry = new TextWidget(key, 0, 0, 120, 15, name);
    entry->tag = int(id);
    return entry;
}

} // namespace

EffectListWidget::EffectListWidget(const String& title, int xPos, int yPos, EffectTypeList* list, int panelHeight)
    : WidgetContainer(title, xPos, yPos, kWidth, panelHeight), m_list(list)
{
    m_add = new Button("add", 153, 23, 30, 15, "-->");
    m_remove = new Button("del", 153, 41, 30, 15, "Del");
    AddChild(m_add);
    AddChild(m_remove);
    // As wide as the list under it, so that the longest title shows whole.
    AddChild(new TextWidget("", 0, 4, 150, 15, title));
    m_add->AddListener(this);
    m_remove->AddListener(this);
    Fill();
}

void EffectListWidget::Fill()
{
    if (!m_dirty)
        return;
    m_dirty = false;
    // The old lists leave the panel's children before they are deleted, so that the panel is not
    // left with a dead widget. On the first call both are still null.
    for (ScrollList** old : {&m_types, &m_ids}) {
        if (*old) {
            RemoveChild(*old);
            Widget::Delete(*old);
        }
        *old = nullptr;
    }
    // The lists fill the panel under the title.
    const int listHeight = height - kListTop;
    // The default panel height of 150 gives 150 - 20 = 130 here.
    m_types = new ScrollList("", 0, kListTop, 150, listHeight, kElevatorWidth, kElevatorButtons);
    m_ids = new ScrollList("", 186, kListTop, 150, listHeight, kElevatorWidth, kElevatorButtons);
    AddChild(m_types);
    AddChild(m_ids);

    for (unsigned slot = 0; slot < EffectType::kTableSize; ++slot) {
        const EffectType* type = EffectType::At(slot);
        if (!type || type->GetName().empty())
            continue;
        TextWidget* entry = Entry(type->GetId(), type->GetName());
        m_types->AddItem(entry);
        // Only the type in slot 0 is chosen beforehand; when that slot is empty or its type has no
        // name, nothing is selected here.
        if (slot == 0)
            m_types->Select(entry);
    }
    if (!m_list)
        return;
    for (const EffectTypeId& id : m_list->GetIds()) {
        // A hand-written file may name an id no type carries.
        const EffectType* type = EffectType::Find(id.GetId());
        m_ids->AddItem(Entry(id.GetId(), type ? type->GetName() : String(kUnknownName)));
    }
}

void EffectListWidget::OnEvent(const GuiEvent& event)
{
    if (event.code != GuiEvent::Click || !m_list)
        return;
    if (event.target == m_add) {
        if (Widget* chosen = m_types ? m_types->GetSelected() : nullptr) {
            m_list->Add(unsigned(chosen->tag));
            m_dirty = true;
        }
    } else if (event.target == m_remove) {
        if (Widget* chosen = m_ids ? m_ids->GetSelected() : nullptr) {
            const unsigned id = unsigned(chosen->tag);
            std::vector<EffectTypeId>& ids = m_list->GetIds();
            // The kept ids move forward in their order and erase cuts off the tail: taking 3 out
            // of 3, 5, 3 leaves 5.
            ids.erase(std::remove_if(ids.begin(), ids.end(), [id](const EffectTypeId& e) { return e.GetId() == id; }),
                      ids.end());
            m_dirty = true;
        }
    }
}
