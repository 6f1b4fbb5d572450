#include "editor/EditorPanel.h"

#include "core/Log.h"
#include "editor/EditorGuiDrawer.h"
#include "editor/PowerUpTitle.h"
#include "game/Brick.h"
#include "game/BrickType.h"
#include "game/Game.h"
#include "game/PowerUpFactory.h"
#include "gui/Button.h"
#include "gui/GridWidget.h"
#include "gui/ListWidget.h"
#include "gui/QalGuiDrawerBase.h"
#include "gui/Screen.h"
#include "gui/ScrollList.h"
#include "gui/Spinner.h"
#include "gui/TextWidget.h"
#include "view/visuals/Theme.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

constexpr int kGroups = BRICK_GROUP_COUNT;
// The panel's rows: titles and buttons as high as the font, the button
// bar's six rows of buttons and its row of spinners.
constexpr int kTitleHeight = 14;
constexpr int kButtonHeight = 15;
constexpr int kLabelHeight = 15;
constexpr int kSpinnerHeight = 45;
constexpr int kSpinnerWidth = 38;
// Six rows of buttons and one for whether the last save worked.
constexpr int kButtonRowsHeight = 7 * (kButtonHeight + 3);
constexpr int kSpinnerRowsHeight = kLabelHeight + 3 + kSpinnerHeight;
constexpr int kButtonBarHeight = kButtonRowsHeight + 3 + kSpinnerRowsHeight;
constexpr float kDropItemElevator = 18.0f;

String GroupButtonName(int group)
{
    String name;
    name.Format("editor.buttons.Group%d", group);
    return name;
}

std::unique_ptr<TextWidget> Title(const char* text)
{
    return std::make_unique<TextWidget>("name", 0, 0, 0, 0, text);
}

// The toolkit's containers take a widget as a plain pointer and own it from
// then on: each widget here is held until its container has taken it.
template <class W>
W* Place(GridWidget& grid, unsigned row, unsigned column, std::unique_ptr<W> widget)
{
    grid.SetCell(row, column, widget.get(), 192);
    // A cell outside the grid takes nothing; the holder keeps the widget.
    return widget->GetParent() == &grid ? widget.release() : nullptr;
}

template <class W>
W* AddItem(ScrollList& list, std::unique_ptr<W> item)
{
    list.AddItem(item.get());
    return item.release();
}

} // namespace

EditorPanel::EditorPanel(WidgetListener& listener, Game* game, const Theme& theme)
    : m_listener(listener), m_game(game), m_theme(theme)
{
}

std::unique_ptr<GridWidget> EditorPanel::Build(QalGuiDrawerBase& drawer, int typeInHand, int currentGroup)
{
    float size[2];
    GetScreenSize(size);
    const int w = int(size[0]);
    const int h = int(size[1]);

    auto window = std::make_unique<GridWidget>("anim.main", 0, 0, w, h, 1, 2);
    m_window = window.get();
    window->SetRow(0, 0.0f, h, 0, 0);
    const int panelWidth = EditorGuiDrawer::PanelWidth(size[0]);
    window->SetColumn(0, 1.0f, 0, 0, 0);
    window->SetColumn(1, 0.0f, panelWidth, 0, 0);

    auto column = std::make_unique<GridWidget>("anim.main.right", 0, 0, panelWidth, h, 7, 1);
    column->tag = EditorGuiDrawer::kPanelTag;
    column->SetColumn(0, 1.0f, 0, 0, 0);
    struct Row {
        float weight;
        int fixed, margin;
    };
    // The titles keep the room above them and take the font's height.
    static const Row kRows[7] = {{0, kTitleHeight, 11}, {0, 45, 0},   {0, kTitleHeight, 11},   {0.5f, 0, 0},
                                 {0, kTitleHeight, 11}, {0.5f, 0, 0}, {0, kButtonBarHeight, 0}};
    for (unsigned row = 0; row < 7; ++row)
        column->SetRow(row, kRows[row].weight, kRows[row].fixed, kRows[row].margin, 0);
    GridWidget& right = *Place(*window, 0, 1, std::move(column));
    // The drawer's entries bind the window and its column by name.
    drawer.ApplyGfx(*window);

    auto palette = std::make_unique<ScrollList>("editor.palette", 0, 0, 140, 150, 25.0f, 20.0f);
    m_palette = palette.get();
    palette->Show();
    palette->AddListener(&m_listener);
    FillPalette(typeInHand);
    std::unique_ptr<GridWidget> buttonBar = BuildButtonBar();
    std::unique_ptr<GridWidget> groupBar = BuildGroupBar();
    ShowCurrentGroup(currentGroup);
    std::unique_ptr<ScrollList> dropItems = BuildDropItemList();

    Place(right, 0, 0, Title("Groups"));
    Place(right, 1, 0, std::move(groupBar));
    Place(right, 2, 0, Title("Brick type"));
    Place(right, 3, 0, std::move(palette));
    Place(right, 4, 0, Title("Bonus Power"));
    Place(right, 5, 0, std::move(dropItems));
    Place(right, 6, 0, std::move(buttonBar));

    window->Layout();
    m_dropItemList->Hide();
    return window;
}

void EditorPanel::RebuildPalette(int typeInHand)
{
    if (!m_palette)
        return;
    m_palette->Clear();
    FillPalette(typeInHand);
    m_window->Layout();
}

void EditorPanel::FillPalette(int typeInHand)
{
    if (!m_game)
        return;
    std::vector<std::unique_ptr<TextWidget>> entries;
    const std::vector<BrickType>& types = m_game->description.brickTypes;
    for (std::size_t i = 0; i < types.size(); ++i) {
        String shown = types[i].name;
        shown.ToLower();
        if (shown.empty())
            continue;
        String name;
        name.Format("editor.%s", types[i].name.c_str());
        const int n = int(i);
        auto entry = std::make_unique<TextWidget>(name, int(float(n % 6) * 125.0f), int(float(n / 6) * 15.0f + 530.0f),
                                                  125, 15, shown);
        // Clicks find the type by index: names change and may look like a
        // button's.
        entry->tag = n;
        entry->AddListener(&m_listener);
        entries.push_back(std::move(entry));
    }
    std::stable_sort(entries.begin(), entries.end(),
                     [](const std::unique_ptr<TextWidget>& a, const std::unique_ptr<TextWidget>& b) {
                         return std::strncmp(a->text.c_str(), b->text.c_str(), 100) < 0;
                     });
    for (std::unique_ptr<TextWidget>& entry : entries) {
        TextWidget* item = AddItem(*m_palette, std::move(entry));
        // A rebuilt palette still marks the type in hand.
        if (item->tag == typeInHand)
            m_palette->Select(item);
    }
}

std::unique_ptr<GridWidget> EditorPanel::BuildButtonBar()
{
    // Two buttons a row, under "Save" whether the last save worked, and the
    // three spinners below them in a row of their own, so that every caption
    // shows whole in the narrowest panel.
    auto bar = std::make_unique<GridWidget>("game.main.right", 0, 0, 200, kButtonBarHeight, 2, 1);
    bar->SetColumn(0, 1.0f, 0, 0, 0);
    bar->SetRow(0, 0.0f, kButtonRowsHeight, 0, 0);
    bar->SetRow(1, 0.0f, kSpinnerRowsHeight, 3, 0);
    auto buttons = std::make_unique<GridWidget>("game.main.right", 0, 0, 200, kButtonRowsHeight, 7, 2);
    for (unsigned column = 0; column < 2; ++column)
        buttons->SetColumn(column, 0.5f, 0, 3, 0);
    for (unsigned row = 0; row < 7; ++row)
        buttons->SetRow(row, 0.0f, kButtonHeight, 3, 0);
    struct Cell {
        unsigned row, column;
        const char* name;
        const char* caption;
        // Undo and the turns step: each click of a double click counts.
        bool steps = false;
    };
    static const Cell kButtons[] = {
        {0, 0, "editor.buttons.Animation", "Animation"}, {0, 1, "editor.buttons.Bricks", "Bricks"},
        {1, 0, "editor.buttons.Undo", "Undo", true},     {1, 1, "editor.buttons.Copy", "Copy"},
        {2, 0, "editor.buttons.SetExplosion", "Explo"},  {2, 1, "editor.buttons.RemoveExplosion", "No-Explo"},
        {3, 0, "editor.buttons.RotX", "Yaw", true},      {3, 1, "editor.buttons.RotY", "Pitch", true},
        {4, 0, "editor.buttons.RotZ", "Roll", true},     {4, 1, "editor.buttons.RotId", "Back"},
        {5, 0, "editor.buttons.Scramble", "Scramble"},   {5, 1, "editor.buttons.Save", "Save"},
    };
    for (const Cell& cell : kButtons) {
        auto button = std::make_unique<Button>(cell.name, cell.caption);
        button->countsBothClicks = cell.steps;
        button->AddListener(&m_listener);
        Place(*buttons, cell.row, cell.column, std::move(button));
    }
    m_saveStatus =
        Place(*buttons, 6, 1, std::make_unique<TextWidget>("editor.saveStatus", 0, 0, 50, kButtonHeight, ""));
    Place(*bar, 0, 0, std::move(buttons));
    auto spinners = std::make_unique<GridWidget>("game.main.right", 0, 0, 200, kSpinnerRowsHeight, 2, 3);
    for (unsigned column = 0; column < 3; ++column)
        spinners->SetColumn(column, 1.0f / 3.0f, 0, 3, 0);
    spinners->SetRow(0, 0.0f, kLabelHeight, 0, 0);
    spinners->SetRow(1, 0.0f, kSpinnerHeight, 3, 0);
    Place(*spinners, 0, 0, std::make_unique<TextWidget>("", 200, 530, 50, kLabelHeight, "Backgr"));
    Place(*spinners, 0, 1, std::make_unique<TextWidget>("", "Music"));
    Place(*spinners, 0, 2, std::make_unique<TextWidget>("", 0, 0, 50, kLabelHeight, "Speed"));
    if (m_game) {
        Level& level = m_game->level;
        // An empty list still gives a range that holds its minimum.
        const int lastBackground = std::max(0, int(m_theme.backgrounds.size()) - 1);
        const int lastMusic = std::max(0, int(m_theme.music.size()) - 1);
        // A third of their height for each of "+", the value and "-": the
        // font's height.
        Place(*spinners, 1, 0,
              std::make_unique<IntSpinner>("background", 0, 0, kSpinnerWidth, kSpinnerHeight, "+", "-", 0,
                                           lastBackground, 1, &level.background));
        Place(*spinners, 1, 1,
              std::make_unique<IntSpinner>("music", 0, 0, kSpinnerWidth, kSpinnerHeight, "+", "-", 0, lastMusic, 1,
                                           &level.music));
        Place(*spinners, 1, 2,
              std::make_unique<FloatSpinner>("speed", 0, 0, kSpinnerWidth, kSpinnerHeight, "+", "-", 0.0f,
                                             std::max(0.0f, level.maxspeed), 1.0f, &level.normalspeed));
    }
    Place(*bar, 1, 0, std::move(spinners));
    return bar;
}

std::unique_ptr<GridWidget> EditorPanel::BuildGroupBar()
{
    auto bar = std::make_unique<GridWidget>("game.main.right", 0, 0, 200, 200, 3, 4);
    m_groupBar = bar.get();
    for (unsigned column = 0; column < 4; ++column)
        bar->SetColumn(column, 0.25f, 0, 0, 0);
    for (unsigned row = 0; row < 3; ++row)
        bar->SetRow(row, 0.33333334f, 0, 0, 0);
    for (int n = 0; n < kGroups; ++n) {
        // F1 to F11 choose groups 1 to 11, F12 group 0.
        String caption;
        caption.Format("F%d", n == 0 ? kGroups : n);
        auto button = std::make_unique<Button>(GroupButtonName(n), caption);
        button->AddListener(&m_listener);
        Place(*bar, unsigned(n / 4), unsigned(n % 4), std::move(button));
    }
    return bar;
}

std::unique_ptr<ScrollList> EditorPanel::BuildDropItemList()
{
    // A narrow elevator leaves the longest power-up name room in the
    // narrowest panel.
    auto list = std::make_unique<ScrollList>("edit.dropitems", 0, 0, 200, 150, kDropItemElevator, 20.0f);
    m_dropItemList = list.get();
    list->AddListener(&m_listener);
    auto none = std::make_unique<TextWidget>("None", 0, 0, 200, 15, "None");
    none->AddListener(&m_listener);
    AddItem(*list, std::move(none));
    for (int id = 0; id < POWER_NAME_COUNT; ++id) {
        // Heard by its own name, shown by the players' one.
        const char* name = PowerUpFactory::GetPowerName(id);
        auto entry = std::make_unique<TextWidget>(name, 0, 0, 200, 15, PowerUpTitle(id));
        Log::Printf("PowerUp : %s", name);
        AddItem(*list, std::move(entry))->AddListener(&m_listener);
    }
    return list;
}

void EditorPanel::ShowCurrentGroup(int group)
{
    if (!m_groupBar)
        return;
    for (int n = 0; n < kGroups; ++n)
        if (Widget* button = m_groupBar->FindByName(GroupButtonName(n)))
            button->Show();
    // The current group's button keeps its caption, so that the group can be
    // read; out of reach of clicks, it is drawn apart from the others.
    if (Widget* button = m_groupBar->FindByName(GroupButtonName(group)))
        button->SetActive(false);
}

void EditorPanel::ShowDropItems(bool shown)
{
    if (!m_dropItemList)
        return;
    if (shown && !m_dropItemList->IsVisible())
        m_dropItemList->Show();
    else if (!shown && m_dropItemList->IsVisible())
        m_dropItemList->Hide();
}

void EditorPanel::ShowSaveResult(bool saved)
{
    if (m_saveStatus)
        m_saveStatus->text = saved ? "Saved" : "Failed";
}

int EditorPanel::PaletteTypeOf(const Widget& clicked) const
{
    return m_palette && clicked.GetParent() == &m_palette->GetContent() ? clicked.tag : -1;
}

bool EditorPanel::IsDropItem(const Widget& clicked) const
{
    return m_dropItemList && clicked.GetParent() == &m_dropItemList->GetContent();
}

int EditorPanel::GroupOfButton(const String& name)
{
    for (int n = 0; n < kGroups; ++n)
        if (name == GroupButtonName(n))
            return n;
    return -1;
}
