/*
 * Shows the model's levels as tiles in a scrolling list, with difficulty boxes and action buttons
 * below, and keeps at most one tile marked through m_selected. A first click on an unlocked tile
 * moves the mark, and a click on the marked tile starts the level. Level indices tie everything
 * together: they place the tiles, pick the pack name drawn above the list and address the pictures
 * in the drawer. Each Show first repaints changed levels that have a user copy, while OnNew
 * extends the list and the tiles in place.
 */
#include "view/menu/LevelScreen.h"

#include "core/Directories.h"
#include "core/Log.h"
#include "core/MemoryFile.h"
#include "game/Level.h"
#include "game/Model.h"
#include "gui/CheckBox.h"
#include "gui/ListWidget.h"
#include "gui/Screen.h"
#include "gui/ScrollList.h"
#include "gui/TextWidget.h"
#include "view/menu/LevelPicture.h"
#include "view/menu/LevelWidget.h"
#include "view/menu/Menu.h"
#include "view/menu/MenuDrawer.h"
#include "view/menu/MenuLayout.h"

#include <cstdio>
#include <memory>

const char* const LevelScreen::kSelectLevel = "Select Level";
const char* const LevelScreen::kLevelNotLoaded = "The level could not be loaded";
const char* const LevelScreen::kLevelNotMade = "The level could not be made";
const char* const LevelScreen::kLevelLocked = "This level is locked";
const char* const LevelScreen::kLevelWithoutBricks = "This level has no bricks yet";

namespace {

// NewLevelRow spells out four columns of 128 in a row 512 wide, so another count here needs
// changes there too.
const int kLevelsPerRow = 4;

GridWidget* NewLevelRow()
{
    GridWidget* row = new GridWidget("levels.list.row", 0, 0, 512, 128, 1, kLevelsPerRow);
    SetRows(*row, {{0, 128}});
    SetColumns(*row, {{0, 128}, {0, 128}, {0, 128}, {0, 128}});
    return row;
}

} // namespace

LevelScreen::LevelScreen(Menu& menu) : MenuWindow("levels", 0, 0, 575, GetScreenHeight() - 42, 4, 1), m_menu(menu)
{
    SetColumns(*this, {{1.0f, 32, 10, 18}});
    SetRows(*this, {{0, 32, 0, 0}, {0, 20, 0, 5}, {1.0f}, {0, 96, 5, 18}});
    m_heading = PutText(*this, 0, 0, "levels.heading", kSelectLevel, 18, 144, 580, 20);
    m_pack = PutText(*this, 1, 0, "levels.pack", "", 18, 144, 580, 20);
    m_list = new ScrollList("levels.list", 0, 0, 400, 400, 32.0f, 32.0f);
    m_list->AddListener(this);
    // Registered under the tiles' common name, so one handler serves them all and tells them apart
    // by the widget it is given.
    On(GuiEvent::Click, LevelWidget::kName, BasicMemberCallback<Widget&>(this, &LevelScreen::OnTile));
    Model* model = m_menu.GetModel();
    const int count = model ? int(model->levelList.levels.size()) : 0;
    GridWidget* row = nullptr;
    for (int i = 0; i < count; ++i) {
        // Index 0 opens the first row, so row is set before AddTile uses it. Index 5 lands in the
        // second row, column 1.
        if (i % kLevelsPerRow == 0) {
            row = NewLevelRow();
            m_list->AddItem(row);
        }
        AddTile(*row, unsigned(i % kLevelsPerRow), i);
    }
    m_list->SetScroll(0.0f);
    SetCell(2, 0, m_list, 0);

    GridWidget* buttons = new GridWidget("levels.buttons", 0, 0, 0, 0, 1, 3);
    SetRows(*buttons, {{1.0f}});
    SetColumns(*buttons, {{0.33f, 0, 50, 30}, {0.34f}, {0.33f, 0, 30, 50}});
    GridWidget* difficulty = new GridWidget("levels.difficultyButtons", 0, 0, 200, 96, 3, 1);
    SetRows(*difficulty, {{0.33f}, {0.34f}, {0.33f}});
    SetColumns(*difficulty, {{1.0f}});
    // Each entry carries the address of the member that is to receive its check box. The factors
    // must match the values UpdateDifficulty compares with, or a box would never show as chosen.
    const struct {
        const char* name;
        const char* label;
        CheckBox** box;
        float factor;
    } options[] = {{"levels.startEasy", "Easy", &m_easy, 0.75f},
                   {"levels.startNormal", "Medium", &m_medium, 1.0f},
                   {"levels.startHard", "Hard", &m_hard, 1.5f}};
    unsigned line = 0;
    for (const auto& option : options)
        difficulty->SetCell(line++, 0, MakeDifficultyOption(option.name, option.label, *option.box, option.factor),
                            0);
    buttons->SetCell(0, 1, difficulty, 18);
    // Back and Start, each with the editor's way beneath it: edit the
    // selected level, or make a new one.
    const Action left[] = {{"levels.back", "Back", MemberCallback(this, &LevelScreen::Leave)},
                           {"levels.edit", "Edit level", [this] { m_menu.EditLevel(false); }}};
    const Action right[] = {{"levels.start", "Start", MemberCallback(&m_menu, &Menu::StartSelectedLevel)},
                            {"levels.new", "New level", MemberCallback(this, &LevelScreen::OnNew)}};
    buttons->SetCell(0, 0, MakeButtonPair("levels.buttons.left", left), 0);
    buttons->SetCell(0, 2, MakeButtonPair("levels.buttons.right", right), 0);
    SetCell(3, 0, buttons, 0);
}

// Takes an array of exactly two actions, matching the two rows set up here; an array of another
// size does not compile.
GridWidget* LevelScreen::MakeButtonPair(const String& name, const Action (&actions)[2])
{
    GridWidget* pair = new GridWidget(name, 0, 0, 0, 0, 2, 1);
    SetRows(*pair, {{0, 32, 8, 8}, {0, 32, 8, 8}});
    SetColumns(*pair, {{1.0f}});
    for (unsigned i = 0; i < 2; ++i)
        PutAction(*pair, i, 0, actions[i].name, actions[i].caption, actions[i].handler, 18, 128, 32);
    return pair;
}

GridWidget* LevelScreen::MakeDifficultyOption(const String& name, const String& label, CheckBox*& box,
                                              float factor)
{
    GridWidget* option = new GridWidget(name, 0, 0, 0, 0, 1, 2);
    SetRows(*option, {{1.0f}});
    SetColumns(*option, {{0.62f, 0, 0, 3}, {0.38f, 0, 3, 0}});
    PutText(*option, 0, 0, name + ".label", label, 20);
    box = new CheckBox(name + ".checkbox", 32, 32);
    box->AddListener(this);
    // A click only passes the factor to the menu. The three boxes are made exclusive in
    // UpdateDifficulty, from the menu's value.
    OnClick(box->GetName(), [this, factor] { m_menu.SetDifficulty(factor); });
    option->SetCell(0, 1, box, 17);
    return option;
}

// Serves both the constructor and OnNew. The tile is marked when its level's name equals the
// menu's level file, so the level has to be in the model's list beforehand.
void LevelScreen::AddTile(GridWidget& row, unsigned column, int levelIndex)
{
    Model* model = m_menu.GetModel();
    LevelWidget* tile = new LevelWidget(model, levelIndex, m_menu.GetDrawer());
    tile->AddListener(this);
    row.SetCell(0, column, tile, 0);
    if (model && size_t(levelIndex) < model->levelList.levels.size() &&
        model->levelList.levels[size_t(levelIndex)].name == m_menu.GetLevelFile()) {
        // One tile is marked: a level made later takes the mark over.
        if (m_selected)
            m_selected->selected = false;
        m_selected = tile;
        tile->selected = true;
    }
}

void LevelScreen::SetHeading(const char* text)
{
    m_heading->text = text;
}

void LevelScreen::UpdateDifficulty()
{
    const float difficulty = m_menu.GetDifficulty();
    // Exact comparison works because 0.75, 1.0 and 1.5 have exact binary forms. With any other
    // difficulty the boxes stay as they are.
    if (difficulty == 0.75f || difficulty == 1.0f || difficulty == 1.5f) {
        m_easy->checked = difficulty == 0.75f;
        m_medium->checked = difficulty == 1.0f;
        m_hard->checked = difficulty == 1.5f;
    }
}

int LevelScreen::GetSelectedIndex() const
{
    const Model* model = m_menu.GetModel();
    // The negative test comes before the cast to size_t, which would turn -1 into a huge index.
    // Callers get -1 for no usable selection.
    if (!m_selected || m_selected->GetLevelIndex() < 0 || !model ||
        size_t(m_selected->GetLevelIndex()) >= model->levelList.levels.size())
        return -1;
    return m_selected->GetLevelIndex();
}

void LevelScreen::Leave()
{
    Hide();
    m_menu.HideMainScreens();
    m_menu.ShowMainScreen();
}

void LevelScreen::OnTile(Widget& target)
{
    LevelWidget& tile = static_cast<LevelWidget&>(target);
    // Compared by address before the mark moves; afterwards a first click would look like a second
    // one.
    if (&tile == m_selected) {
        m_menu.StartSelectedLevel();
        return;
    }
    // A locked tile changes the heading only; the earlier selection keeps its mark.
    if (tile.IsLocked()) {
        SetHeading(kLevelLocked);
        return;
    }
    if (m_selected)
        m_selected->selected = false;
    m_selected = &tile;
    tile.selected = true;
    SetHeading(kSelectLevel);
}

// The tile under the pointer wins over the marked one. The casts pass over children that are not
// rows or tiles, and the result is null when nothing is hovered or marked.
const LevelWidget* LevelScreen::TileInView() const
{
    for (const Widget* row : m_list->GetContent().GetChildren())
        if (const auto* grid = dynamic_cast<const GridWidget*>(row))
            for (const Widget* child : grid->GetChildren())
                if (const auto* tile = dynamic_cast<const LevelWidget*>(child))
                    if (tile->IsHover())
                        return tile;
    return m_selected;
}

// The pack name is worked out anew on each draw, before the base class draws the text, so it
// follows the pointer without a hover event.
void LevelScreen::Draw(GuiDrawer& drawer)
{
    const Model* model = m_menu.GetModel();
    const LevelWidget* tile = TileInView();
    const int index = tile ? tile->GetLevelIndex() : -1;
    if (model && index >= 0 && size_t(index) < model->levelList.levels.size())
        m_pack->text = model->levelList.GetPackOf(model->levelList.levels[size_t(index)].name);
    else
        m_pack->text = "";
    MenuWindow::Draw(drawer);
}

void LevelScreen::Show()
{
    // Comes before the base class shows the window, so that the tiles start out with current
    // pictures.
    PaintSavedLevels();
    MenuWindow::Show();
}

// Repaints the levels that have a user copy, using m_painted to remember the write time each copy
// had when last painted. Nothing is painted while the model has a game, or without a drawer to
// receive the pictures.
void LevelScreen::PaintSavedLevels()
{
    Model* model = m_menu.GetModel();
    MenuDrawer* drawer = m_menu.GetDrawer();
    if (!model || !drawer || model->GetGame())
        return;
    std::unique_ptr<LevelPicture> picture;
    const LevelList& list = model->levelList;
    for (size_t i = 0; i < list.levels.size(); ++i) {
        const String copy = UserCopyOf(list.levels[i].name);
        if (copy.empty())
            continue;
        std::error_code error;
        // This overload reports failure through error instead of throwing; a copy whose time
        // cannot be read is skipped.
        const auto written = std::filesystem::last_write_time(copy.Std(), error);
        if (error)
            continue;
        const auto painted = m_painted.find(copy.Std());
        // Any difference counts, so a copy replaced by an older file is painted again too.
        if (painted != m_painted.end() && painted->second == written)
            continue;
        // Made only when some level needs painting, then shared by the rest of the loop, so a
        // theme's colours are read once for all levels that use it.
        if (!picture)
            picture = std::make_unique<LevelPicture>();
        // A level that fails to load leaves an empty field in Bytes(). That is passed on as well
        // and its time noted, so the level is not tried again until its file changes.
        picture->Paint(list, list.levels[i].name);
        drawer->PaintLevelImage(int(i), picture->Bytes());
        m_painted[copy.Std()] = written;
    }
}

void LevelScreen::OnNew()
{
    Model* model = m_menu.GetModel();
    if (!model)
        return;
    LevelList& list = model->levelList;
    const int n = int(list.levels.size());
    // A number whose file neither the list nor any copy of the data holds.
    String name;
    // With 12 levels the search starts at level13.lvl and goes up until a name is free. The two
    // digits are a minimum: 7 gives 07, 100 stays 100.
    for (int k = n + 1;; ++k) {
        char text[64];
        std::snprintf(text, sizeof text, "data/levels/level%02d.lvl", k);
        name = text;
        if (list.IndexOf(name) < 0 && !MemoryFile::Exists(name))
            break;
    }
    Level level;
    const bool levelSaved = level.SaveAs(name);
    // The model is told the outcome in either case, before a failure ends the method.
    model->NoteSave(name, levelSaved);
    if (!levelSaved) {
        Log::Printf("Menu::CreateLevel : Could not save '%s'", name.c_str());
        SetHeading(kLevelNotMade);
        return;
    }
    // The player's own levels stay apart from the campaign's packs, and
    // open to them.
    const int index = model->AddOwnLevel(name);
    if (index < 0) {
        SetHeading(kLevelNotMade);
        return;
    }
    SetHeading(kSelectLevel);
    // Has to come before AddTile, which finds the tile to mark by this name.
    m_menu.SetLevelFile(name);
    const char* const listFile = "data/Levels.xml";
    const bool listSaved = list.Save(listFile);
    model->NoteSave(listFile, listSaved);
    // A failure here is only logged: the level is already in the list in memory and still gets its
    // tile.
    if (!listSaved)
        Log::Printf("Menu::CreateLevel : Could not save '%s'", listFile);
    GridWidget* row = nullptr;
    auto& rows = m_list->GetContent().GetChildren();
    // A partly filled last row takes the tile: index 9 goes to column 1 of the existing row, while
    // index 8 needs a new one.
    if (index % kLevelsPerRow != 0 && !rows.empty())
        row = static_cast<GridWidget*>(rows.back());
    if (!row) {
        row = NewLevelRow();
        m_list->AddItem(row);
    }
    AddTile(*row, unsigned(index % kLevelsPerRow), index);
    m_menu.GetDrawer()->ApplyGfx(*row);
    // The scroll below reads the content's height, so the list is laid out with the new tile
    // first.
    m_list->Layout();
    // The new tile, marked, in view at the end of the list.
    m_list->SetScroll(-m_list->GetContent().GetContentHeight());
}
