/*
 * Checks how widgets built from smaller parts turn mouse events into scroll positions, values and
 * file names. Events reach them in two ways: built by hand and passed to OnEvent with a child part
 * as target, or routed through a WindowStack by screen position and followed by a draw. Drags
 * depend on order: a Held event on the knob or indicator starts one, later events move it, and Up
 * ends it. Spinners, toggles and file selectors write through a pointer to a variable of the test,
 * so the tests compare that variable with the text shown.
 */
#include "GuiTestSupport.h"
#include "gui/FileSelector.h"
#include "gui/ScrollList.h"
#include "gui/Slider.h"
#include "gui/Spinner.h"
#include "gui/Toggle.h"
#include "gui/WindowStack.h"

#include "support/ScriptedSpawner.h"

#include <gtest/gtest.h>
#include <unistd.h>

namespace {

// Naming the target directly skips the search by position, so a part can be pressed without being
// placed or drawn first. The coordinates matter only to drags.
GuiEvent Event(Widget* target, int code, int x = 0, int y = 0, int modifiers = 0)
{
    GuiEvent e;
    e.target = target;
    e.code = code;
    e.x = x;
    e.y = y;
    e.modifiers = modifiers;
    return e;
}

// Looks up a part by its full dotted name, which must exist in the tree because a reference is
// returned; a missing name is printed with the failure.
Widget& Child(Widget& root, const char* name)
{
    Widget* found = root.FindByName(name);
    EXPECT_NE(found, nullptr) << name;
    return *found;
}

class ScrollListTest : public ::testing::Test {
protected:
    // Content list 174 x 100, elevator 20 x 100 with 10-pixel step buttons: an 80-pixel track.
    ScrollListTest() : list(new ScrollList("levels", 0, 0, 200, 106, 20.0f, 10.0f)) { stack.Push(list); }
    // Two items of 50 pixels fill the 100-pixel view exactly, so a third is the first to overflow.
    void Fill(int items)
    {
        for (int i = 0; i < items; ++i)
            list->AddItem(new Widget("levels.item", 0, 0, 174, 50));
    }
    // Plays one whole frame of a click: move, press, draw. Two of these in a row on page-down give
    // two page steps, while two clicks sent straight to OnEvent give only one.
    void ClickAt(int x, int y)
    {
        stack.RouteMouse(GuiEvent::Position, x, y, 0);
        stack.RouteMouse(GuiEvent::Click, x, y, 0);
        stack.DrawAll(drawer);
    }
    Widget& Indicator() { return Child(*list, "levels.elevator.indicator"); }
    WindowStack stack;
    ScrollList* list;
    RecordingDrawer drawer;
};

TEST_F(ScrollListTest, ChildrenAreNamedAfterTheList)
{
    EXPECT_EQ(&Child(*list, "levels.list"), &list->GetContent());
    EXPECT_EQ(Child(*list, "levels.elevator.up").GetHeight(), 10);
    EXPECT_NE(list->FindByName("levels.elevator.pgup"), nullptr);
    EXPECT_NE(list->FindByName("levels.elevator.pgdown"), nullptr);
    EXPECT_NE(list->FindByName("levels.elevator.down"), nullptr);
    EXPECT_EQ(list->GetContent().width, 174);
    EXPECT_EQ(list->GetElevator().height, 100);
}

TEST_F(ScrollListTest, ContentThatFitsFillsTheTrackAndStaysAtTheTop)
{
    // One item of 50 pixels in a view of 100 leaves nothing to scroll, so the indicator takes the
    // whole 80-pixel track and the page areas get no height.
    Fill(1);
    EXPECT_EQ(Indicator().height, 80);
    list->GetElevator().Layout();
    EXPECT_EQ(Child(*list, "levels.elevator.pgdown").GetHeight(), 0);
    // Scrolling down is negative. The permitted range runs from minus the overflow to 0, and here
    // the overflow is 0, so both this call and the step button leave the content at the top.
    list->SetScroll(-30.0f);
    EXPECT_FLOAT_EQ(list->GetContent().scroll, 0.0f);
    list->OnEvent(Event(&Child(*list, "levels.elevator.down"), GuiEvent::Held));
    EXPECT_FLOAT_EQ(list->GetContent().scroll, 0.0f);
}

TEST_F(ScrollListTest, TwiceTheContentGivesHalfTheTrackAndAPageStepPerClick)
{
    // Content of 200 pixels in a view of 100: the indicator gets 80 * 100 / 200 = 40 pixels, and
    // page-down the other 40.
    Fill(4);
    EXPECT_EQ(Indicator().height, 40);
    EXPECT_EQ(Child(*list, "levels.elevator.pgdown").GetHeight(), 40);
    // Page-down sits at elevator y 50..90, the list's margin is 3.
    ClickAt(187, 70);
    // A page step is half the view, 50 of 100 pixels. Half of the 100-pixel overflow is now above
    // the view, so page-up gets half of the 40 free pixels.
    EXPECT_FLOAT_EQ(list->GetContent().scroll, -50.0f);
    EXPECT_EQ(Child(*list, "levels.elevator.pgup").GetHeight(), 20);
    // Page-down has shrunk to elevator y 70..90; the click lands at 85 - 3 = 82, still inside it.
    ClickAt(187, 85);
    EXPECT_FLOAT_EQ(list->GetContent().scroll, -100.0f);
    list->OnEvent(Event(&Child(*list, "levels.elevator.up"), GuiEvent::Held));
    EXPECT_FLOAT_EQ(list->GetContent().scroll, -95.0f);
}

TEST_F(ScrollListTest, APageStepOfOneListLeavesAnotherListsStepArmed)
{
    Fill(4);
    auto* other = new ScrollList("other", 0, 200, 200, 106, 20.0f, 10.0f);
    stack.Push(other);
    for (int i = 0; i < 4; ++i)
        other->AddItem(new Widget("other.item", 0, 0, 174, 50));
    // Sent directly, without the move and draw of ClickAt, so that this press still counts as the
    // same one when the list is clicked again at the end.
    list->OnEvent(Event(&Child(*list, "levels.elevator.pgdown"), GuiEvent::Click));
    EXPECT_FLOAT_EQ(list->GetContent().scroll, -50.0f);
    // The first list's press is no press of the second one.
    other->OnEvent(Event(&Child(*other, "other.elevator.pgdown"), GuiEvent::Click));
    EXPECT_FLOAT_EQ(other->GetContent().scroll, -50.0f);
    // Each list still moves one page per press.
    list->OnEvent(Event(&Child(*list, "levels.elevator.pgdown"), GuiEvent::Click));
    EXPECT_FLOAT_EQ(list->GetContent().scroll, -50.0f);
}

TEST_F(ScrollListTest, IndicatorNeverShrinksBelowTwelvePixels)
{
    // The proportional size would be 80 * 100 / 2000 = 4 pixels, so the minimum decides.
    Fill(40);
    EXPECT_EQ(Indicator().height, 12);
}

TEST_F(ScrollListTest, DraggingTheIndicatorAlongTheTrackScrollsTheWholeOverflow)
{
    Fill(4);
    // The grab point is y 30. The indicator has 80 - 40 = 40 pixels of free track for 100 pixels
    // of overflow, so 20 pixels of mouse travel scroll 50, and 40 scroll 100.
    list->OnEvent(Event(&Indicator(), GuiEvent::Held, 187, 30));
    // Once grabbed, the indicator follows events whose target is the list itself, so the pointer
    // need not stay on it.
    list->OnEvent(Event(list, GuiEvent::Position, 187, 50));
    EXPECT_FLOAT_EQ(list->GetContent().scroll, -50.0f);
    list->OnEvent(Event(list, GuiEvent::Position, 187, 70));
    EXPECT_FLOAT_EQ(list->GetContent().scroll, -100.0f);
    list->OnEvent(Event(list, GuiEvent::Up));
    // After Up the same kind of move must change nothing, though y 30 would have meant a scroll of
    // 0 during the drag.
    list->OnEvent(Event(list, GuiEvent::Position, 187, 30));
    EXPECT_FLOAT_EQ(list->GetContent().scroll, -100.0f);
}

// A list that its cell makes taller or shorter than it was built: the step
// buttons stay at the ends of the elevator and the indicator with the page
// areas fills the track between them, sized by the share now visible.
TEST_F(ScrollListTest, ALayoutAtAnotherHeightFitsTheBarToItsTrack)
{
    struct Case {
        int items;
        int height;
        int indicator;
    };
    // Heights of 306 and 56 give tracks of 280 and 30 pixels.
    const Case cases[] = {{1, 306, 280}, {12, 306, 140}, {1, 56, 30}, {4, 56, 12}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.items << " items at height " << c.height);
        // Each case goes back to the built height before it is filled, so the change of height
        // comes after the items and the second Layout alone has to refit the bar.
        list->Clear();
        list->height = 106;
        list->Layout();
        Fill(c.items);
        list->height = c.height;
        list->Layout();
        const GridWidget& elevator = list->GetElevator();
        const Widget& down = Child(*list, "levels.elevator.down");
        EXPECT_EQ(elevator.height, c.height - 6);
        EXPECT_EQ(down.y + down.height, elevator.height);
        EXPECT_EQ(Indicator().height, c.indicator);
        const int track = Child(*list, "levels.elevator.pgup").GetHeight() + Indicator().height +
                          Child(*list, "levels.elevator.pgdown").GetHeight();
        EXPECT_EQ(track, elevator.height - 20);
    }
}

TEST_F(ScrollListTest, SelectionFollowsThePressedItemAndClearDeletesThem)
{
    Fill(2);
    stack.DrawAll(drawer);  // places the items
    // Less the margin of 3, y 70 is 67 in the content, inside the second item at 50..100.
    stack.RouteMouse(GuiEvent::Held, 50, 70, 0);
    EXPECT_EQ(list->GetSelected(), list->GetContent().GetChildren()[1]);
    list->Clear();
    EXPECT_TRUE(list->GetContent().GetChildren().empty());
    // The selection must be dropped with the items, or it would point at one that is gone.
    EXPECT_EQ(list->GetSelected(), nullptr);
}

TEST(SliderTest, DragSetsTheValueWithinItsRange)
{
    // The knob is 32 pixels wide, which leaves 132 - 32 = 100 pixels of travel: one pixel is 0.01
    // of the value.
    Slider slider("volume", 132, 20, 0, 0);
    EXPECT_EQ(slider.GetKnob().GetName(), String("volume.sliderbutton"));
    Button* knob = &slider.GetKnob();
    slider.OnEvent(Event(knob, GuiEvent::Held, 10, 5));
    // From 10 to 60 is 50 pixels of travel, so the value is 0.5 and the knob's left edge is at 50.
    slider.OnEvent(Event(&slider, GuiEvent::Held, 60, 5));
    EXPECT_FLOAT_EQ(slider.GetValue(), 0.5f);
    EXPECT_EQ(knob->x, 50);
    EXPECT_EQ(knob->width, 32);
    // A Held event on the knob during a drag continues it from the first grab point. Taken as a
    // new grab it would leave the value at 0.5 instead of running to the upper limit.
    slider.OnEvent(Event(knob, GuiEvent::Held, 400, 5));
    EXPECT_FLOAT_EQ(slider.GetValue(), 1.0f);
    slider.OnEvent(Event(&slider, GuiEvent::Held, -400, 5));
    EXPECT_FLOAT_EQ(slider.GetValue(), 0.0f);
    slider.OnEvent(Event(&slider, GuiEvent::Up));
    slider.OnEvent(Event(&slider, GuiEvent::Held, 60, 5));
    EXPECT_FLOAT_EQ(slider.GetValue(), 0.0f);
    EXPECT_EQ(slider.GetFlags(), 8u | 16u);
}

TEST(SliderTest, ADragThatLeavesTheSliderKeepsMovingIt)
{
    WindowStack stack;
    auto* window = new WidgetContainer("w", 0, 0, 600, 100);
    auto* slider = new Slider("w.volume", 132, 20, 10, 10);
    window->AddChild(slider);
    stack.Push(window);
    RecordingDrawer drawer;
    // The move comes before the button event, as the stack is to find the widget under the new
    // position first.
    auto frame = [&](int code, int x) {
        stack.RouteMouse(GuiEvent::Position, x, 20, 0);
        stack.RouteMouse(code, x, 20, 0);
        stack.DrawAll(drawer);
    };
    frame(GuiEvent::Held, 20);  // on the knob
    EXPECT_FLOAT_EQ(slider->GetValue(), 0.0f);
    frame(GuiEvent::Held, 70);
    EXPECT_FLOAT_EQ(slider->GetValue(), 0.5f);
    frame(GuiEvent::Held, 500);  // outside the slider
    EXPECT_FLOAT_EQ(slider->GetValue(), 1.0f);
    frame(GuiEvent::Click, 500);
    frame(GuiEvent::Up, 500);
    // At value 1 the knob covers window x 110..142, so x 40 is on the slider but not on the knob.
    frame(GuiEvent::Held, 40);  // a new press beside the knob does not drag
    EXPECT_FLOAT_EQ(slider->GetValue(), 1.0f);
}

TEST(SliderTest, ASliderNoWiderThanItsKnobIgnoresDrags)
{
    // With no travel at all, a mouse distance cannot be turned into a share of the range, so the
    // value that was set has to survive.
    Slider slider("narrow", 32, 20, 0, 0);
    slider.SetValue(0.25f);
    slider.OnEvent(Event(&slider.GetKnob(), GuiEvent::Held, 10, 5));
    slider.OnEvent(Event(&slider, GuiEvent::Held, 20, 5));
    EXPECT_FLOAT_EQ(slider.GetValue(), 0.25f);
}

TEST(SpinnerTest, IntSpinnerStepsByTheTruncatedStepWithinItsLimits)
{
    int value = 9;
    // The step of 1.5 counts as 1. The step down shows it: 10 - 1 gives 9, where 10 - 1.5 cut to a
    // whole number would give 8.
    IntSpinner spinner("lives", 0, 0, 30, 60, "+", "-", 0, 10, 1.5, &value);
    EXPECT_EQ(spinner.GetValueText().text, String("9"));
    EXPECT_EQ(spinner.GetValueText().GetName(), String("lives.value"));
    EXPECT_EQ(Child(spinner, "lives.--").y, 40);
    // The buttons' names end in ++ and -- whatever their captions are; here the captions are + and
    // -.
    Widget* plus = &Child(spinner, "lives.++");
    spinner.OnEvent(Event(plus, GuiEvent::Click));
    EXPECT_EQ(value, 10);
    spinner.OnEvent(Event(plus, GuiEvent::Click));
    EXPECT_EQ(value, 10);
    spinner.OnEvent(Event(&Child(spinner, "lives.--"), GuiEvent::Click));
    EXPECT_EQ(value, 9);
    // Held without Ctrl does not repeat the step; only a click counts.
    spinner.OnEvent(Event(plus, GuiEvent::Held));
    EXPECT_EQ(value, 9);
    EXPECT_EQ(spinner.GetValueText().text, String("9"));
}

TEST(SpinnerTest, FloatSpinnerRepeatsWhileHeldWithCtrl)
{
    float value = 0.5f;
    FloatSpinner spinner("speed", 0, 0, 30, 60, "++", "--", 0.0f, 1.0f, 0.25f, &value);
    EXPECT_EQ(spinner.GetValueText().text, String("0.50"));
    Widget* minus = &Child(spinner, "speed.--");
    // Three steps of 0.25 from 0.5 would reach -0.25; the third is stopped at the minimum of 0.
    for (int frame = 0; frame < 3; ++frame)
        spinner.OnEvent(Event(minus, GuiEvent::Held, 0, 0, GuiEvent::Ctrl));
    EXPECT_FLOAT_EQ(value, 0.0f);
    EXPECT_EQ(spinner.GetValueText().text, String("0.00"));
}

// A step clamps only in its own direction, and a range whose maximum lies
// below its minimum holds the minimum alone.
TEST(SpinnerTest, StepsClampInTheirOwnDirectionOnly)
{
    struct Case {
        int minimum, maximum, step, start;
        bool up;
        int expected;
    };
    // A start outside the range is not pulled back into it: 50 stays at 50 on a step up and goes
    // to 49 on a step down, and -4 behaves likewise at the other end. Inside the range the step
    // stops at the limit, as 8 + 5 gives 10. With the range 0..-1 a value of 0 cannot move, but 3
    // may still step down to 2.
    const Case cases[] = {
        {0, 10, 1, 50, true, 50},  {0, 10, 1, 50, false, 49}, {0, 10, 5, 8, true, 10}, {0, 10, 5, 3, false, 0},
        {0, 10, 1, -4, false, -4}, {0, 10, 1, -4, true, -3},  {0, -1, 1, 0, true, 0},   {0, -1, 1, 0, false, 0},
        {0, -1, 1, 3, false, 2},
    };
    for (const Case& c : cases) {
        int value = c.start;
        IntSpinner spinner("hp", 0, 0, 30, 60, "+", "-", c.minimum, c.maximum, c.step, &value);
        spinner.OnEvent(Event(&Child(spinner, c.up ? "hp.++" : "hp.--"), GuiEvent::Click));
        EXPECT_EQ(value, c.expected) << c.minimum << ".." << c.maximum << " from " << c.start << (c.up ? " +" : " -");
    }
    float time = 1200.0f;
    FloatSpinner spinner("time", 0, 0, 30, 30, "+", "-", 0.0f, 1000.0f, 0.05f, &time);
    spinner.OnEvent(Event(&Child(spinner, "time.++"), GuiEvent::Click));
    EXPECT_FLOAT_EQ(time, 1200.0f);
    spinner.OnEvent(Event(&Child(spinner, "time.--"), GuiEvent::Click));
    EXPECT_FLOAT_EQ(time, 1199.95f);
}

TEST(ToggleTest, ClickFlipsTheFlagAndTheCaption)
{
    bool sound = false;
    WindowStack stack;
    auto* toggle = new Toggle("settings.sound", 0, 0, 100, 30, "On", "Off", &sound);
    stack.Push(toggle);
    EXPECT_EQ(toggle->GetButton().caption, String("Off"));
    RecordingDrawer drawer;
    // Two clicks go there and back, so both directions are checked on the flag and the caption.
    for (bool expected : {true, false}) {
        stack.RouteMouse(GuiEvent::Click, 50, 15, 0);
        stack.DrawAll(drawer);
        EXPECT_EQ(sound, expected);
        EXPECT_EQ(toggle->GetButton().caption, String(expected ? "On" : "Off"));
    }
}

using testing_support::ScriptedSpawner;

// An empty string stands for a failure of getcwd, which includes a path that does not fit the
// buffer.
String WorkingFolder()
{
    char buffer[4096];
    return String(getcwd(buffer, sizeof buffer) ? buffer : "");
}

TEST(FileSelectorTest, ChosenFileBelowTheWorkingFolderBecomesRelativeInItsOwnCase)
{
    String bound = "old.txt";
    TxtFileSelector selector("anim.file", 0, 0, 200, 24, &bound);
    EXPECT_EQ(selector.GetText().text, String("old.txt"));
    // The button takes the right 32 of the 200 pixels.
    EXPECT_EQ(selector.GetBrowseButton().x, 168);
    ScriptedSpawner spawner;
    // The output imitates a file dialog's: an absolute path ending in a line break. The break has
    // to be cut off and Sub/.. resolved, while the capitals of the name stay.
    spawner.output = (WorkingFolder() + "/Models/Sub/../Ball.TXT\n").Std();
    selector.SetSpawner(&spawner);
    selector.OnEvent(Event(&selector.GetBrowseButton(), GuiEvent::Click));
    EXPECT_EQ(bound, String("Models/Ball.TXT"));
    EXPECT_EQ(selector.GetText().text, String("Models/Ball.TXT"));
    EXPECT_EQ(spawner.seen.back(), "--file-filter=Milkshape ascii Files (*.txt) | *.txt");
}

TEST(FileSelectorTest, CancelOrAFileOutsideTheFolderChangesNothing)
{
    String bound = "old.txt";
    TxtFileSelector selector("anim.file", 0, 0, 200, 24, &bound);
    ScriptedSpawner spawner;
    selector.SetSpawner(&spawner);
    // A non-zero exit status means that no file was chosen, so the bound name is kept.
    spawner.status = 1;
    selector.OnEvent(Event(&selector.GetBrowseButton(), GuiEvent::Click));
    EXPECT_EQ(bound, String("old.txt"));
    spawner.status = 0;
    spawner.output = "/somewhere/else/model.txt\n";
    String path;
    // Browse is called directly here to see its result: a successful dialog still counts as false
    // when the file lies outside the working folder.
    EXPECT_FALSE(selector.Browse(path));
    EXPECT_EQ(bound, String("old.txt"));
}

// The relative path is compared only where inside is true; in the other cases it is a filler.
struct RelativeCase {
    const char* chosen;
    const char* folder;
    bool inside;
    const char* relative;
};

class RelativePathTest : public ::testing::TestWithParam<RelativeCase> {};

TEST_P(RelativePathTest, KeepsOnlyPathsInsideTheFolder)
{
    const RelativeCase& c = GetParam();
    String relative;
    EXPECT_EQ(FileSelector::RelativeToFolder(c.chosen, c.folder, relative), c.inside);
    if (c.inside) {
        EXPECT_EQ(relative, String(c.relative));
    }
}

// Folders are compared without regard to case, but the result keeps the case of the chosen path. A
// shared beginning is not enough: /w/gx is not inside /w/g. Parent steps are resolved before the
// comparison, so /w/g/../h is outside, and neither the folder itself nor a path that is already
// relative is accepted.
INSTANTIATE_TEST_SUITE_P(
    Paths, RelativePathTest,
    ::testing::Values(RelativeCase{"/w/g/data/a.hi", "/w/g", true, "data/a.hi"},
                      RelativeCase{"/W/G/Data/A.hi", "/w/g", true, "Data/A.hi"},
                      RelativeCase{"/w/other/a.hi", "/w/g", false, ""},
                      RelativeCase{"/w/gx/a.hi", "/w/g", false, ""},
                      RelativeCase{"/data/x.hi", "/", true, "data/x.hi"},
                      RelativeCase{"/w/g/../h/a.hi", "/w/g", false, ""},
                      RelativeCase{"/w/g", "/w/g", false, ""}, RelativeCase{"a.hi", "/w/g", false, ""}));

} // namespace
