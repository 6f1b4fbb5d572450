// The animation view driven as the editor drives it: synthetic mouse and
// keys through the input state, the view's input, drawing and the GUI
// drawing that delivers the clicks, on a real Game of the shipped data.
#include "EditorFixture.h"
#include "ViewDriver.h"
#include "editor/AnimationView.h"
#include "gui/Button.h"
#include "gui/FakeInputDevices.h"
#include "gui/GridWidget.h"
#include "gui/InputState.h"
#include "gui/ListWidget.h"
#include "gui/QalGuiDrawerBase.h"
#include "gui/ScrollList.h"
#include "gui/TextWidget.h"
#include "gui/WindowStack.h"
#include "render/OGL.h"
#include "render/RenderList.h"
#include "render/Sprite.h"
#include "view/ModelViewBase.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kScreenW = 800;
constexpr int kScreenH = 600;

// The Game as the view's GameListener, keeping what the view asked of it.
class SpyListener : public ModelViewBase {
public:
    explicit SpyListener(Game& game) : m_game(game) {}
    void SetAnimationTime(float time) override
    {
        times.push_back(time);
        m_game.SetAnimationTime(time);
    }
    void AdvanceAnimation(float dt) override
    {
        advanced.push_back(dt);
        m_game.AdvanceAnimation(dt);
    }
    std::vector<float> times;
    std::vector<float> advanced;

private:
    Game& m_game;
};

int Count(const std::string& text, const std::string& what)
{
    int n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

class AnimationViewTest : public EditorFixture {
protected:
    AnimationViewTest() : driver(kScreenW, kScreenH)
    {
        rnd::OGL::GetInstance().SetViewport(kScreenW, kScreenH);
        driver.Attach([this] { return view.get(); }, [this] { return view->GetDrawer(); });
        driver.inspect = [this](const RenderList& list) {
            lines = list.DebugLinesRecorded();
            spheres = list.DebugSpheres();
        };
    }
    ~AnimationViewTest() override { view.reset(); }

    // The view on the level as the editor makes it; withGui false gives it a
    // drawer maker that fails.
    void OpenView(const std::string& level, bool withGui = true)
    {
        view.reset();
        Open(level);
        spy = std::make_unique<SpyListener>(*game);
        GuiDrawerMaker maker;
        maker.create = [this, withGui](WindowStack* windows) -> std::unique_ptr<QalGuiDrawerBase> {
            return withGui ? std::make_unique<WalkingDrawer>(windows) : nullptr;
        };
        maker.cursor = [this](QalGuiDrawerBase&) { return &cursor; };
        view = AnimationView::Create(spy.get(), game.get(), maker);
        ASSERT_NE(view, nullptr);
        view->Set(7);
        view->InitLevel(game->level.levelFile);
        Frame();
    }

    unsigned char Frame(float dt = 0.25f, unsigned char mask = 7) { return driver.Frame(dt, mask); }

    Widget* Find(const std::string& name) const
    {
        return view->GetRoot() ? view->GetRoot()->FindByName(name.c_str()) : nullptr;
    }
    std::string Caption(const std::string& name) const
    {
        Widget* w = Find(name);
        if (auto* text = dynamic_cast<TextWidget*>(w))
            return text->text.Std();
        if (auto* button = dynamic_cast<Button*>(w))
            return button->caption.Std();
        return "<no " + name + ">";
    }
    std::vector<std::string> Entries(const std::string& list) const { return ViewDriver::Entries(Find(list)); }
    std::string Focused(const std::string& list) const
    {
        auto* scroll = dynamic_cast<ScrollList*>(Find(list));
        Widget* focus = scroll ? scroll->GetSelected() : nullptr;
        return focus ? focus->GetName().Std() : "";
    }

    void Click(const std::string& name) { driver.Click(Find(name), name); }
    unsigned char Tap(SDL_Scancode key, unsigned char mask = 7) { return driver.Tap(key, mask); }

    Animation& NodeAnimation(int node) { return game->level.animationTree.nodes.at(std::size_t(node)).animation; }
    AnimationKey& Key(int node, int key) { return NodeAnimation(node).keys.at(std::size_t(key)); }

    ViewDriver driver;
    Sprite cursor;
    std::unique_ptr<SpyListener> spy;
    std::unique_ptr<AnimationView> view;
    std::vector<RenderList::DebugLine> lines;
    std::vector<RenderList::DebugSphere> spheres;
    const bool& drawerQueued = driver.drawerQueued;
};

TEST_F(AnimationViewTest, BuildsThePanelWithTheGroupsAndNodesOfTheLevel)
{
    OpenView("data/levels/level02.lvl");
    ASSERT_NE(view->GetRoot(), nullptr);
    EXPECT_EQ(view->GetWindows().GetWindows(), std::vector<Widget*>{view->GetRoot()});
    Widget* panel = Find("anim.anim.right");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->tag, 1);
    // The panel is the right 20.125 % of the screen.
    EXPECT_NEAR(panel->GetAbsoluteX(), kScreenW * 0.79875, 1.0);
    EXPECT_EQ(Entries("anim.animation"), (std::vector<std::string>{"A [0]-[0]", "A [0]-[1]", "A [0]-[2]"}));
    const std::vector<std::string> groups = Entries("animation.groups");
    ASSERT_EQ(groups.size(), 12u);
    for (std::size_t i = 0; i < groups.size(); ++i)
        EXPECT_EQ(groups[i], "G " + std::to_string(i) + " [" + std::to_string(game->level.groups[i].animation) + "]");
    // Node 0 is selected with its one key.
    EXPECT_EQ(Entries("keys.keys"), std::vector<std::string>{"Key 0"});
    EXPECT_EQ(Focused("anim.animation"), "anim.animation.0");
    EXPECT_EQ(Caption("keys.keys.pos"), "0.00, 0.00, 0.00");
    EXPECT_EQ(Caption("keys.keys.rot"), "0.00, 0.00, 0.00, 1.00");
    const struct {
        const char* name;
        const char* caption;
    } buttons[] = {{"animation.animation.addChild", "Add Child"}, {"animation.animation.assign", "Assign Group"},
                   {"animation.animation.remove", "Remove Last"}, {"keys.keys.newKey", "New"},
                   {"keys.keys.removeKey", "Del"},               {"doBSpline", "Spline"},
                   {"anim.play", "Stop"},                        {"kf.idrot", "Id"},
                   {"kf.yaw+", "Yaw+"},                          {"kf.roll-", "Roll-"}};
    for (const auto& b : buttons)
        EXPECT_EQ(Caption(b.name), b.caption);

    // A second InitLevel builds the GUI anew in place of the first.
    view->InitLevel(game->level.levelFile);
    Frame();
    EXPECT_EQ(view->GetWindows().GetWindows(), std::vector<Widget*>{view->GetRoot()});
    EXPECT_EQ(Entries("anim.animation").size(), 3u);
}

// An empty tree takes Add Child as its root; the tree, the groups following
// its nodes and the keys survive a save and a reload.
TEST_F(AnimationViewTest, AddChildOnAnEmptyTreeAssignAndTheSavedTree)
{
    OpenView("data/levels/level01.lvl");
    ASSERT_TRUE(game->level.animationTree.nodes.empty());
    EXPECT_TRUE(Entries("anim.animation").empty());
    const struct {
        const char* button;
        std::vector<std::string> nodes;
        int selected;
    } steps[] = {{"animation.animation.addChild", {"A [0]-[0]"}, 0},
                 {"animation.animation.addChild", {"A [0]-[0]", "A [0]-[1]"}, 1},
                 {"animation.animation.addChild", {"A [0]-[0]", "A [0]-[1]", "A [1]-[2]"}, 2}};
    for (const auto& step : steps) {
        Click(step.button);
        EXPECT_EQ(Entries("anim.animation"), step.nodes);
        EXPECT_EQ(view->GetSelectedNode(), step.selected);
        EXPECT_EQ(Focused("anim.animation"), "anim.animation." + std::to_string(step.selected));
    }
    Click("anim.animation.1");
    EXPECT_EQ(view->GetSelectedNode(), 1);
    Click("animation.groups.3");
    EXPECT_EQ(view->GetSelectedGroup(), 3);
    Click("animation.animation.assign");
    EXPECT_EQ(Entries("animation.groups").at(3), "G 3 [1]");
    // The selection stays with the focus: a second Assign names the same group.
    EXPECT_EQ(Focused("animation.groups"), "animation.groups.3");
    Click("anim.animation.2");
    Click("animation.animation.assign");
    EXPECT_EQ(Entries("animation.groups").at(3), "G 3 [2]");
    Click("anim.animation.1");
    Click("animation.animation.assign");
    Click("keys.keys.newKey");
    Click("keys.keys.newKey");
    ASSERT_EQ(NodeAnimation(1).keys.size(), 2u);
    Key(1, 1).x = 4.0f;

    const std::string saved = Saved();
    EXPECT_EQ(Count(saved, "<animation_tree_node "), 3);
    EXPECT_EQ(Count(saved, "<animation_tree_node index=1.0000  parent=0.0000 >"), 1);
    EXPECT_EQ(Count(saved, "<animation_tree_node index=2.0000  parent=1.0000 >"), 1);

    OpenView("data/levels/editor-check.lvl");
    EXPECT_EQ(Entries("anim.animation"), (std::vector<std::string>{"A [0]-[0]", "A [0]-[1]", "A [1]-[2]"}));
    EXPECT_EQ(Entries("animation.groups").at(3), "G 3 [1]");
    EXPECT_EQ(Entries("animation.groups").at(4), "G 4 [0]");
    ASSERT_EQ(NodeAnimation(1).keys.size(), 2u);
    EXPECT_EQ(Key(1, 1).x, 4.0f);
}

// Remove Last takes the last node with every index of it: the groups that
// followed it follow the root, the root's children no longer name it, and
// no widget of the panel stays bound to a key of the removed node.
TEST_F(AnimationViewTest, RemoveLastLeavesNoIndexOfTheRemovedNode)
{
    OpenView("data/levels/level02.lvl");
    Click("anim.animation.2");
    Click("animation.groups.5");
    Click("animation.animation.assign");
    ASSERT_EQ(Entries("animation.groups").at(5), "G 5 [2]");
    ASSERT_NE(Find("time"), nullptr);
    Click("animation.animation.remove");
    EXPECT_EQ(Entries("anim.animation"), (std::vector<std::string>{"A [0]-[0]", "A [0]-[1]"}));
    EXPECT_EQ(view->GetSelectedNode(), 0);
    EXPECT_EQ(Entries("animation.groups").at(5), "G 5 [0]");
    for (const AnimationTreeNode& node : game->level.animationTree.nodes)
        for (const NodeIndex& child : node.children)
            EXPECT_LT(child.ix, 2);
    EXPECT_EQ(Entries("keys.keys"), std::vector<std::string>{"Key 0"});
    // The time spinner now edits node 0's key.
    Click("time.++");
    EXPECT_FLOAT_EQ(Key(0, 0).m_time, 1.05f);
    EXPECT_EQ(Caption("time.value"), "1.05");

    // The last node stays.
    Click("animation.animation.remove");
    Click("animation.animation.remove");
    EXPECT_EQ(Entries("anim.animation"), std::vector<std::string>{"A [0]-[0]"});
    const std::string saved = Saved();
    EXPECT_EQ(Count(saved, "<animation_tree_node "), 1);
    EXPECT_EQ(Count(saved, "<index ix="), 1);
}

// The keys edit the selected key: arrows on press and on release, page keys
// only on press, the digits turn or reset the rotation.
TEST_F(AnimationViewTest, KeysMoveAndTurnTheSelectedKey)
{
    OpenView("data/levels/level02.lvl");
    Click("anim.animation.1");
    Click("keys.keys.1");
    ASSERT_EQ(view->GetSelectedKey(), 1);
    const struct {
        SDL_Scancode key;
        float dx, dy, dz;
    } moves[] = {{SDL_SCANCODE_LEFT, -2, 0, 0}, {SDL_SCANCODE_RIGHT, 2, 0, 0}, {SDL_SCANCODE_UP, 0, 0, -2},
                 {SDL_SCANCODE_DOWN, 0, 0, 2},  {SDL_SCANCODE_PAGEUP, 0, 1, 0}, {SDL_SCANCODE_PAGEDOWN, 0, -1, 0}};
    for (const auto& move : moves) {
        const AnimationKey before = Key(1, 1);
        Tap(move.key);
        const AnimationKey& after = Key(1, 1);
        EXPECT_FLOAT_EQ(after.x - before.x, move.dx) << move.key;
        EXPECT_FLOAT_EQ(after.y - before.y, move.dy) << move.key;
        EXPECT_FLOAT_EQ(after.z - before.z, move.dz) << move.key;
        EXPECT_EQ(Key(1, 0).x, -6.0f) << "the other key stays";
    }
    Tap(SDL_SCANCODE_RIGHT);
    EXPECT_EQ(Caption("keys.keys.pos"), "8.00, 0.00, 0.00");

    // Each digit turns about its own axis; the quaternion is the one of the
    // turned matrix.
    const struct {
        SDL_Scancode key;
        int axis;
    } turns[] = {{SDL_SCANCODE_1, 0}, {SDL_SCANCODE_2, 1}, {SDL_SCANCODE_3, 2}};
    for (const auto& turn : turns) {
        Tap(SDL_SCANCODE_4);
        EXPECT_EQ(Caption("keys.keys.rot"), "0.00, 0.00, 0.00, 1.00");
        Tap(turn.key);
        Transform expected;
        if (turn.axis == 0)
            expected.RotateX(AnimationView::kTurn);
        else if (turn.axis == 1)
            expected.RotateY(AnimationView::kTurn);
        else
            expected.RotateZ(AnimationView::kTurn);
        Matrix3 m;
        m.FromMatrix4(expected.GetMatrix());
        Quaternion q;
        q.FromMatrix(m);
        const AnimationKey& key = Key(1, 1);
        EXPECT_NEAR(key.qx, q.x, 1e-6f);
        EXPECT_NEAR(key.qy, q.y, 1e-6f);
        EXPECT_NEAR(key.qz, q.z, 1e-6f);
        EXPECT_NEAR(key.qw, q.w, 1e-6f);
        EXPECT_NEAR(std::fabs(turn.axis == 0 ? key.qx : turn.axis == 1 ? key.qy : key.qz), std::sin(AnimationView::kTurn / 2),
                    1e-6f);
    }
    // The buttons turn the same way as the keys; Id resets like '4'.
    Click("kf.yaw+");
    Click("kf.yaw+");
    Click("kf.yaw-");
    Tap(SDL_SCANCODE_4);
    Tap(SDL_SCANCODE_1);
    const AnimationKey byKey = Key(1, 1);
    Click("kf.idrot");
    EXPECT_EQ(Caption("keys.keys.rot"), "0.00, 0.00, 0.00, 1.00");
    Click("kf.yaw+");
    EXPECT_FLOAT_EQ(Key(1, 1).qx, byKey.qx);
    EXPECT_FLOAT_EQ(Key(1, 1).qw, byKey.qw);
    Click("kf.roll-");
    Click("kf.roll+");
    EXPECT_NEAR(Key(1, 1).qz, 0.0f, 1e-6f);
}

TEST_F(AnimationViewTest, KeypadPlusAndMinusRunTheStep)
{
    OpenView("data/levels/level02.lvl");
    const struct {
        SDL_Scancode key;
        float step;
    } sequence[] = {{SDL_SCANCODE_KP_MINUS, 0.5f}, {SDL_SCANCODE_KP_MINUS, 0.5f}, {SDL_SCANCODE_KP_PLUS, 1.0f},
                    {SDL_SCANCODE_KP_PLUS, 2.0f},  {SDL_SCANCODE_KP_PLUS, 3.0f},  {SDL_SCANCODE_KP_MINUS, 2.0f}};
    EXPECT_EQ(view->GetStep(), 1.0f);
    for (const auto& s : sequence) {
        Tap(s.key);
        EXPECT_EQ(view->GetStep(), s.step);
    }
    // The step is the distance of the next move.
    const float before = Key(0, 0).x;
    Tap(SDL_SCANCODE_RIGHT);
    EXPECT_FLOAT_EQ(Key(0, 0).x - before, 4.0f);
}

// New copies the selected key after it, Del removes the selected key at the
// next frame; both return the panel to key 0.
TEST_F(AnimationViewTest, NewAndDelEditTheKeysOfTheSelectedNode)
{
    OpenView("data/levels/level02.lvl");
    Click("anim.animation.1");
    Click("keys.keys.1");
    Click("keys.keys.newKey");
    ASSERT_EQ(NodeAnimation(1).keys.size(), 3u);
    EXPECT_EQ(Key(1, 2).x, 6.0f);
    EXPECT_EQ(Entries("keys.keys"), (std::vector<std::string>{"Key 0", "Key 1", "Key 2"}));
    EXPECT_EQ(view->GetSelectedKey(), 0);
    EXPECT_EQ(Focused("keys.keys"), "keys.keys.0");
    EXPECT_EQ(Caption("keys.keys.pos"), "-6.00, 0.00, 0.00");
    Click("keys.keys.removeKey");
    ASSERT_EQ(NodeAnimation(1).keys.size(), 2u);
    EXPECT_EQ(Key(1, 0).x, 6.0f);
    EXPECT_EQ(Entries("keys.keys"), (std::vector<std::string>{"Key 0", "Key 1"}));

    // A new child has no keys: Del changes nothing, New gives it a default key.
    Click("animation.animation.addChild");
    EXPECT_EQ(view->GetSelectedNode(), 3);
    EXPECT_TRUE(Entries("keys.keys").empty());
    EXPECT_EQ(Find("time"), nullptr);
    Click("keys.keys.removeKey");
    EXPECT_TRUE(NodeAnimation(3).keys.empty());
    Click("keys.keys.newKey");
    EXPECT_EQ(NodeAnimation(3).keys.size(), 1u);
    EXPECT_EQ(Entries("keys.keys"), std::vector<std::string>{"Key 0"});
    EXPECT_EQ(Caption("keys.keys.rot"), "0.00, 0.00, 0.00, 1.00");
}

// Playing advances the level by the frame time; posed, the level stands at
// the summed key times up to the selected key.
TEST_F(AnimationViewTest, PlayAndPoseDriveTheLevelAnimation)
{
    OpenView("data/levels/level02.lvl");
    ASSERT_TRUE(view->IsPlaying());
    spy->advanced.clear();
    Frame(0.125f);
    EXPECT_EQ(spy->advanced, std::vector<float>{0.125f});
    EXPECT_TRUE(spy->times.empty());

    // The button offers what a click does: "Stop" while playing.
    EXPECT_EQ(Caption("anim.play"), "Stop");
    Click("anim.play");
    EXPECT_FALSE(view->IsPlaying());
    EXPECT_EQ(Caption("anim.play"), "Play");
    const struct {
        int node, key;
        float time;
    } poses[] = {{0, 0, 1.0f}, {1, 0, 2.0f}, {1, 1, 4.0f}, {2, 1, 3.0f}};
    for (const auto& pose : poses) {
        Click("anim.animation." + std::to_string(pose.node));
        Click("keys.keys." + std::to_string(pose.key));
        spy->times.clear();
        spy->advanced.clear();
        Frame(0.125f);
        EXPECT_EQ(spy->times, std::vector<float>{pose.time}) << pose.node << "/" << pose.key;
        EXPECT_TRUE(spy->advanced.empty());
    }
    // The group of node 1 stands at its second key when posed there.
    Click("anim.animation.1");
    Click("keys.keys.1");
    Frame();
    const std::size_t group = std::size_t(std::find_if(game->level.groups.begin(), game->level.groups.end(),
                                                       [](const BrickGroup& g) { return g.animation == 1; }) -
                                          game->level.groups.begin());
    ASSERT_LT(group, game->level.groups.size());
    EXPECT_NEAR(game->level.groups[group].GetMatrix().m[12], 6.0f, 1e-4f);

    // '5' toggles as the button does and starts the level from time 0.
    spy->times.clear();
    Tap(SDL_SCANCODE_5);
    EXPECT_TRUE(view->IsPlaying());
    ASSERT_FALSE(spy->times.empty());
    EXPECT_EQ(spy->times.back(), 0.0f);
    EXPECT_EQ(Caption("anim.play"), "Stop");
    Click("anim.play");
    EXPECT_EQ(Caption("anim.play"), "Play");
    EXPECT_FALSE(view->IsPlaying());
    Click("anim.play");
    EXPECT_EQ(Caption("anim.play"), "Stop");
    EXPECT_TRUE(view->IsPlaying());
    // A view built again while stopped offers to play.
    Click("anim.play");
    view->BuildGui("");
    Frame();
    EXPECT_EQ(Caption("anim.play"), "Play");
}

TEST_F(AnimationViewTest, EscapeOrF5EndsTheTurnWhenTheViewTakesMouseAndKeys)
{
    OpenView("data/levels/level02.lvl");
    const struct {
        SDL_Scancode key;
        unsigned char mask;
        bool leaves;
    } cases[] = {{SDL_SCANCODE_ESCAPE, 7, true},  {SDL_SCANCODE_F5, 7, true}, {SDL_SCANCODE_ESCAPE, 3, false},
                 {SDL_SCANCODE_ESCAPE, 5, false}, {SDL_SCANCODE_A, 7, false}};
    for (const auto& c : cases) {
        const unsigned char answer = Tap(c.key, c.mask);
        if (c.leaves)
            EXPECT_EQ(answer, AnimationView::kLeave) << c.key;
        else
            EXPECT_NE(answer, AnimationView::kLeave) << c.key << " mask " << int(c.mask);
    }
}

// Every node draws its three axes and a point, and a line to its parent
// when the parent is a node; parent chains that loop or leave the tree are
// drawn without hanging.
TEST_F(AnimationViewTest, TheTreeIsDrawnAsLinesAndPointsWhateverItsParents)
{
    OpenView("data/levels/level02.lvl");
    EXPECT_EQ(lines.size(), 3u * 4u);
    ASSERT_EQ(spheres.size(), 3u);
    EXPECT_EQ(spheres[0].sphere.radius, 1.0f);
    EXPECT_EQ(spheres[1].sphere.radius, 0.3f);
    EXPECT_TRUE(drawerQueued);

    std::vector<AnimationTreeNode>& nodes = game->level.animationTree.nodes;
    nodes[1].parent = 2;
    nodes[2].parent = 1;
    game->level.animationTree.AddNode(0);
    nodes[3].parent = 9;
    Click("anim.animation.1");
    Frame();
    // Node 3 has no parent line.
    EXPECT_EQ(lines.size(), 4u + 4u + 4u + 3u);
    ASSERT_EQ(spheres.size(), 4u);
    EXPECT_EQ(spheres[1].sphere.radius, 1.0f);
    const ColorRGBA yellow{255, 255, 0, 255};
    const auto selectedAxes =
        std::count_if(lines.begin(), lines.end(), [&](const RenderList::DebugLine& l) {
            return l.colour.r == yellow.r && l.colour.g == yellow.g && l.colour.b == yellow.b;
        });
    EXPECT_EQ(selectedAxes, 1);

    // Posed at input state 1 the tree and the GUI are not drawn.
    view->Set(1);
    Frame();
    EXPECT_TRUE(lines.empty());
    EXPECT_FALSE(drawerQueued);
}

TEST_F(AnimationViewTest, TheCursorHangsFromTheMousePoint)
{
    OpenView("data/levels/level02.lvl");
    const struct {
        float x, yDown;
        float spriteX, spriteY;
    } cases[] = {{0.25f, 0.25f, 216.0f, 434.0f}, {0.5f, 0.5f, 416.0f, 284.0f}, {0.0f, 1.0f, 16.0f, -16.0f}};
    for (const auto& c : cases) {
        driver.devices.cursor = Vector2(c.x, c.yDown);
        Frame();
        EXPECT_FLOAT_EQ(cursor.GetPosition().x, c.spriteX);
        EXPECT_FLOAT_EQ(cursor.GetPosition().y, c.spriteY);
    }
}

// Without a drawer the view builds no GUI but still animates and draws the
// tree.
TEST_F(AnimationViewTest, WithoutADrawerTheLevelStillAnimates)
{
    OpenView("data/levels/level02.lvl", false);
    EXPECT_EQ(view->GetRoot(), nullptr);
    EXPECT_TRUE(view->GetWindows().GetWindows().empty());
    spy->advanced.clear();
    Frame(0.5f);
    EXPECT_EQ(spy->advanced, std::vector<float>{0.5f});
    EXPECT_EQ(lines.size(), 12u);
    EXPECT_FALSE(drawerQueued);
    EXPECT_NE(Tap(SDL_SCANCODE_RIGHT), AnimationView::kLeave);
    EXPECT_EQ(Tap(SDL_SCANCODE_ESCAPE), AnimationView::kLeave);
}

// A key turned, saved and read again turns on from where it stood.
TEST_F(AnimationViewTest, ALoadedKeyTurnsOnFromItsSavedRotation)
{
    OpenView("data/levels/level02.lvl");
    Click("anim.animation.1");
    Tap(SDL_SCANCODE_1);
    Tap(SDL_SCANCODE_2);
    Saved();
    OpenView("data/levels/editor-check.lvl");
    Click("anim.animation.1");
    Tap(SDL_SCANCODE_3);
    const AnimationKey loaded = Key(1, 0);

    Transform expected;
    expected.RotateX(AnimationView::kTurn);
    expected.RotateY(AnimationView::kTurn);
    expected.RotateZ(AnimationView::kTurn);
    Matrix3 m;
    m.FromMatrix4(expected.GetMatrix());
    Quaternion q;
    q.FromMatrix(m);
    // The file keeps four decimals.
    EXPECT_NEAR(loaded.qx, q.x, 2e-4f);
    EXPECT_NEAR(loaded.qy, q.y, 2e-4f);
    EXPECT_NEAR(loaded.qz, q.z, 2e-4f);
    EXPECT_NEAR(loaded.qw, q.w, 2e-4f);
}

// Spinners bound to a key's values keep values from a file that lie beyond
// their range rather than pulling them back against the step.
TEST_F(AnimationViewTest, KeySpinnersStepWithinTheirRange)
{
    OpenView("data/levels/level02.lvl");
    Key(0, 0).m_time = 1200.0f;
    Key(0, 0).yaw = 3.0f;
    Click("anim.animation.0");
    Click("time.++");
    EXPECT_EQ(Key(0, 0).m_time, 1200.0f);

    Click("time.--");
    EXPECT_FLOAT_EQ(Key(0, 0).m_time, 1199.95f);
    Click("spinn.yaw.++");
    EXPECT_FLOAT_EQ(Key(0, 0).yaw, 3.0f + 3.141592f / 16.0f);
    Key(0, 0).m_time = 0.02f;
    Click("time.--");
    EXPECT_EQ(Key(0, 0).m_time, 0.0f);
}

} // namespace
