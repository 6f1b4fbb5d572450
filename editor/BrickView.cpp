/*
 * Builds and runs the editor page for brick types and effect lists, whose widgets edit the Game's
 * description and the Theme in place. InitLevel makes the drawer and the first widget tree. From
 * then on clicks arrive in OnEvent, which changes the data and sets m_rebuild, and the next Draw
 * replaces the whole tree through BuildGui. The delay is needed because the clicked widgets are
 * still delivering their events. Widgets that point into a vector have to go before that vector
 * grows. HandleInput answers kLeave for Back, Escape and F5.
 */
#include "editor/BrickView.h"

#include "core/Log.h"
#include "core/PathNames.h"
#include "editor/EffectListWidget.h"
#include "game/Game.h"
#include "game/Model.h"
#include "gui/Button.h"
#include "gui/FileSelector.h"
#include "gui/HiFileSelector.h"
#include "gui/InputState.h"
#include "gui/ListWidget.h"
#include "gui/QalGuiDrawerBase.h"
#include "gui/Screen.h"
#include "gui/ScrollList.h"
#include "gui/Spinner.h"
#include "gui/TextInput.h"
#include "gui/TextWidget.h"
#include "gui/Toggle.h"
#include "platform/VirtualKey.h"
#include "render/Camera.h"
#include "render/OGL.h"
#include "render/RenderList.h"
#include "render/Sprite.h"
#include "scene/Hierarchy.h"
#include "scene/SceneNode.h"
#include "view/visuals/BallType.h"
#include "view/visuals/Theme.h"

const char* const BrickView::kLightFile = "data/gui/whitelight.hi";

namespace {

constexpr float kElevatorWidth = 25.0f;
constexpr float kElevatorButtons = 20.0f;
// Half the editor drawer's 32 x 32 pointer.
constexpr float kPointerHalf = 16.0f;

// This name is the link between a row and its type: BuildGui gives it to the row, and OnEvent
// compares the clicked widget's name with it. Type 3 is "main.bricklist.3".
String TypeEntryName(int index)
{
    String name;
    name.Format("main.bricklist.%d", index);
    return name;
}

// The type editor's measures: its left edge on the page, labels wide
// enough for "EXPLODE :", spinners whose three parts are each as high as
// the font, file selectors whose "..." is too.
constexpr int kEditorLeft = 150;
constexpr int kLabelWidth = 70;
constexpr int kLineHeight = 15;
constexpr int kGap = 3;
constexpr int kSpinnerWidth = 38;
constexpr int kSpinnerHeight = 45;
constexpr int kToggleSize = 30;
constexpr int kFileHeight = 18;
// Model files shown at once.
constexpr int kFileRows = 4;

TextWidget* Label(int x, int y, const char* text)
{
    return new TextWidget("", x, y, kLabelWidth, kLineHeight, text);
}

struct Rect {
    int x, y, width, height;
};

// Where the page's parts go, relative to its top-left corner, a margin in
// from the window's. The type editor's fields keep their places; only its
// file selectors change width.
struct Page {
    // With the margin taken off on both sides the pages measure 790 x 590 and 630 x 470. The list
    // of effect entries ends exactly at the bottom of each: 372 + 218 = 590 and 257 + 213 = 470.
    int width, height;
    Rect title, typeList, addType, save, back, saveStatus, effects;
    // Limited by the "Add" button to the right of the model files. The fields start at 150 + 70 +
    // 3 = 223, so on the compact page the button ends at 223 + 354 + 3 + 50 = 630, the full page
    // width. A wider value there would push it off the page.
    int fileWidth;
    Rect bounceEffects, destroyEffects, entryEffects;
};

// The margin round the page.
constexpr int kMargin = 5;

// The page for 800 x 600 and larger windows.
constexpr Page kFullPage{800 - 2 * kMargin,
                         600 - 2 * kMargin,
                         {0, 0, 145, 15},
                         {0, 18, 145, 282},
                         {0, 303, 100, 15},
                         {0, 336, 70, 15},
                         {75, 336, 70, 15},
                         {0, 354, 145, 15},
                         {0, 372, 210, 218},
                         400,
                         {454, 260, EffectListWidget::kWidth, EffectListWidget::kHeight},
                         {454, 420, EffectListWidget::kWidth, EffectListWidget::kHeight},
                         {300, 300, EffectListWidget::kWidth, EffectListWidget::kHeight}};

// The page for 640 x 480: shorter lists, the effect lists of the chosen type
// one over the other beside the list of effect entries, under the type's
// fields.
constexpr Page kCompactPage{640 - 2 * kMargin,
                            480 - 2 * kMargin,
                            {0, 0, 145, 15},
                            {0, 18, 145, 182},
                            {0, 203, 100, 15},
                            {0, 221, 70, 15},
                            {75, 221, 70, 15},
                            {0, 239, 145, 15},
                            {0, 257, 210, 213},
                            354,
                            {215, 260, EffectListWidget::kWidth, 105},
                            {215, 365, EffectListWidget::kWidth, 105},
                            {215, 257, EffectListWidget::kWidth, EffectListWidget::kHeight}};

// The page that fits the window.
const Page& PageForScreen()
{
    float size[2];
    GetScreenSize(size);
    // Both directions have to be large enough: a window of 1024 x 480 gets the compact page
    // although it is wide enough for the full one.
    if (size[0] >= float(kFullPage.width + 2 * kMargin) && size[1] >= float(kFullPage.height + 2 * kMargin))
        return kFullPage;
    return kCompactPage;
}

} // namespace

std::unique_ptr<BrickView> BrickView::Create(GameListener* listener, Game* game, Theme* theme, GuiDrawerMaker drawers)
{
    return std::unique_ptr<BrickView>(new BrickView(listener, game, theme, std::move(drawers)));
}

// Loads only the light; the drawer and the widgets wait for InitLevel. Listener, game and theme
// are kept as plain pointers that the view does not delete. Without a game or a theme the page is
// built with fewer parts.
BrickView::BrickView(GameListener* listener, Game* game, Theme* theme, GuiDrawerMaker drawers)
    : m_listener(listener), m_game(game), m_theme(theme), m_drawers(std::move(drawers)),
      m_light(LoadHierarchy(kLightFile))
{
}

BrickView::~BrickView()
{
    // The drawer goes before the window stack it draws.
    m_drawer.reset();
}

void BrickView::InitLevel(String)
{
    // The drawer is made once and kept when a further level is started, while the widgets are
    // built anew each time. If no drawer can be made, no widget tree is built either. The level
    // file's name is ignored.
    if (!m_drawer && m_drawers.create)
        m_drawer = m_drawers.create(&m_windows);
    if (m_drawer)
        BuildGui();
}

BrickType* BrickView::SelectedType()
{
    // The index is -1 while an effect entry is chosen instead of a type. The pointer returned
    // leads into the brickTypes vector, so it must not be kept across an append to it.
    if (!m_game || m_selectedType < 0 || m_selectedType >= m_game->description.GetBrickTypeCount())
        return nullptr;
    return &m_game->description.brickTypes[std::size_t(m_selectedType)];
}

// Puts a widget on the page and has its events sent to OnEvent. Pass bound for a widget made on
// the fields of a BrickType: DropBoundWidgets deletes those before the types can move in memory.
Widget* BrickView::Add(Widget* widget, bool bound)
{
    widget->AddListener(this);
    m_root->AddChild(widget);
    if (bound)
        m_boundWidgets.push_back(widget);
    return widget;
}

void BrickView::BuildGui()
{
    // Nearly every choice on the page leads to a rebuild, so the scroll positions are read from
    // the old lists first; without this both lists would jump back to the top.
    float typeScroll = 0.0f;
    float effectScroll = 0.0f;
    if (m_root) {
        if (m_brickList)
            typeScroll = m_brickList->GetContent().scroll;
        if (m_effects)
            effectScroll = m_effects->GetContent().scroll;
        // The root leaves the window stack before it is deleted, so that the stack is not left
        // with a pointer to a dead widget.
        m_windows.Remove(m_root);
        Widget::Delete(m_root);
    }
    // Nothing may reach the widgets of the old tree any more.
    m_root = nullptr;
    m_brickList = m_effects = nullptr;
    m_hiFileList = nullptr;
    m_bounceList = m_destroyList = m_entryList = nullptr;
    // Has to be emptied along with the tree, because DropBoundWidgets calls Widget::Delete on
    // whatever is still listed here.
    m_boundWidgets.clear();

    const Page& page = PageForScreen();
    m_root = new WidgetContainer("main", kMargin, kMargin, page.width, page.height);
    m_root->Show();
    m_windows.Push(m_root);

    const Rect& title = page.title;
    m_root->AddChild(new TextWidget("main.title", title.x, title.y, title.width, title.height, "Brick Types"));
    const Rect& list = page.typeList;
    m_brickList = new ScrollList("main.bricklist", list.x, list.y, list.width, list.height, kElevatorWidth,
                                  kElevatorButtons);
    m_root->AddChild(m_brickList);
    if (m_game) {
        const std::vector<BrickType>& types = m_game->description.brickTypes;
        for (std::size_t i = 0; i < types.size(); ++i) {
            auto* entry = new TextWidget(TypeEntryName(int(i)), 0, 0, 130, 15, types[i].name);
            entry->AddListener(this);
            m_brickList->AddItem(entry);
            if (int(i) == m_selectedType)
                m_brickList->Select(entry);
        }
    }
    m_brickList->SetScroll(typeScroll);

    const Rect& add = page.addType;
    Add(new Button("main.addBrickType", add.x, add.y, add.width, add.height, "Add Type"));
    Add(new Button("main.save", page.save.x, page.save.y, page.save.width, page.save.height, "Save"));
    Add(new Button("main.back", page.back.x, page.back.y, page.back.width, page.back.height, "Back"));
    const Rect& status = page.saveStatus;
    m_root->AddChild(new TextWidget("main.saveStatus", status.x, status.y, status.width, status.height, m_saveStatus));

    // Choosing an effect entry sets m_selectedType to -1, and choosing a type sets m_selectedEntry
    // to -1. The type's fields therefore give way to the entry's effect list, which on the compact
    // page takes nearly the same place as the type's own lists.
    if (SelectedType()) {
        BuildTypeEditor(m_selectedType, page.fileWidth);
        BuildBrickEffectsPanel();
    }
    BuildEffectsPanel(effectScroll);
}

// Lays the type's fields out from top to bottom. The spinners, toggles and the collision selector
// are given the address of a field and so work on the type directly, while the name is copied back
// by OnEvent on "Apply". The caller must have checked the index, as BuildGui does through
// SelectedType, because the result of GetBrickID is dereferenced untested.
void BrickView::BuildTypeEditor(int typeIndex, int fileWidth)
{
    // The type as the collision model's owner reads it.
    BrickType& type = *m_game->description.GetBrickID(unsigned(typeIndex));
    // Labels in the first column, each field after its label; rows as high
    // as a spinner, whose "+", value and "-" each take the font's height.
    const int field = kEditorLeft + kLabelWidth + kGap;
    // Centres a label on a spinner row: (45 - 15) / 2 puts it 15 below the row's top, level with
    // the spinner's value between "+" and "-".
    const auto labelAt = [this](int x, int row, const char* text) {
        m_root->AddChild(Label(x, row + (kSpinnerHeight - kLineHeight) / 2, text));
    };
    const auto afterLabel = [](int x) { return x + kLabelWidth + kGap; };

    m_root->AddChild(Label(kEditorLeft, 0, "Name :"));
    auto* name = new TextInput("main.name", field, 0, 100, kLineHeight, type.name);
    name->alignment = 18;
    name->SetActive(true);
    name->Show();
    Add(name, true);
    Add(new Button("main.apply", field + 100 + kGap, 0, 50, kLineHeight, "Apply"));

    // Hit points and the three flags.
    int row = kLineHeight + 5;
    labelAt(kEditorLeft, row, "HP :");
    Add(new IntSpinner("main.hp", field, row, kSpinnerWidth, kSpinnerHeight, "+", "-", 0, 10, 1, &type.hp), true);
    struct Flag {
        const char* label;
        const char* name;
        bool* value;
    };
    // The light flag's toggle has always shared the explosion toggle's name.
    const Flag flags[] = {{"INDEST :", "main.indest", &type.indestructible},
                          {"EXPLODE :", "main.explode", &type.explosion},
                          {"Is Light :", "main.explode", &type.isLight}};
    // Each flag takes 70 + 3 + 30 + 3 = 106 across. The labels stand at 264, 370 and 476, and the
    // last toggle ends at 579, still inside the compact page's 630.
    int x = field + kSpinnerWidth + kGap;
    for (const Flag& flag : flags) {
        labelAt(x, row, flag.label);
        const int toggleTop = row + (kSpinnerHeight - kToggleSize) / 2;
        Add(new Toggle(flag.name, afterLabel(x), toggleTop, kToggleSize, kToggleSize, "Yes", "No", flag.value), true);
        x = afterLabel(x) + kToggleSize + kGap;
    }

    // Score, radius and roundness.
    row += kSpinnerHeight + kGap;
    labelAt(kEditorLeft, row, "SCORE :");
    Add(new IntSpinner("main.score", field, row, kSpinnerWidth, kSpinnerHeight, "+", "-", 0, 10000, 100, &type.points),
        true);
    x = field + kSpinnerWidth + kGap;
    labelAt(x, row, "RADIUS :");
    Add(new FloatSpinner("main.radius", afterLabel(x), row, kSpinnerWidth, kSpinnerHeight, "+", "-", 0.0f, 30.0f,
                         0.5f, &type.radius),
        true);
    x = afterLabel(x) + kSpinnerWidth + kGap;
    Add(new Toggle("main.round", x, row + (kSpinnerHeight - kToggleSize) / 2, 90, kToggleSize, "Is Round",
                   "Is not round", &type.isRound),
        true);

    // The three sizes.
    row += kSpinnerHeight + kGap;
    labelAt(kEditorLeft, row, "SIZES :");
    float* sizes[] = {&type.width, &type.height, &type.depth};
    const char* sizeNames[] = {"main.width", "main.height", "main.depth"};
    for (int i = 0; i < 3; ++i)
        Add(new FloatSpinner(sizeNames[i], field + i * (kSpinnerWidth + kGap), row, kSpinnerWidth, kSpinnerHeight, "+",
                             "-", 0.0f, 30.0f, 0.5f, sizes[i]),
            true);

    // The collision model and the model files.
    row += kSpinnerHeight + kGap;
    auto* collision = new TxtFileSelector("main.collisionModel", field, row, fileWidth, kFileHeight,
                                          &type.collisionModel);
    collision->SetSpawner(m_chooser);
    Add(collision, true);
    row += kFileHeight + kGap;
    // The rows above end so that this list starts at 185 and, four files high, ends at 185 + 72 =
    // 257. The type's effect lists begin at 260 on both pages, so another row or a higher one
    // would run into them.
    m_hiFileList = new ListWidget("main.hiFileList", field, row, fileWidth, kFileRows * kFileHeight);
    // Not marked as bound: its selectors point at the theme's models and not at a BrickType.
    // DropBoundWidgets empties this list and leaves the list itself in the tree.
    Add(m_hiFileList);
    if (m_theme)
        for (ModelRef& model : m_theme->GetBrickVisual(typeIndex).visuals) {
            // The selector is given the address of an element of the visuals vector, so it may not
            // outlive the next append to that vector.
            auto* selector = new HiFileSelector(model.GetFile(), 0, 0, fileWidth, kFileHeight, &model);
            selector->SetSpawner(m_chooser);
            m_hiFileList->AddChild(selector);
        }
    Add(new Button("main.hiAdd", field + fileWidth + kGap, row, 50, kFileHeight, "Add"));
}

// Sets up the two effect lists of the chosen type on the theme's own data; their contents are
// filled in by Draw. At one hit point or less the bounce list is still built and filled, but
// hidden.
void BrickView::BuildBrickEffectsPanel()
{
    const BrickType* type = SelectedType();
    if (!type || !m_theme)
        return;
    // Theme entries keep their places when others are appended, so the
    // lists may keep pointing into this one.
    BrickTheme& element = m_theme->GetBrickVisual(m_selectedType);
    const Page& page = PageForScreen();
    const Rect& bounce = page.bounceEffects;
    m_bounceList = new EffectListWidget("On Ball bounce on Brick", bounce.x, bounce.y, &element.ballBounceEffects,
                                         bounce.height);
    // A brick of one hit point never survives a hit.
    if (type->hp <= 1)
        m_bounceList->Hide();
    m_root->AddChild(m_bounceList);
    const Rect& destroy = page.destroyEffects;
    m_destroyList = new EffectListWidget("On Brick destruction", destroy.x, destroy.y, &element.destroyEffects,
                                          destroy.height);
    m_root->AddChild(m_destroyList);
}

// Collects the effect lists that belong to no brick type: five from the theme, then five for each
// ball type. Row tags and m_selectedEntry are indexes into this order. With a theme, entries 0 to
// 4 are the theme's, and the first ball type found starts at 5 with its pad bounce. A null ball
// type takes no entries, so those after it move up.
void BrickView::MakeEffectEntries()
{
    m_entries.clear();
    if (m_theme) {
        Theme& theme = *m_theme;
        m_entries = {{"Explosion", &theme.explosion},
                     {"Spawn Ball effects", &theme.gunSparcs},
                     {"Minigun Muzzle", &theme.minigunMuzzle},
                     {"Missile Muzzle", &theme.missileLaunch},
                     {"Flame Muzzle", &theme.flameThrowerMuzzle}};
    }
    for (int i = 0; i < BallType::kCount; ++i) {
        BallType* ball = BallType::Get(i);
        if (!ball)
            continue;
        const struct {
            const char* suffix;
            EffectTypeList* list;
        } lists[] = {{" (pad bounce)", &ball->padBounceEffects},
                     {" (wall bounce)", &ball->wallBounceEffects},
                     {" (brick bounce)", &ball->brickBounceEffects},
                     {" (ball lost)", &ball->ballLostEffects},
                     {" (brick destroy)", &ball->brickDestroyEffects}};
        for (const auto& list : lists)
            m_entries.push_back({ball->state + list.suffix, list.list});
    }
}

void BrickView::BuildEffectsPanel(float scroll)
{
    // Wide enough for the longest entry, a ball state with " (brick destroy)";
    // it ends at the bottom of the page.
    const Page& page = PageForScreen();
    const Rect& effects = page.effects;
    m_effects = new ScrollList("effects", effects.x, effects.y, effects.width, effects.height, kElevatorWidth,
                                kElevatorButtons);
    // The view listens to the list here and not to its rows, unlike the list of types. A click
    // arrives under the name "effects", and OnEvent then reads the chosen row's tag.
    Add(m_effects);
    MakeEffectEntries();
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        auto* entry = new TextWidget("", 0, 0, 210, 15, m_entries[i].name);
        entry->tag = int(i);
        m_effects->AddItem(entry);
        if (int(i) == m_selectedEntry)
            m_effects->Select(entry);
    }
    m_effects->SetScroll(scroll);
    // The entries have just been made anew, so the index kept from before is checked against their
    // present number.
    if (m_selectedEntry >= 0 && std::size_t(m_selectedEntry) < m_entries.size()) {
        const EffectEntry& entry = m_entries[std::size_t(m_selectedEntry)];
        const Rect& at = page.entryEffects;
        m_entryList = new EffectListWidget(entry.name, at.x, at.y, entry.list, at.height);
        m_root->AddChild(m_entryList);
    }
}

// Deletes at once, within OnEvent, and not at the next Draw. A bound widget's own click must
// therefore not lead here. The caller has to set m_rebuild, or the type's fields stay missing from
// the page. Clearing the vector keeps a second call before the rebuild from deleting the same
// widgets twice.
void BrickView::DropBoundWidgets()
{
    for (Widget* widget : m_boundWidgets)
        Widget::Delete(widget);
    m_boundWidgets.clear();
    if (m_hiFileList)
        m_hiFileList->ClearChildren();
}

// Records the choice and changes the preview at once, while the widgets follow at the next Draw.
// Choosing a type also gives up a chosen effect entry.
void BrickView::Select(int typeIndex)
{
    m_selectedType = typeIndex;
    m_selectedEntry = -1;
    m_rebuild = true;
    m_preview.reset();
    if (!m_theme)
        return;
    // The last model of the type is the one previewed: of three files, the third. With no models
    // the preview stays empty after the reset above.
    std::vector<ModelRef>& visuals = m_theme->GetBrickVisual(typeIndex).visuals;
    if (!visuals.empty())
        m_preview = visuals.back().GetInstanceCopy();
}

// Writes the description and then the theme, to the path the description names. A failed
// description does not keep the theme from being tried. The result only ever turns from true to
// false, so the status reads "Saved" only if both parts went well, or if there is no theme to
// save.
void BrickView::Save()
{
    if (!m_game)
        return;
    GameDescription& description = m_game->description;
    Model* model = m_game->GetOwner();
    bool saved = description.SaveToOwnFile();
    if (model)
        model->NoteSave(description.fileName, saved);
    if (!saved)
        Log::Printf("BrickView::Save : Could not save the game description '%s'", description.fileName.c_str());
    if (m_theme) {
        if (description.theme.empty()) {
            Log::Write("BrickView::Save : The game description names no theme file");
            saved = false;
        } else if (!CheckDataPath(description.theme, "BrickView::Save")) {
            saved = false;
        } else {
            // The model is told of a theme save only when one was tried. A missing or refused path
            // shows up in the status alone.
            const bool themeSaved = m_theme->SaveToFile(description.theme);
            if (model)
                model->NoteSave(description.theme, themeSaved);
            if (!themeSaved) {
                Log::Printf("BrickView::Save : Could not save the theme '%s'", description.theme.c_str());
                saved = false;
            }
        }
    }
    // Shown under "Save" from the next build of the panel on.
    m_saveStatus = saved ? "Saved" : "Save failed";
    m_rebuild = true;
}

void BrickView::OnEvent(const GuiEvent& event)
{
    // Without a game all clicks are ignored, "Back" included; Escape and F5 do not pass through
    // here.
    if (event.code != GuiEvent::Click || !event.target || !m_game)
        return;
    // Held by value because DropBoundWidgets deletes widgets further down, while the name is still
    // compared after that.
    const String name = event.target->GetName();
    GameDescription& description = m_game->description;

    for (int i = 0; i < description.GetBrickTypeCount(); ++i)
        if (name == TypeEntryName(i))
            Select(i);
    if (name == "main.apply") {
        BrickType* type = SelectedType();
        auto* input = m_root ? dynamic_cast<TextInput*>(m_root->FindByName("main.name")) : nullptr;
        if (type && input) {
            type->name = input->text;
            // Goes up here when a type is renamed and below when one is added; values changed
            // through the spinners and toggles do not count.
            ++m_typesRevision;
            m_rebuild = true;
        }
    }
    if (name == "main.addBrickType") {
        BrickType added;
        added.name = "no_name";
        // The types may move in memory: nothing stays bound to where they were.
        DropBoundWidgets();
        // Appending keeps the indexes of the present types, so the selection still names the same
        // type. With 12 types the new one gets index 12, and it is not selected by itself.
        description.brickTypes.push_back(added);
        ++m_typesRevision;
        m_rebuild = true;
    }
    if (name == "main.save")
        Save();
    // Heard while the widgets deliver their events: the view is left at the
    // next input, as Escape leaves it.
    if (name == "main.back")
        m_leave = true;
    if (name == "main.hiAdd" && SelectedType() && m_theme) {
        // The model list may move in memory, so its selectors go first.
        if (m_hiFileList)
            m_hiFileList->ClearChildren();
        // The rebuild shows the new model entry as one more selector, in which its file can then
        // be chosen.
        m_theme->GetBrickVisual(m_selectedType).visuals.emplace_back();
        m_rebuild = true;
    }
    if (name == "effects" && m_effects) {
        Widget* chosen = m_effects->GetSelected();
        // A click on the row already chosen changes nothing and costs no rebuild.
        if (chosen && chosen->tag != m_selectedEntry) {
            m_selectedEntry = chosen->tag;
            m_selectedType = -1;
            m_rebuild = true;
        }
    }
    // The hit points decide whether the bounce list shows: going from 1 to 2 has to bring it up,
    // and going back has to hide it.
    if (name == "main.hp")
        m_rebuild = true;
}

unsigned char BrickView::HandleInput(unsigned char mask, InputState& input)
{
    // Keeps only the kinds of input that are both offered by the caller and accepted by the view
    // at the moment.
    const unsigned char kinds = mask & Get();
    if (m_drawer && (kinds & Mouse) && m_drawers.cursor) {
        if (Sprite* cursor = m_drawers.cursor(*m_drawer)) {
            // The pointer follows the mouse over the whole viewport, whatever
            // its size, and hangs from the mouse point by its top-left corner,
            // where the arrow's tip is, so that it points where clicks land.
            float size[2];
            GetScreenSize(size);
            // The mouse position is a fraction of the viewport. At 0.5, 0.5 in an 800 x 600 window
            // the sprite's centre goes to 416, 284, which puts its top-left corner on the mouse
            // point at 400, 300, with y counted upwards.
            cursor->SetPosition2D(input.mousePosition.x * size[0] + kPointerHalf,
                                  input.mousePosition.y * size[1] - kPointerHalf);
        }
    }
    const unsigned char r = GuiInputDispatcher::HandleInput(mask, input);
    if (m_leave) {
        // Cleared before leaving, or the view would close again at the first input after it is
        // next entered.
        m_leave = false;
        return kLeave;
    }
    // The keys are looked at only when mouse and keyboard both reach the view; with either one
    // withheld, Escape and F5 do not leave.
    if ((kinds & Mouse) && (kinds & Keyboard)) {
        // Escape or F5 leaves; Enter writes the effect dump to the log.
        if (input.KeyReleased(platform::kVkEscape) || input.KeyReleased(platform::kVkF1 + 4))
            return kLeave;
        if (input.KeyReleased(platform::kVkReturn) && m_theme && m_game)
            m_theme->DumpEffects(*m_game);
    }
    return r;
}

void BrickView::Draw(float dt, RenderList& list)
{
    // Rebuilds here because no widget is delivering an event now. Several changes since the last
    // frame cost one rebuild, and the flag is cleared even without a drawer, as there is then no
    // tree to replace.
    if (m_rebuild) {
        if (m_drawer)
            BuildGui();
        m_rebuild = false;
    }
    if (Camera* camera = rnd::OGL::GetInstance().GetCamera())
        camera->SetPosition(Vector3(0.0f, 0.0f, 50.0f));
    // The rebuild and the camera come before this test and so happen in this state too, but
    // nothing is queued and the preview stands still.
    if (Get() == Active)
        return;
    if (m_bounceList)
        m_bounceList->Fill();
    if (m_destroyList)
        m_destroyList->Fill();
    if (m_entryList)
        m_entryList->Fill();
    // The turn is the frame time itself on each axis, so its speed hardly depends on the frame
    // rate. The list receives a plain pointer, and the view goes on owning the model.
    if (m_preview) {
        m_preview->SetPosition(Vector3(0.0f, 0.0f, 0.0f));
        m_preview->RotateX(dt);
        m_preview->RotateY(dt);
        m_preview->RotateZ(dt);
        m_preview->Update(dt);
        list.AddPreRender(m_preview.get());
    }
    if (m_light) {
        m_light->SetPosition(Vector3(20.0f, 20.0f, -5.0f));
        m_light->Update(dt);
        list.AddPreRender(m_light.get());
    }
    if (m_drawer) {
        // The drawer's clocks read the frame time the owner wrote.
        m_drawer->frameTime = dt;
        list.AddPreRender(m_drawer.get());
    }
}
