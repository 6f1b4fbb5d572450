#include "GuiTestSupport.h"
#include "gui/WindowStack.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

struct Frame {
    // One frame of the dispatcher's calls: position, then a button event.
    static void Mouse(WindowStack& stack, int code, int x, int y)
    {
        stack.RouteMouse(GuiEvent::Position, x, y, 0);
        stack.RouteMouse(code, x, y, 0);
    }
};

class WindowFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        window = new WidgetContainer("main", 100, 100, 200, 200);
        button = new Button("main.ok", 10, 10, 50, 20, "OK");
        other = new Button("main.cancel", 100, 10, 50, 20, "Cancel");
        window->AddChild(button);
        window->AddChild(other);
        button->AddListener(&listener);
        other->AddListener(&listener);
        stack.Push(window);
    }
    WindowStack stack;
    WidgetContainer* window = nullptr;
    Button* button = nullptr;
    Button* other = nullptr;
    RecordingListener listener;
    RecordingDrawer drawer;
};

TEST(WidgetTest, HitTestExcludesTheBorderPixels)
{
    WidgetContainer parent("p", 10, 20, 100, 100);
    Widget* child = new Widget("p.c", 5, 5, 10, 10);
    parent.AddChild(child);
    EXPECT_EQ(child->GetAbsoluteX(), 15);
    EXPECT_EQ(child->GetAbsoluteY(), 25);
    EXPECT_FALSE(child->HitTest(15, 30));
    EXPECT_FALSE(child->HitTest(20, 25));
    EXPECT_FALSE(child->HitTest(25, 30));
    EXPECT_FALSE(child->HitTest(20, 35));
    EXPECT_TRUE(child->HitTest(16, 26));
    EXPECT_TRUE(child->HitTest(24, 34));
}

TEST(WidgetTest, FindByNameComparesWholeDottedNamesDepthFirst)
{
    WidgetContainer root("game", 0, 0, 10, 10);
    auto* main = new WidgetContainer("game.main", 0, 0, 10, 10);
    auto* right = new WidgetContainer("game.main.right", 0, 0, 10, 10);
    auto* status = new Widget("game.main.right.statusWidget", 0, 0, 1, 1);
    auto* unnamed = new Widget("", 0, 0, 1, 1);
    right->AddChild(status);
    main->AddChild(right);
    main->AddChild(unnamed);
    root.AddChild(main);
    auto* later = new Widget("game.main.right", 0, 0, 1, 1);
    root.AddChild(later);

    EXPECT_EQ(root.FindByName("game.main.right.statusWidget"), status);
    EXPECT_EQ(root.FindByName("game.main.right"), right);
    EXPECT_EQ(root.FindByName("game.main.right.status"), nullptr);
    EXPECT_EQ(root.FindByName("Game.main"), nullptr);
    EXPECT_EQ(root.FindByName("statusWidget"), nullptr);
    EXPECT_EQ(root.FindByName(""), unnamed);
}

TEST(WidgetTest, PostedEventsAreRecordedAtOnceAndHeardOnFlushInOrder)
{
    Widget w("w", 0, 0, 10, 10);
    RecordingListener first, second;
    w.AddListener(&first);
    w.AddListener(&second);
    w.AddListener(&first);
    GuiEvent e;
    e.target = &w;
    e.code = GuiEvent::Position;
    w.PostEvent(e);
    e.code = GuiEvent::Click;
    w.PostEvent(e);
    GuiEvent foreign = e;
    Widget elsewhere("x", 0, 0, 1, 1);
    foreign.target = &elsewhere;
    foreign.code = GuiEvent::Held;
    w.PostEvent(foreign);

    EXPECT_EQ(w.GetFlags(), 256u | 64u);
    EXPECT_TRUE(first.events.empty());
    w.FlushEvents();
    // Added twice, the first listener is held once and hears each event once.
    ASSERT_EQ(first.events.size(), 3u);
    EXPECT_EQ(first.events[0].code, 256);
    EXPECT_EQ(first.events[1].code, 64);
    EXPECT_EQ(first.events[2].target, &elsewhere);
    EXPECT_EQ(second.events.size(), 3u);
    w.FlushEvents();
    EXPECT_EQ(first.events.size(), 3u);
}

TEST_F(WindowFixture, ClickIsDrawnWithItsStateAndHeardAfterTheDraw)
{
    Frame::Mouse(stack, GuiEvent::Click, 130, 120);
    EXPECT_TRUE(listener.names.empty());
    stack.DrawAll(drawer);
    ASSERT_EQ(drawer.drawn.size(), 3u);
    EXPECT_EQ(drawer.drawn[0], "container:main");
    EXPECT_EQ(drawer.drawn[1], "button:main.ok");
    EXPECT_EQ(drawer.flags[1], 256u | 64u);
    EXPECT_EQ(listener.names, (std::vector<std::string>{"main.ok:256", "main.ok:64"}));
    EXPECT_EQ(button->GetFlags(), 0u);
}

TEST_F(WindowFixture, HiddenWindowIsNotDrawnButItsEventsStillArrive)
{
    // A dialog hidden by a listener in the frame of its click still
    // delivers the events it queued before.
    Frame::Mouse(stack, GuiEvent::Click, 130, 120);
    window->SetVisible(false);
    stack.DrawAll(drawer);
    EXPECT_TRUE(drawer.drawn.empty());
    EXPECT_EQ(listener.names, (std::vector<std::string>{"main.ok:256", "main.ok:64"}));
}

TEST_F(WindowFixture, DragOffAButtonStillClicksIt)
{
    Frame::Mouse(stack, GuiEvent::Held, 130, 120);
    Frame::Mouse(stack, GuiEvent::Held, 250, 250);
    EXPECT_EQ(window->GetFocus(), button);
    Frame::Mouse(stack, GuiEvent::Click, 250, 250);
    stack.DrawAll(drawer);
    // The drag keeps the position events coming as well.
    const std::vector<std::string> expected{"main.ok:256", "main.ok:8",   "main.ok:256",
                                            "main.ok:8",   "main.ok:256", "main.ok:64"};
    EXPECT_EQ(listener.names, expected);
}

TEST_F(WindowFixture, UpReachesTheDragChildOutsideAndClickBringsFocusToFront)
{
    Frame::Mouse(stack, GuiEvent::Held, 130, 120);
    Frame::Mouse(stack, GuiEvent::Click, 130, 120);
    EXPECT_EQ(window->GetChildren().back(), button);
    stack.DrawAll(drawer);
    listener.names.clear();
    stack.RouteMouse(GuiEvent::Up, 5, 5, 0);
    stack.DrawAll(drawer);
    EXPECT_EQ(listener.names, (std::vector<std::string>{"main.ok:16"}));
}

TEST_F(WindowFixture, ModalWindowTakesEveryEventAndRefusesPush)
{
    auto* dialog = new WidgetContainer("dialog", 0, 0, 50, 50);
    RecordingListener dialogListener;
    dialog->AddListener(&dialogListener);
    stack.PushModal(dialog);
    EXPECT_TRUE(stack.IsModal());
    // Refused, and said so: the window stays the caller's.
    auto late = std::make_unique<WidgetContainer>("late", 0, 0, 10, 10);
    EXPECT_FALSE(stack.Push(late.get()));
    EXPECT_EQ(late->GetWindowStack(), nullptr);
    EXPECT_EQ(stack.GetWindows().back(), dialog);
    EXPECT_EQ(stack.GetWindows().size(), 2u);
    Frame::Mouse(stack, GuiEvent::Click, 130, 120);
    stack.DrawAll(drawer);
    EXPECT_TRUE(listener.names.empty());
    EXPECT_EQ(dialogListener.names, (std::vector<std::string>{"dialog:256", "dialog:64"}));

    // A second modal window goes over the first; once the modal state ends
    // a plain push is taken again and the pointer picks windows again.
    auto* second = new WidgetContainer("second", 0, 0, 20, 20);
    stack.PushModal(second);
    EXPECT_TRUE(stack.IsModal());
    EXPECT_EQ(stack.GetWindows().back(), second);
    stack.PopModal();
    EXPECT_FALSE(stack.IsModal());
    EXPECT_TRUE(stack.Push(late.get()));
    EXPECT_EQ(stack.GetWindows().back(), late.get());
    dialogListener.names.clear();
    Frame::Mouse(stack, GuiEvent::Click, 130, 120);
    stack.DrawAll(drawer);
    EXPECT_TRUE(dialogListener.names.empty()) << "outside the former modal window";
    EXPECT_FALSE(listener.names.empty());

    // Removing hands the window back; destroying one takes it out as well.
    stack.Remove(late.get());
    EXPECT_FALSE(stack.HasWindow(late.get()));
    late.reset();
    delete second;
    EXPECT_EQ(stack.GetWindows().size(), 2u);
    EXPECT_FALSE(stack.Push(nullptr));
}

TEST_F(WindowFixture, HeldRaisesTheWindowUnderThePointer)
{
    auto* back = new WidgetContainer("back", 0, 0, 500, 500);
    stack.Push(back);
    Frame::Mouse(stack, GuiEvent::Held, 400, 400);
    EXPECT_EQ(stack.GetWindows().back(), back);
    stack.RouteMouse(GuiEvent::Up, 400, 400, 0);
    Frame::Mouse(stack, GuiEvent::Held, 130, 120);
    EXPECT_EQ(stack.GetWindows().back(), back);  // back covers the point and is on top
}

TEST_F(WindowFixture, KeysTravelDownTheFocusChainButReachNoListener)
{
    class KeyRecorder : public Widget {
    public:
        using Widget::Widget;
        void Receive(const GuiEvent& e) override { keys.push_back(e.y); }
        std::vector<int> keys;
    };
    auto* recorder = new KeyRecorder("main.keys", 10, 50, 20, 20);
    window->AddChild(recorder);
    recorder->AddListener(&listener);
    window->SetFocus(recorder);
    // Every active window hears keys, also beside a modal one; inactive
    // windows do not.
    auto* dialog = new KeyRecorder("dialog", 0, 0, 50, 50);
    auto* hidden = new KeyRecorder("hidden", 0, 0, 50, 50);
    stack.Push(dialog);
    stack.PushModal(hidden);
    hidden->Hide();
    stack.SendKey(0, 0, 'a' + 0x100, 0);
    stack.DrawAll(drawer);
    EXPECT_EQ(recorder->keys, (std::vector<int>{'a'}));
    EXPECT_EQ(dialog->keys, (std::vector<int>{'a'}));
    EXPECT_TRUE(hidden->keys.empty());
    EXPECT_TRUE(listener.names.empty());
}

TEST(WidgetContainerTest, ClipKeepsAChildTouchingTheRightEdge)
{
    WidgetContainer c("c", 0, 0, 100, 100);
    c.AddChild(new Widget("touch", 100, 0, 10, 10));
    c.AddChild(new Widget("beyond", 101, 0, 10, 10));
    c.AddChild(new Widget("hidden", 0, 0, 10, 10));
    c.FindByName("hidden")->SetVisible(false);
    RecordingDrawer d;
    c.Draw(d);
    EXPECT_EQ(d.drawn, (std::vector<std::string>{"container:c", "widget:touch"}));
}

TEST(WidgetContainerTest, ChildrenUnderThePointerAllReceiveAndLeftHoverIsCleared)
{
    WidgetContainer c("c", 0, 0, 100, 100);
    auto* a = new Widget("a", 0, 0, 50, 50);
    auto* b = new Widget("b", 20, 20, 50, 50);
    c.AddChild(a);
    c.AddChild(b);
    GuiEvent e;
    e.target = &c;
    e.code = GuiEvent::Position;
    e.x = 30;
    e.y = 30;
    c.PostEvent(e);
    EXPECT_TRUE(a->IsHover());
    EXPECT_TRUE(b->IsHover());
    e.x = 10;
    e.y = 10;
    c.PostEvent(e);
    EXPECT_TRUE(a->IsHover());
    EXPECT_EQ(b->GetFlags(), 0u);
}

TEST(WidgetContainerTest, OwnershipSurvivesRemoveReaddAndDeletion)
{
    WidgetContainer first("first", 0, 0, 10, 10);
    WidgetContainer second("second", 0, 0, 10, 10);
    auto* child = new Widget("child", 0, 0, 5, 5);
    first.AddChild(child);
    first.AddChild(child);
    EXPECT_EQ(first.GetChildren().size(), 1u);
    first.SetFocus(child);
    second.AddChild(child);
    EXPECT_TRUE(first.GetChildren().empty());
    EXPECT_EQ(first.GetFocus(), nullptr);
    EXPECT_EQ(child->GetParent(), &second);
    second.SetFocus(child);
    delete child;
    EXPECT_TRUE(second.GetChildren().empty());
    EXPECT_EQ(second.GetFocus(), nullptr);
}

// A listener that clears the list whose child it hears, while the window
// stack is delivering.
class ClearingListener : public WidgetListener {
public:
    explicit ClearingListener(WidgetContainer& target) : m_target(target) {}
    void OnEvent(const GuiEvent& e) override
    {
        if (e.code == GuiEvent::Click)
            m_target.ClearChildren();
        ++heard;
    }
    int heard = 0;

private:
    WidgetContainer& m_target;
};

TEST(WidgetContainerTest, AListenerMayDeleteTheWidgetsBeingFlushed)
{
    WindowStack stack;
    auto* window = new WidgetContainer("w", 0, 0, 200, 200);
    auto* list = new WidgetContainer("w.list", 0, 0, 200, 200);
    window->AddChild(list);
    ClearingListener clearing(*list);
    for (int i = 0; i < 3; ++i) {
        auto* item = new WidgetContainer("w.list.item", 0, i * 20, 200, 20);
        item->AddChild(new Widget("w.list.item.label", 1, 1, 10, 10));
        item->AddListener(&clearing);
        list->AddChild(item);
    }
    stack.Push(window);
    stack.RouteMouse(GuiEvent::Click, 50, 10, 0);
    RecordingDrawer d;
    stack.DrawAll(d);
    EXPECT_TRUE(list->GetChildren().empty());
    EXPECT_EQ(clearing.heard, 1);
}

// Runs an action on the first click it hears, then keeps count.
class ActingListener : public WidgetListener {
public:
    void OnEvent(const GuiEvent& e) override
    {
        ++heard;
        if (e.code == GuiEvent::Click && action) {
            auto run = action;
            action = nullptr;
            run();
        }
    }
    std::function<void()> action;
    int heard = 0;
};

// A panel that listens to its own button, as composite widgets do.
class ListeningPanel : public WidgetContainer {
public:
    ListeningPanel(const String& name, int* heard) : WidgetContainer(name, 10, 10, 100, 100), m_heard(heard) {}
    void OnEvent(const GuiEvent& e) override
    {
        if (e.target != this)
            ++*m_heard;
        WidgetContainer::OnEvent(e);
    }

private:
    int* m_heard;
};

// A subscription ends with whichever side dies first: a listener gone before
// its widgets is never called, and a widget gone first leaves nothing behind
// in the listener for its destruction to touch.
TEST(WidgetListenerTest, EitherSideMayBeDestroyedFirst)
{
    GuiEvent click;
    click.code = GuiEvent::Click;
    Widget first("first", 0, 0, 10, 10);
    RecordingListener kept;
    auto doomed = std::make_unique<RecordingListener>();
    {
        Widget second("second", 0, 0, 10, 10);
        first.AddListener(doomed.get());
        first.AddListener(&kept);
        second.AddListener(doomed.get());
        second.AddListener(&kept);
        click.target = &second;
        second.PostEvent(click);
        second.FlushEvents();
    }
    ASSERT_EQ(kept.events.size(), 1u);
    ASSERT_EQ(doomed->events.size(), 1u);
    click.target = &first;
    first.PostEvent(click);
    doomed.reset();
    first.FlushEvents();
    EXPECT_EQ(kept.events.size(), 2u);
}

TEST(WidgetListenerTest, ARemovedListenerHearsNothingMoreEvenInTheDeliveryUnderWay)
{
    Widget w("w", 0, 0, 10, 10);
    ActingListener remover;
    RecordingListener early, late;
    w.AddListener(&early);
    w.AddListener(&remover);
    w.AddListener(&late);
    remover.action = [&] { w.RemoveListener(&late); };
    GuiEvent click;
    click.target = &w;
    click.code = GuiEvent::Click;
    w.PostEvent(click);
    w.PostEvent(click);
    w.FlushEvents();
    EXPECT_EQ(early.events.size(), 2u);
    EXPECT_EQ(remover.heard, 2);
    EXPECT_TRUE(late.events.empty());
    // Removing twice, or one never added, changes nothing.
    w.RemoveListener(&late);
    w.RemoveListener(nullptr);
    w.RemoveListener(&early);
    w.PostEvent(click);
    w.FlushEvents();
    EXPECT_EQ(early.events.size(), 2u);
    EXPECT_EQ(remover.heard, 3);
}

enum class Victim { ClickedPanel, WindowOfThePanel, ButtonInThePanel };

struct DestroyCase {
    const char* name;
    Victim victim;
    bool plainDelete;  // else Widget::Delete
};

void PrintTo(const DestroyCase& c, std::ostream* os)
{
    *os << c.name;
}

class DestroyDuringDelivery : public ::testing::TestWithParam<DestroyCase> {};

// A listener destroys a widget of the tree it hears, with a plain delete or
// through Widget::Delete: the delivery goes on without touching the dead
// widgets (AddressSanitizer checks), they hear nothing more, and the stack
// and the containers no longer hold them.
TEST_P(DestroyDuringDelivery, TheRestOfTheDeliveryLeavesTheDeadAlone)
{
    const DestroyCase& c = GetParam();
    WindowStack stack;
    auto* window = new WidgetContainer("w", 0, 0, 300, 300);
    int panelHeard = 0;
    auto* panel = new ListeningPanel("w.panel", &panelHeard);
    auto* button = new Button("w.panel.ok", 10, 10, 50, 20, "OK");
    auto* after = new Button("w.after", 200, 200, 50, 20, "Later");
    panel->AddChild(button);
    window->AddChild(panel);
    window->AddChild(after);
    stack.Push(window);

    ActingListener acting;
    RecordingListener later;
    // The panel listens to its button after the acting listener, and a
    // second listener follows on the panel itself.
    button->AddListener(&acting);
    button->AddListener(panel);
    panel->AddListener(&acting);
    panel->AddListener(&later);
    after->AddListener(&later);

    Widget* victim = c.victim == Victim::ClickedPanel ? static_cast<Widget*>(panel)
                     : c.victim == Victim::WindowOfThePanel ? static_cast<Widget*>(window)
                                                             : static_cast<Widget*>(button);
    acting.action = [&] {
        if (c.plainDelete)
            delete victim;
        else
            Widget::Delete(victim);
    };
    // The click lands on the button inside the panel: the panel flushes its
    // own queue first, so the panel's listener acts before the button's.
    stack.RouteMouse(GuiEvent::Position, 30, 30, 0);
    stack.RouteMouse(GuiEvent::Click, 30, 30, 0);
    RecordingDrawer drawer;
    stack.DrawAll(drawer);

    EXPECT_FALSE(acting.action);
    switch (c.victim) {
    case Victim::ClickedPanel:
        EXPECT_EQ(window->GetChildren(), (std::vector<Widget*>{after}));
        EXPECT_TRUE(stack.HasWindow(window));
        // The rest of the panel's queue died with it, and so did its button,
        // which delivered nothing.
        EXPECT_EQ(later.names, (std::vector<std::string>{"w.panel:256"}));
        EXPECT_EQ(panelHeard, 0);
        break;
    case Victim::WindowOfThePanel:
        EXPECT_TRUE(stack.GetWindows().empty());
        EXPECT_EQ(later.names, (std::vector<std::string>{"w.panel:256"}));
        EXPECT_EQ(panelHeard, 0);
        break;
    case Victim::ButtonInThePanel:
        // The panel lives on and delivers its whole queue.
        EXPECT_TRUE(panel->GetChildren().empty());
        EXPECT_EQ(panel->GetFocus(), nullptr);
        EXPECT_EQ(later.names, (std::vector<std::string>{"w.panel:256", "w.panel:64"}));
        EXPECT_EQ(panelHeard, 0);
        break;
    }

    // The next frame runs on what is left.
    acting.heard = 0;
    stack.RouteMouse(GuiEvent::Position, 225, 210, 0);
    stack.RouteMouse(GuiEvent::Click, 225, 210, 0);
    stack.DrawAll(drawer);
    const size_t firstFrame = c.victim == Victim::ButtonInThePanel ? 2u : 1u;
    if (c.victim == Victim::WindowOfThePanel) {
        EXPECT_EQ(later.names.size(), firstFrame);
    } else {
        ASSERT_EQ(later.names.size(), firstFrame + 2u);
        EXPECT_EQ(later.names.back(), "w.after:64");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Ways, DestroyDuringDelivery,
    ::testing::Values(DestroyCase{"PanelDeleted", Victim::ClickedPanel, true},
                      DestroyCase{"PanelDeferred", Victim::ClickedPanel, false},
                      DestroyCase{"WindowDeleted", Victim::WindowOfThePanel, true},
                      DestroyCase{"WindowDeferred", Victim::WindowOfThePanel, false},
                      DestroyCase{"ButtonDeleted", Victim::ButtonInThePanel, true},
                      DestroyCase{"ButtonDeferred", Victim::ButtonInThePanel, false}),
    [](const ::testing::TestParamInfo<DestroyCase>& info) { return std::string(info.param.name); });

TEST(WindowStackTest, AWindowDeletedDirectlyLeavesItsStack)
{
    WindowStack stack;
    auto* first = new WidgetContainer("first", 0, 0, 100, 100);
    auto* second = new WidgetContainer("second", 0, 0, 100, 100);
    stack.Push(first);
    stack.Push(second);
    delete second;
    EXPECT_EQ(stack.GetWindows(), (std::vector<Widget*>{first}));
    // Routing, keys and drawing go on with the window that is left.
    RecordingListener heard;
    first->AddListener(&heard);
    stack.RouteMouse(GuiEvent::Click, 50, 50, 0);
    stack.SendKey(0, 0, 'a', 0);
    RecordingDrawer drawer;
    stack.DrawAll(drawer);
    EXPECT_EQ(heard.names, (std::vector<std::string>{"first:64"}));
    // A window pushed on a second stack leaves the first, and its deletion
    // reaches only the stack that holds it.
    WindowStack other;
    other.Push(first);
    EXPECT_TRUE(stack.GetWindows().empty());
    delete first;
    EXPECT_TRUE(other.GetWindows().empty());
}

} // namespace
