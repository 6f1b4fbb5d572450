/*
 * Shows and edits the animation tree of a level: a panel at the right lists nodes, groups and
 * keys, and the tree itself is drawn as debug lines and points. BuildGui must have made the
 * widgets before anything can be listed; clicks then arrive in OnEvent and key presses in
 * HandleInput. Both change the level through the selected node, group and key, which are kept as
 * indices. Work that would replace the lists, or remove a key, is only flagged there and carried
 * out at the start of the next Draw. The spinners point straight into the selected key, so the key
 * panel is emptied or rebuilt whenever keys may move.
 */
#include "editor/AnimationView.h"

#include <algorithm>

#include "core/Transform.h"
#include "editor/CameraDrag.h"
#include "editor/EditorGuiDrawer.h"
#include "game/Game.h"
#include "gui/Button.h"
#include "gui/GridWidget.h"
#include "gui/InputState.h"
#include "gui/QalGuiDrawerBase.h"
#include "gui/Screen.h"
#include "gui/ScrollList.h"
#include "gui/Spinner.h"
#include "gui/TextWidget.h"
#include "platform/VirtualKey.h"
#include "render/Camera.h"
#include "render/OGL.h"
#include "render/RenderList.h"
#include "render/Sprite.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

namespace {

using namespace platform;

// A third of a spinner's height for each of "+", the value and "-": the
// font's height.
constexpr int kKeySpinnerHeight = 45;
// Labels, spinners, position and rotation each under its title, turns.
constexpr int kKeyPanelHeight = 15 + kKeySpinnerHeight + 4 * 15 + 30;
// Must match the number of heights in kKeyRows and the row indices BuildKeyPanel fills, 0 to 6.
constexpr unsigned kKeyPanelRows = 7;
constexpr float kAngleLimit = 100.0f * 3.141592f;
// A 32nd of a full turn in radians, 11.25 degrees; 1600 such steps lead from 0 to kAngleLimit.
constexpr float kAngleStep = 3.141592f / 16.0f;
constexpr float kAxisLength = 8.0f;
constexpr int kGroups = 12;

const ColorRGBA kParentLine{255, 0, 0, 255};
const ColorRGBA kNodePoint{200, 0, 0, 255};
const ColorRGBA kSelectedAxes[3] = {{255, 255, 0, 255}, {0, 255, 255, 255}, {255, 0, 255, 255}};
const ColorRGBA kSelectedPoint{200, 200, 200, 255};

// Declared apart from its definition because GCC takes the format attribute only on a declaration.
// With it the compiler checks the arguments against the format, which is why callers cast sizes to
// int for %d.
String Text(const char* format, ...) __attribute__((format(printf, 1, 2)));
String Text(const char* format, ...)
{
    char buffer[256];
    va_list args;
    va_start(args, format);
    // Longer text is cut to 255 characters and still ends in a NUL.
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    return String(buffer);
}

TextWidget* Title(const char* text)
{
    return new TextWidget("name", 0, 0, 0, 0, text);
}

ScrollList* List(const char* name, int x, int width, int height)
{
    return new ScrollList(name, x, 0, width, height, 25.0f, 20.0f);
}

// One row of three buttons of equal width.
GridWidget* ButtonRow(const char* name, int width, int height, Button* (&buttons)[3])
{
    auto* row = new GridWidget(name, 0, 0, width, height, 1, 3);
    row->SetRow(0, 1.0f, 0, 0, 0);
    for (unsigned column = 0; column < 3; ++column) {
        row->SetColumn(column, 0.33f, 0, 0, 0);
        row->SetCell(0, column, buttons[column], 192);
    }
    return row;
}

// A grid of four equal columns (or one and three) and that many rows in the
// row of the panel.
GridWidget& FourColumns(GridWidget& panel, unsigned row, unsigned rows, bool oneAndThree = false)
{
    // With one and three, the second column gets 0.75 of the width and so covers the same span as
    // columns 1 to 3 of a four-column grid in another row.
    const unsigned columns = oneAndThree ? 2 : 4;
    auto* grid = new GridWidget("anim.KeyData", 0, 0, 200, 15 * int(rows), rows, columns);
    for (unsigned column = 0; column < columns; ++column)
        grid->SetColumn(column, oneAndThree && column == 1 ? 0.75f : 0.25f, 0, 0, 0);
    for (unsigned r = 0; r < rows; ++r)
        grid->SetRow(r, 1.0f / float(rows), 0, 0, 0);
    // The grid is put into the panel before it has any content; the caller fills its cells through
    // the returned reference.
    panel.SetCell(row, 0, grid, 192);
    return *grid;
}

// The tree's buttons: the two short ones side by side above the long one,
// so that each caption shows whole in the narrowest panel.
GridWidget* TreeButtons(int width, Button* (&buttons)[3])
{
    auto* grid = new GridWidget("anim.animbuttons", 0, 0, width, 30, 2, 1);
    grid->SetColumn(0, 1.0f, 0, 0, 0);
    grid->SetRow(0, 0.5f, 0, 0, 0);
    grid->SetRow(1, 0.5f, 0, 0, 0);
    auto* pair = new GridWidget("anim.animbuttons", 0, 0, width, 15, 1, 2);
    pair->SetRow(0, 1.0f, 0, 0, 0);
    pair->SetColumn(0, 0.5f, 0, 0, 0);
    pair->SetColumn(1, 0.5f, 0, 0, 0);
    // The array is in the order add, assign, remove; the long caption of buttons[1] gets the lower
    // row to itself.
    pair->SetCell(0, 0, buttons[0], 192);
    pair->SetCell(0, 1, buttons[2], 192);
    grid->SetCell(0, 0, pair, 192);
    grid->SetCell(1, 0, buttons[1], 192);
    return grid;
}

// Holds for an index that names an existing node. It guards the selection, which may point past a
// shrunken tree, and the parent index of a node in DrawTree.
bool IsNode(const Game& game, int index)
{
    return index >= 0 && std::size_t(index) < game.level.animationTree.nodes.size();
}

} // namespace

std::unique_ptr<AnimationView> AnimationView::Create(GameListener* listener, Game* game, GuiDrawerMaker drawers)
{
    return std::unique_ptr<AnimationView>(new AnimationView(listener, game, std::move(drawers)));
}

// Makes no widgets: until BuildGui has run there is no root, and the methods that touch the panel
// test for that.
AnimationView::AnimationView(GameListener* listener, Game* game, GuiDrawerMaker drawers)
    : m_game(game), m_listener(listener), m_drawers(std::move(drawers))
{
}

AnimationView::~AnimationView()
{
    // The drawer goes before the window stack it draws.
    m_drawer.reset();
}

// Looks the animation up afresh at each call, since a pointer kept over a tree edit could go
// stale. A negative selection asks for index 4294967295, and callers take a null result as nothing
// selected.
Animation* AnimationView::SelectedAnimation()
{
    return m_game ? m_game->level.GetGroup(unsigned(m_selectedNode < 0 ? -1 : m_selectedNode)) : nullptr;
}

// The pointer leads into the animation's own keys, so it may be used only until a key or a node is
// added or removed.
AnimationKey* AnimationView::SelectedKey()
{
    Animation* animation = SelectedAnimation();
    return animation && m_selectedKey >= 0 ? animation->GetKey(unsigned(m_selectedKey)) : nullptr;
}

// Builds the whole panel anew and may be called again for another level. The drawer is made once
// and kept; without one the method returns early and leaves the widgets as they were.
void AnimationView::BuildGui(const String&)
{
    if (!m_drawer) {
        if (m_drawers.create)
            m_drawer = m_drawers.create(&m_windows);
        if (!m_drawer)
            return;
    }
    // A GUI built for an earlier level goes first, so that no old widget
    // stays in the stack under the new one.
    if (m_root)
        Widget::Delete(m_root);
    // These pointers lead into the widget tree that has just been deleted, so all of them are
    // cleared before the new one is built.
    m_root = nullptr;
    m_rightPanel = m_groupList = nullptr;
    m_nodeList = m_keyList = nullptr;
    m_keyPanel = nullptr;

    float size[2];
    GetScreenSize(size);
    const int w = int(size[0]);
    const int h = int(size[1]);
    const int panelWidth = EditorGuiDrawer::PanelWidth(size[0]);

    // The right column has the fixed panel width and the left one takes the rest. Only the right
    // cell is filled, which leaves the left part of the window to the scene.
    m_root = new GridWidget("anim.anim", 0, 0, w, h, 1, 2);
    m_root->SetRow(0, 0.0f, h, 0, 0);
    m_root->SetColumn(0, 1.0f, 0, 0, 0);
    m_root->SetColumn(1, 0.0f, panelWidth, 0, 0);

    auto* panel = new GridWidget("anim.anim.right", 0, 0, panelWidth, h, 10, 1);
    m_rightPanel = panel;
    panel->tag = 1;
    panel->SetColumn(0, 1.0f, 0, 0, 0);
    struct Row {
        float weight;
        int fixed, margin;
    };
    // Titles as high as the font; the tree's buttons in two rows.
    // The lists' weights leave a pixel of rounding, so that the panel ends
    // within the window.
    static const Row kRows[10] = {{0, 14, 6},   {0.35f, 45, 0}, {0, 30, 0},    {0, 14, 6},
                                  {0.35f, 0, 0}, {0, 14, 6},     {0.29f, 0, 0}, {0, 15, 0},
                                  {0, kKeyPanelHeight, 10},      {0, 15, 10}};
    for (unsigned row = 0; row < 10; ++row)
        panel->SetRow(row, kRows[row].weight, kRows[row].fixed, kRows[row].margin, 0);

    m_nodeList = List("anim.animation", 0, 100, 150);
    Button* treeButtons[3] = {new Button("animation.animation.addChild", "Add Child"),
                              new Button("animation.animation.assign", "Assign Group"),
                              new Button("animation.animation.remove", "Remove Last")};
    m_groupList = List("animation.groups", 200, 100, 150);
    m_keyList = List("keys.keys", 0, 100, 90);
    Button* keyButtons[3] = {new Button("keys.keys.newKey", "New"), new Button("keys.keys.removeKey", "Del"),
                             new Button("doBSpline", "Spline")};
    // The key's rows: labels, the spinners whole, its position and its
    // rotation across the panel, two rows of turn buttons.
    m_keyPanel = new GridWidget("anim.KeyData", 0, 0, 200, kKeyPanelHeight, kKeyPanelRows, 1);
    m_keyPanel->SetColumn(0, 1.0f, 0, 0, 0);
    // The heights add up to kKeyPanelHeight: 15 + 45 + 4 * 15 + 30 = 150. A change here needs the
    // same change there, as the panel's row 8 is given that height.
    static const int kKeyRows[kKeyPanelRows] = {15, kKeySpinnerHeight, 15, 15, 15, 15, 30};
    for (unsigned row = 0; row < kKeyPanelRows; ++row)
        m_keyPanel->SetRow(row, 0.0f, kKeyRows[row], 0, 0);
    // The caption follows the current state, so a panel rebuilt during playback still shows the
    // right one.
    auto* play = new Button("anim.play", PlayCaption(m_playing));
    // Clicks on these come back through OnEvent, which tells the buttons apart by name alone; a
    // renamed button needs the same change there.
    for (Button* button : treeButtons)
        button->AddListener(this);
    for (Button* button : keyButtons)
        button->AddListener(this);
    play->AddListener(this);

    panel->SetCell(0, 0, Title("Animations"), 192);
    panel->SetCell(1, 0, m_nodeList, 192);
    panel->SetCell(2, 0, TreeButtons(panelWidth, treeButtons), 192);
    panel->SetCell(3, 0, Title("Groups"), 192);
    panel->SetCell(4, 0, m_groupList, 192);
    panel->SetCell(5, 0, Title("KeyFrames"), 192);
    panel->SetCell(6, 0, m_keyList, 192);
    panel->SetCell(7, 0, ButtonRow("anim.keybuttons", panelWidth, h, keyButtons), 192);
    panel->SetCell(8, 0, m_keyPanel, 192);
    panel->SetCell(9, 0, play, 192);

    m_root->SetCell(0, 1, panel, 192);
    m_windows.Push(m_root);
    m_drawer->ApplyGfx(*m_root);

    // The lists are filled only after the panel hangs under m_root, because showing a key looks up
    // its position and rotation texts by name from the root.
    BuildLists();
    m_root->Layout();
}

// Refills the three lists from the level. The selected group and node keep their indices, while
// the key selection goes back to the first key, as BuildKeyList starts over.
void AnimationView::BuildLists()
{
    if (!m_root || !m_game)
        return;
    Level& level = m_game->level;

    // The selection and the list focus agree: the group selected before the
    // rebuild stays selected and focused.
    m_groupList->Clear();
    // An index the level no longer has falls back to the first group: 5 with three groups left
    // becomes 0. With no groups it is 0 as well, so users of the index still test the range.
    if (m_selectedGroup < 0 || std::size_t(m_selectedGroup) >= level.groups.size())
        m_selectedGroup = 0;
    for (std::size_t i = 0; i < level.groups.size(); ++i) {
        // The name carries the index, and OnEvent builds the same text to find the entry clicked.
        // The caption "G 2 [5]" stands for group 2 with node 5 assigned.
        auto* entry = new TextWidget(Text("animation.groups.%d", int(i)), 0, 0, 85, 15,
                                     Text("G %d [%d]", int(i), level.groups[i].animation));
        m_groupList->AddItem(entry);
        entry->AddListener(this);
        if (int(i) == m_selectedGroup)
            m_groupList->Select(entry);
    }

    m_nodeList->Clear();
    const std::vector<AnimationTreeNode>& nodes = level.animationTree.nodes;
    for (std::size_t j = 0; j < nodes.size(); ++j) {
        // The caption gives the parent first and the node's own index second, as in "A [0]-[3]".
        auto* entry = new TextWidget(Text("anim.animation.%d", int(j)), 0, 0, 80, 15,
                                     Text("A [%d]-[%d]", nodes[j].parent, nodes[j].index));
        m_nodeList->AddItem(entry);
        entry->AddListener(this);
        if (int(j) == m_selectedNode)
            m_nodeList->Select(entry);
    }

    m_keyList->Clear();
    if (SelectedAnimation()) {
        BuildKeyList();
    } else {
        // No key of a missing node may stay bound to the panel's spinners.
        m_keyPanel->ClearChildren();
        m_selectedKey = 0;
    }
}

// Lists the keys of the selected node and opens the first one. It replaces the key list and the
// key panel but not the node list, so OnEvent can call it directly for a click on a node entry.
void AnimationView::BuildKeyList(int)
{
    if (!m_root)
        return;
    m_keyList->Clear();
    Animation* animation = SelectedAnimation();
    if (animation)
        for (std::size_t k = 0; k < animation->keys.size(); ++k) {
            auto* entry = new TextWidget(Text("keys.keys.%d", int(k)), 0, 0, 100, 15, Text("Key %d", int(k)));
            m_keyList->AddItem(entry);
            entry->AddListener(this);
            if (k == 0)
                m_keyList->Select(entry);
        }
    // Emptied even when there is no key to show, because the old spinners still point into the
    // keys of the node selected before.
    m_keyPanel->ClearChildren();
    m_selectedKey = 0;
    if (animation && !animation->keys.empty())
        BuildKeyPanel(0);
}

// Selects key k and rebuilds the panel around it. The index is stored before any check, so it
// changes even when there is no GUI; an index without a key leaves the panel empty.
void AnimationView::BuildKeyPanel(int k)
{
    m_selectedKey = k;
    if (!m_root || !SelectedAnimation())
        return;
    m_keyPanel->ClearChildren();
    AnimationKey* key = SelectedKey();
    if (!key) {
        m_root->Layout();
        return;
    }
    GridWidget& panel = *m_keyPanel;
    // "Spinn :" stands over the three angle spinners.
    GridWidget& labels = FourColumns(panel, 0, 1, true);
    labels.SetCell(0, 0, new TextWidget("", 0, 0, 50, 20, "Time :"), 192);
    labels.SetCell(0, 1, new TextWidget("", 0, 0, 50, 20, "Spinn :"), 192);
    GridWidget& spinners = FourColumns(panel, 1, 1);
    // Each spinner is given the address of a field inside the key itself, not a copy. That is why
    // the panel has to be emptied before the keys move in memory.
    spinners.SetCell(0, 0,
                     new FloatSpinner("time", 0, 0, 30, kKeySpinnerHeight, "+", "-", 0.0f, 1000.0f, 0.05f,
                                      &key->m_time),
                     192);
    float* angles[3] = {&key->yaw, &key->pitch, &key->roll};
    const char* angleNames[3] = {"spinn.yaw", "spinn.pitch", "spinn.roll"};
    for (unsigned i = 0; i < 3; ++i)
        spinners.SetCell(0, i + 1,
                         new FloatSpinner(angleNames[i], 0, 0, 30, kKeySpinnerHeight, "+", "-", -kAngleLimit,
                                          kAngleLimit, kAngleStep, angles[i]),
                         192);
    // The values under their titles: with a minus sign on each, the
    // longest fill the narrowest panel.
    panel.SetCell(2, 0, new TextWidget("", 0, 0, 200, 15, "Pos :"), 192);
    // This text and the rotation text start empty; ShowPosition and StoreRotation find them by
    // name and fill them at the end.
    panel.SetCell(3, 0, new TextWidget("keys.keys.pos", 0, 0, 200, 15, ""), 192);
    panel.SetCell(4, 0, new TextWidget("", 0, 0, 200, 15, "Rot :"), 192);
    panel.SetCell(5, 0, new TextWidget("keys.keys.rot", 0, 0, 200, 15, ""), 192);
    GridWidget& turns = FourColumns(panel, 6, 2);
    struct KeyButton {
        unsigned row, column;
        const char* name;
        const char* caption;
    };
    // Rows 4 and 5 become rows 0 and 1 of the turn grid through the subtraction below. The place
    // under "Id" stays empty, as that button has no opposite.
    static const KeyButton kButtons[] = {{4, 0, "kf.idrot", "Id"},       {4, 1, "kf.yaw+", "Yaw+"},
                                         {4, 2, "kf.pitch+", "Pitch+"},  {4, 3, "kf.roll+", "Roll+"},
                                         {5, 1, "kf.yaw-", "Yaw-"},      {5, 2, "kf.pitch-", "Pitch-"},
                                         {5, 3, "kf.roll-", "Roll-"}};
    for (const KeyButton& b : kButtons) {
        auto* button = new Button(b.name, 0, 0, 30, 10, b.caption);
        // A turn steps the key's rotation.
        button->countsBothClicks = true;
        button->AddListener(this);
        turns.SetCell(b.row - 4, b.column, button, 192);
    }
    // Both calls need the text widgets to be in the tree already. The second also rewrites the
    // key's quaternion from its matrix, so opening a key brings the two into step.
    ShowPosition(*key);
    StoreRotation(*key);
    m_root->Layout();
}

void AnimationView::ShowPosition(const AnimationKey& key)
{
    if (!m_root)
        return;
    if (auto* text = dynamic_cast<TextWidget*>(m_root->FindByName("keys.keys.pos")))
        text->text = Text("%.2f, %.2f, %.2f", double(key.x), double(key.y), double(key.z));
}

// The matrix is the source and the quaternion is derived from it, so this must follow every change
// of key.rotation. The key is updated first and the text after, which lets it work without a GUI.
void AnimationView::StoreRotation(AnimationKey& key)
{
    Quaternion q;
    q.FromMatrix(key.rotation);
    key.qx = q.x;
    key.qy = q.y;
    key.qz = q.z;
    key.qw = q.w;
    if (!m_root)
        return;
    if (auto* text = dynamic_cast<TextWidget*>(m_root->FindByName("keys.keys.rot")))
        text->text =
            Text("%.2f, %.2f, %.2f, %.2f", double(key.qx), double(key.qy), double(key.qz), double(key.qw));
}

// Loads the key's matrix into a transform, turns that about one axis (0 is x, 1 is y, anything
// else z) and copies the result back, so that repeated turns add up. The quaternion is then
// derived again.
void AnimationView::RotateSelectedKey(int axis, float angle)
{
    AnimationKey* key = SelectedKey();
    if (!key)
        return;
    Transform turn;
    turn.GetMatrix().SetRotation(key->rotation);
    if (axis == 0)
        turn.RotateX(angle);
    else if (axis == 1)
        turn.RotateY(angle);
    else
        turn.RotateZ(angle);
    key->rotation.FromMatrix4(turn.GetMatrix());
    StoreRotation(*key);
}

// Clears the orientation only; the spin angles yaw, pitch and roll behind the spinners keep their
// values.
void AnimationView::ResetSelectedKeyRotation()
{
    AnimationKey* key = SelectedKey();
    if (!key)
        return;
    key->rotation.SetIdentity();
    StoreRotation(*key);
}

void AnimationView::MoveSelectedKey(int axis, float distance)
{
    AnimationKey* key = SelectedKey();
    if (!key)
        return;
    // A reference, so that the clamped sum lands in the key itself. At the limit a further move
    // outward changes nothing.
    float& coordinate = axis == 0 ? key->x : axis == 1 ? key->y : key->z;
    coordinate = std::clamp(coordinate + distance, -kPositionLimit, kPositionLimit);
    ShowPosition(*key);
}

void AnimationView::AddChild()
{
    AnimationTree& tree = m_game->level.animationTree;
    // An empty tree gets its root; otherwise the new node hangs under the
    // selected one, and nothing happens while no node is selected.
    int added = -1;
    if (tree.nodes.empty())
        added = tree.AddNode(0);
    else if (IsNode(*m_game, m_selectedNode))
        added = tree.AddNode(m_selectedNode);
    if (added >= 0) {
        // The new node becomes the selected one, so pressing the button repeatedly grows a chain,
        // each node under the last.
        m_selectedNode = added;
        ForgetKeyPanel();
    }
    m_rebuildLists = true;
}

void AnimationView::ForgetKeyPanel()
{
    // The keys may have moved in memory: no spinner stays bound to where
    // they were until the next Draw rebuilds the panel.
    if (m_keyPanel)
        m_keyPanel->ClearChildren();
}

// Finds what was clicked by comparing names. Selecting a key or node rebuilds only widgets below
// the list that was clicked; whatever would clear that list or delete the clicked widget is left
// to Draw through a flag.
void AnimationView::OnEvent(const GuiEvent& event)
{
    if (event.code != GuiEvent::Click || !event.target || !m_game)
        return;
    // A copy, since the comparisons go on after widgets have been rebuilt.
    const String name = event.target->GetName();
    Level& level = m_game->level;

    for (int i = 0; i < kGroups; ++i)
        if (name == Text("animation.groups.%d", i))
            m_selectedGroup = i;
    if (Animation* animation = SelectedAnimation())
        for (std::size_t k = 0; k < animation->keys.size(); ++k)
            if (name == Text("keys.keys.%d", int(k)))
                BuildKeyPanel(int(k));
    for (std::size_t j = 0; j < level.animationTree.nodes.size(); ++j)
        if (name == Text("anim.animation.%d", int(j))) {
            m_selectedNode = int(j);
            BuildKeyList();
        }

    if (name == "kf.idrot") {
        ResetSelectedKeyRotation();
    } else if (name == "keys.keys.newKey") {
        if (Animation* animation = SelectedAnimation()) {
            animation->InsertKey(unsigned(m_selectedKey));
            ForgetKeyPanel();
            m_rebuildLists = true;
        }
    } else if (name == "keys.keys.removeKey") {
        // The key is removed in Draw, which rebuilds the key panel right after it, so no spinner
        // is left on the removed key in between.
        m_removeKey = true;
    } else if (name == "animation.animation.addChild") {
        AddChild();
    } else if (name == "animation.animation.assign") {
        if (m_selectedGroup >= 0 && std::size_t(m_selectedGroup) < level.groups.size() &&
            IsNode(*m_game, m_selectedNode))
            level.groups[std::size_t(m_selectedGroup)].animation = m_selectedNode;
        // The group's caption shows its node in brackets, so the list has to be built again to
        // show the new assignment.
        m_rebuildLists = true;
    } else if (name == "animation.animation.remove") {
        level.RemoveLastAnimationNode();
        ForgetKeyPanel();
        // The node just removed may have been the selected one; node 0 takes its place.
        m_selectedNode = 0;
        m_rebuildLists = true;
    } else if (name == "anim.play") {
        TogglePlaying();
    }

    struct Turn {
        const char* name;
        int axis;
        float angle;
    };
    static const Turn kTurns[] = {{"kf.yaw+", 0, kTurn},   {"kf.yaw-", 0, -kTurn}, {"kf.pitch+", 1, kTurn},
                                  {"kf.pitch-", 1, -kTurn}, {"kf.roll+", 2, kTurn}, {"kf.roll-", 2, -kTurn}};
    for (const Turn& turn : kTurns)
        if (name == turn.name)
            RotateSelectedKey(turn.axis, turn.angle);
}

// Hands the input to the widgets first and then treats it as shortcuts. Escape or F5 released ends
// the method with kLeave before any shortcut or camera drag is handled.
unsigned char AnimationView::HandleInput(unsigned char mask, InputState& input)
{
    const unsigned char kinds = mask & Get();
    float size[2];
    GetScreenSize(size);
    if (m_drawer && (kinds & Mouse) && m_drawers.cursor) {
        if (Sprite* cursor = m_drawers.cursor(*m_drawer)) {
            // The mouse position is scaled from a fraction of the window to pixels: 0.5, 0.5 in a
            // window of 800 by 600 gives 400, 300, and the cursor sprite is placed at 416, 284.
            const float px = float(int(size[0] * input.mousePosition.x));
            const float py = size[1] - (size[1] - float(int(size[1] * input.mousePosition.y)));
            cursor->SetPosition2D(px + 16.0f, py - 16.0f);
        }
    }
    const unsigned char r = GuiInputDispatcher::HandleInput(mask, input);
    if ((kinds & Mouse) && (kinds & Keyboard) && (input.KeyReleased(kVkEscape) || input.KeyReleased(kVkF1 + 4)))
        return kLeave;

    // Asked only after the widgets have had the input, since a click may just have selected
    // another key.
    if (SelectedKey()) {
        struct Move {
            int key;
            bool onRelease;
            int axis;
            float sign;
        };
        // The arrows move along x and z and the page keys along y, each by m_step. Arrows also
        // answer to their release; the two tests are joined, so one frame gives one move at most.
        static const Move kMoves[] = {{kVkLeft, true, 0, -1.0f},     {kVkRight, true, 0, 1.0f},
                                      {kVkUp, true, 2, -1.0f},       {kVkDown, true, 2, 1.0f},
                                      {kVkPageUp, false, 1, 1.0f},   {kVkPageDown, false, 1, -1.0f}};
        for (const Move& move : kMoves)
            if (input.KeyPressedRepeat(move.key) || (move.onRelease && input.KeyReleased(move.key)))
                MoveSelectedKey(move.axis, move.sign * m_step);
        for (int axis = 0; axis < 3; ++axis)
            if (input.KeyReleased('1' + axis))
                RotateSelectedKey(axis, kTurn);
        if (input.KeyReleased('4'))
            ResetSelectedKeyRotation();
        // Playback starts from time 0. When this stops it instead, the next Draw sets the time to
        // that of the selected key.
        if (input.KeyReleased('5')) {
            TogglePlaying();
            if (m_listener)
                m_listener->SetAnimationTime(0.0f);
        }
    }

    // The step runs 0.5, 1, 2, 3 and so on. Going up from 0.5 first drops to 0, so that the sum is
    // 1 and not 1.5; going down, 1 gives 0, which is raised to 0.5. The comparison is exact
    // because 0.5 is assigned as such.
    if (input.KeyReleased(kVkAdd)) {
        if (m_step == 0.5f)
            m_step = 0.0f;
        m_step += 1.0f;
    }
    if (input.KeyReleased(kVkSubtract)) {
        m_step -= 1.0f;
        if (m_step < 1.0f)
            m_step = 0.5f;
    }
    if (input.KeyReleased(kVkBackspace))
        m_resetCamera = true;

    Camera* camera = rnd::OGL::GetInstance().GetCamera();
    if ((kinds & Mouse) && camera)
        DragCamera(*camera, input);
    return r;
}

// Carries out the flagged work first, then sets the animation time, and draws last, so that the
// frame already shows the edits.
void AnimationView::Draw(float dt, RenderList& list)
{
    if (m_resetCamera) {
        if (Camera* camera = rnd::OGL::GetInstance().GetCamera()) {
            // Only translations are applied, so their order does not matter.
            Transform start;
            start.TranslateZ(70.0f);
            start.TranslateX(39.0f);
            start.TranslateY(37.5f);
            camera->SetTransform(start.GetMatrix());
        }
        m_resetCamera = false;
    }
    if (m_removeKey) {
        if (Animation* animation = SelectedAnimation()) {
            animation->RemoveKey(SelectedKey());
            // Follows the removal at once, because the old spinners point to where the removed key
            // was.
            BuildKeyList();
            animation->Reset();
        }
        m_removeKey = false;
    }
    if (m_rebuildLists) {
        BuildLists();
        m_rebuildLists = false;
    }
    if (m_listener) {
        if (m_playing) {
            m_listener->AdvanceAnimation(dt);
        } else if (const AnimationKey* key = SelectedKey()) {
            m_listener->SetAnimationTime(SelectedAnimation()->GetTimeUpToKey(key));
        }
    }
    // The flagged work and the time above are handled in this state too; only the drawing is left
    // out.
    if (Get() == Active)
        return;
    DrawTree(list);
    if (m_drawer) {
        // The drawer's clocks read the frame time the owner wrote.
        m_drawer->frameTime = dt;
        list.AddPreRender(m_drawer.get());
    }
}

// Draws each node as three axes with a point at its origin, and a line to its parent. The selected
// node gets a colour for each axis and a larger point.
void AnimationView::DrawTree(RenderList& list) const
{
    if (!m_game)
        return;
    const AnimationTree& tree = m_game->level.animationTree;
    // Switched on before the first line is added and off after the last, so that the setting does
    // not stay on for later users of the list.
    list.SetDebugLines(true);
    for (std::size_t i = 0; i < tree.nodes.size(); ++i) {
        const AnimationTreeNode& node = tree.nodes[i];
        Matrix4 m;
        node.GetTransform(m, tree);
        // Takes a point from the node's own space through its transform; the origin gives the
        // node's place and the points below the tips of its axes.
        auto at = [&m](float x, float y, float z) {
            Vector3 v(x, y, z);
            v.TransformPoint(m);
            return v;
        };
        const Vector3 o = at(0, 0, 0);
        list.SetDebugPoints(true);
        // A parent index outside the tree gets no line, which also keeps the lookup below within
        // the vector.
        if (IsNode(*m_game, node.parent)) {
            Matrix4 p;
            tree.nodes[std::size_t(node.parent)].GetTransform(p, tree);
            Vector3 parentOrigin(0, 0, 0);
            parentOrigin.TransformPoint(p);
            list.AddDebugLineColored(Ray(o, parentOrigin), kParentLine);
        }
        const Vector3 ends[3] = {at(kAxisLength, 0, 0), at(0, kAxisLength, 0), at(0, 0, kAxisLength)};
        if (int(i) != m_selectedNode) {
            for (const Vector3& end : ends)
                list.AddDebugLine(Ray(o, end));
            list.AddDebugPointColored(Sphere(o, 0.3f), kNodePoint);
        } else {
            for (int axis = 0; axis < 3; ++axis)
                list.AddDebugLineColored(Ray(o, ends[axis]), kSelectedAxes[axis]);
            list.AddDebugPointColored(Sphere(o, 1.0f), kSelectedPoint);
        }
        list.SetDebugPoints(false);
    }
    list.SetDebugLines(false);
}

// Serves both the button and the 5 key, so the caption is set here and agrees with the state
// whichever was used. Without a GUI only the state changes.
void AnimationView::TogglePlaying()
{
    m_playing = !m_playing;
    if (auto* button = m_root ? dynamic_cast<Button*>(m_root->FindByName("anim.play")) : nullptr)
        button->caption = PlayCaption(m_playing);
}
