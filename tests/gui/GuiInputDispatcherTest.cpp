#include "FakeInputDevices.h"
#include "GuiTestSupport.h"
#include "gui/GuiInputDispatcher.h"
#include "gui/InputState.h"
#include "render/OGL.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// A full-screen window that keeps every event reaching it, in order.
class RecordingWindow : public WidgetContainer {
public:
    RecordingWindow() : WidgetContainer("window", -1, -1, 2000, 2000) {}
    void PostEvent(const GuiEvent& e) override
    {
        mouse.push_back(e);
        WidgetContainer::PostEvent(e);
    }
    void Receive(const GuiEvent& e) override { keys.push_back(e); }
    std::vector<GuiEvent> mouse;
    std::vector<GuiEvent> keys;
};

class DispatcherTest : public ::testing::Test {
protected:
    DispatcherTest() : input(std::make_unique<FakeInputDevices>(devices))
    {
        rnd::OGL::GetInstance().SetViewport(800, 600);
        window = new RecordingWindow;
        dispatcher.GetWindows().Push(window);
        dispatcher.Set(7);
    }
    unsigned char Frame(unsigned char mask = 7, float dt = 0.02f)
    {
        window->mouse.clear();
        window->keys.clear();
        input.Update(dt);
        return dispatcher.HandleInput(mask, input);
    }
    void Key(SDL_Scancode s, bool down) { FakeInputDevices::Key(devices, s, down); }
    std::vector<int> MouseCodes() const
    {
        std::vector<int> codes;
        for (const GuiEvent& e : window->mouse)
            codes.push_back(e.code);
        return codes;
    }
    FakeInputDevices::Shared devices;
    InputState input;
    GuiInputDispatcher dispatcher;
    RecordingWindow* window = nullptr;
};

struct MaskCase {
    unsigned char state, mask, result;
    bool mouse, keys;
};

class DispatcherMaskTest : public DispatcherTest, public ::testing::WithParamInterface<MaskCase> {};

TEST_P(DispatcherMaskTest, SendsWhatStateAndMaskAllowAndClaimsIt)
{
    const MaskCase& c = GetParam();
    dispatcher.Set(c.state);
    Key(SDL_SCANCODE_A, true);
    EXPECT_EQ(Frame(c.mask), c.result);
    EXPECT_EQ(!window->mouse.empty(), c.mouse);
    EXPECT_EQ(!window->keys.empty(), c.keys);
}

INSTANTIATE_TEST_SUITE_P(Masks, DispatcherMaskTest,
                         ::testing::Values(MaskCase{7, 7, 1, true, true}, MaskCase{2, 7, 5, true, false},
                                           MaskCase{4, 7, 3, false, true}, MaskCase{7, 0, 0, false, false},
                                           MaskCase{0, 7, 7, false, false}, MaskCase{7, 5, 1, false, true}));

TEST_F(DispatcherTest, MouseGoesToGuiPixelsWithPositionFirst)
{
    input.SetAbsoluteMode(true);
    devices.cursor = Vector2(0.5f, 0.75f);  // y down: 0.25 up
    Key(SDL_SCANCODE_LCTRL, true);
    Frame();
    // The up event reaches the topmost window twice: once as topmost, once as hit.
    ASSERT_EQ(window->mouse.size(), 3u);
    EXPECT_EQ(window->mouse[2].code, 16);
    EXPECT_EQ(window->mouse[0].code, 256);
    EXPECT_EQ(window->mouse[0].modifiers, 0);
    EXPECT_EQ(window->mouse[0].x, 400);
    EXPECT_EQ(window->mouse[0].y, 450);
    EXPECT_EQ(window->mouse[1].code, 16);
    EXPECT_EQ(window->mouse[1].modifiers, 4);
    EXPECT_EQ(window->mouse[1].y, 450);
    devices.cursor = Vector2(0.0f, 0.0f);
    Frame();
    EXPECT_EQ(window->mouse[0].y, 0);
    devices.cursor = Vector2(0.0f, 1.0f);
    Frame();
    EXPECT_EQ(window->mouse[0].y, 600);
}

TEST_F(DispatcherTest, ButtonFramesGiveHeldClickAndDoubleClick)
{
    std::vector<int> codes;
    auto frame = [&](int pressAt, int releaseAt, int frames) {
        for (int f = 0; f < frames; ++f) {
            if (f == pressAt)
                FakeInputDevices::Button(devices, true);
            if (f == releaseAt)
                FakeInputDevices::Button(devices, false);
            Frame(7, 0.1f);
            codes.push_back(MouseCodes().back());
        }
    };
    frame(-1, -1, 5);     // let the double-click window pass
    frame(0, 2, 3);       // held, held, click
    frame(0, 1, 2);       // 0.2 s later: held, double click
    frame(-1, -1, 1);
    EXPECT_EQ(codes, (std::vector<int>{16, 16, 16, 16, 16, 8, 8, 64, 8, 128, 16}));
}

// A held Backspace repeats on the game's clock; a held letter repeats as
// the system's text input types it again, once per repeat; other keys never
// arrive.
TEST_F(DispatcherTest, HeldBackspaceAndLetterRepeatAndOtherKeysNeverArrive)
{
    Key(SDL_SCANCODE_A, true);
    Key(SDL_SCANCODE_BACKSPACE, true);
    Key(SDL_SCANCODE_TAB, true);
    Key(SDL_SCANCODE_HOME, true);
    Key(SDL_SCANCODE_F1, true);
    std::vector<int> framesWithKeys;
    std::vector<std::vector<std::pair<int, int>>> keys;
    for (int f = 0; f < 12; ++f) {
        if (f == 9)
            FakeInputDevices::Text(devices, "a");
        Frame(7, 1.0f / 32.0f);
        if (!window->keys.empty()) {
            framesWithKeys.push_back(f);
            keys.emplace_back();
            for (const GuiEvent& e : window->keys)
                keys.back().emplace_back(e.x, e.y);
        }
    }
    EXPECT_EQ(framesWithKeys, (std::vector<int>{0, 7, 9, 11}));
    using Keys = std::vector<std::pair<int, int>>;
    EXPECT_EQ(keys, (std::vector<Keys>{{{0, 'a'}, {8, 0}}, {{8, 0}}, {{0, 'a'}}, {{8, 0}}}));
}

TEST_F(DispatcherTest, TypingReachesAFocusedTextInput)
{
    auto* field = new TextInput("window.name", 10, 10, 100, 20, "");
    window->AddChild(field);
    window->SetFocus(field);
    Key(SDL_SCANCODE_LSHIFT, true);
    Key(SDL_SCANCODE_H, true);
    Frame();
    Key(SDL_SCANCODE_H, false);
    Key(SDL_SCANCODE_LSHIFT, false);
    Key(SDL_SCANCODE_I, true);
    Frame();
    Key(SDL_SCANCODE_I, false);
    Key(SDL_SCANCODE_KP_7, true);
    Frame();
    EXPECT_EQ(field->text, String("Hi7"));
}

// Letters come from the system's text input in the player's layout, not
// from the US key in the same place: a German keyboard's Z key (the US Y)
// types "z", a dead key and "e" type "ë". Letters the fonts cannot draw are
// refused and the field goes on as before; Backspace takes a whole letter,
// in the order typed between the letters of the same frame.
struct TextCase {
    const char* name;
    std::vector<std::pair<SDL_Scancode, const char*>> events;  // a key, or text with no key
    const char* typed;
};

void PrintTo(const TextCase& c, std::ostream* os)
{
    *os << c.name;
}

class TextFromTheSystem : public DispatcherTest, public ::testing::WithParamInterface<TextCase> {};

TEST_P(TextFromTheSystem, ReachesAFocusedTextInputAsUtf8)
{
    auto* field = new TextInput("window.name", 10, 10, 100, 20, "");
    window->AddChild(field);
    window->SetFocus(field);
    for (const auto& [key, text] : GetParam().events) {
        if (key != SDL_SCANCODE_UNKNOWN) {
            SDL_Event e{};
            e.type = SDL_KEYDOWN;
            e.key.keysym.scancode = key;
            devices.keys.OnEvent(e);
            e.type = SDL_KEYUP;
            devices.keys.OnEvent(e);
        }
        if (text)
            FakeInputDevices::Text(devices, text);
    }
    Frame(7, 0.25f);
    Frame(7, 0.25f);
    EXPECT_EQ(field->text.Std(), GetParam().typed);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TextFromTheSystem,
    ::testing::Values(
        TextCase{"GermanLayout",
                 {{SDL_SCANCODE_Y, "Z"}, {SDL_SCANCODE_O, "o"}, {SDL_SCANCODE_UNKNOWN, "\xC3\xAB"}},
                 "Zo\xC3\xAB"},
        TextCase{"OneEventOfSeveralLetters", {{SDL_SCANCODE_UNKNOWN, "\xC3\xA9t\xC3\xA9"}}, "\xC3\xA9t\xC3\xA9"},
        TextCase{"BeyondTheFonts",
                 {{SDL_SCANCODE_UNKNOWN, "a\xE2\x82\xAC\xC5\x8D\xE6\x97\xA5\xF0\x9F\x99\x82" "b"},
                  {SDL_SCANCODE_UNKNOWN, "\xC2\xA0\xC2\x85"},
                  {SDL_SCANCODE_C, "c"}},
                 "abc"},
        TextCase{"BackspaceTakesAWholeLetterInOrder",
                 {{SDL_SCANCODE_UNKNOWN, "Zo\xC3\xAB"}, {SDL_SCANCODE_BACKSPACE, nullptr},
                  {SDL_SCANCODE_UNKNOWN, "\xC3\xA9"}, {SDL_SCANCODE_LEFT, nullptr}, {SDL_SCANCODE_X, "x"}},
                 "Zox\xC3\xA9"}),
    [](const ::testing::TestParamInfo<TextCase>& info) { return std::string(info.param.name); });

// Keys pressed and let go between two frames, as a slow frame sees fast
// typing: each character reaches the text input in the order typed and as
// often as typed, with the modifiers held when its key went down.
struct TypingCase {
    const char* name;
    std::vector<std::pair<SDL_Scancode, bool>> events;
    const char* typed;
};

void PrintTo(const TypingCase& c, std::ostream* os)
{
    *os << c.name;
}

class TypingWithinAFrame : public DispatcherTest, public ::testing::WithParamInterface<TypingCase> {};

TEST_P(TypingWithinAFrame, KeepsTheOrderAndTheCountOfTheCharacters)
{
    auto* field = new TextInput("window.name", 10, 10, 100, 20, "");
    window->AddChild(field);
    window->SetFocus(field);
    for (const auto& [key, down] : GetParam().events)
        Key(key, down);
    Frame(7, 0.25f);
    Frame(7, 0.25f);
    EXPECT_EQ(field->text.Std(), GetParam().typed);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TypingWithinAFrame,
    ::testing::Values(
        TypingCase{"AgainstCodeOrder",
                   {{SDL_SCANCODE_Z, true}, {SDL_SCANCODE_Z, false}, {SDL_SCANCODE_O, true}, {SDL_SCANCODE_O, false},
                    {SDL_SCANCODE_E, true}, {SDL_SCANCODE_E, false}},
                   "zoe"},
        TypingCase{"DoubledLetter",
                   {{SDL_SCANCODE_L, true}, {SDL_SCANCODE_L, false}, {SDL_SCANCODE_L, true}, {SDL_SCANCODE_L, false}},
                   "ll"},
        TypingCase{"ShiftOfEachPress",
                   {{SDL_SCANCODE_LSHIFT, true}, {SDL_SCANCODE_B, true}, {SDL_SCANCODE_B, false},
                    {SDL_SCANCODE_LSHIFT, false}, {SDL_SCANCODE_A, true}, {SDL_SCANCODE_A, false}},
                   "Ba"},
        // Ctrl makes no character, on the keypad neither; the keypad types.
        TypingCase{"CtrlAndKeypad",
                   {{SDL_SCANCODE_LCTRL, true}, {SDL_SCANCODE_C, true}, {SDL_SCANCODE_C, false},
                    {SDL_SCANCODE_KP_4, true}, {SDL_SCANCODE_KP_4, false}, {SDL_SCANCODE_LCTRL, false},
                    {SDL_SCANCODE_X, true}, {SDL_SCANCODE_X, false}, {SDL_SCANCODE_KP_4, true},
                    {SDL_SCANCODE_KP_4, false}},
                   "x4"}),
    [](const ::testing::TestParamInfo<TypingCase>& info) { return std::string(info.param.name); });

// Presses quicker than the frames: a key let go and pressed again between
// two reads reads as down at both, and two taps within one frame as one.
// Every press still reaches the text input, named keys as typed letters.
struct QuickCase {
    const char* name;
    std::vector<std::vector<std::pair<SDL_Scancode, bool>>> frames;  // the events before each frame
    const char* text;
};

void PrintTo(const QuickCase& c, std::ostream* os)
{
    *os << c.name;
}

class QuickPresses : public DispatcherTest, public ::testing::WithParamInterface<QuickCase> {};

TEST_P(QuickPresses, EachPressReachesTheTextInput)
{
    auto* field = new TextInput("window.name", 10, 10, 100, 20, "Tess");
    window->AddChild(field);
    window->SetFocus(field);
    for (const auto& events : GetParam().frames) {
        for (const auto& [key, down] : events)
            Key(key, down);
        Frame(7, 0.02f);
    }
    EXPECT_EQ(field->text.Std(), GetParam().text);
}

const auto kBackspaceDown = std::make_pair(SDL_SCANCODE_BACKSPACE, true);
const auto kBackspaceUp = std::make_pair(SDL_SCANCODE_BACKSPACE, false);

INSTANTIATE_TEST_SUITE_P(
    Cases, QuickPresses,
    ::testing::Values(
        QuickCase{"FourBackspacesInOneFrame",
                  {{kBackspaceDown, kBackspaceUp, kBackspaceDown, kBackspaceUp, kBackspaceDown, kBackspaceUp,
                    kBackspaceDown, kBackspaceUp},
                   {}},
                  ""},
        // Down at every read: each frame lets it go and presses it again.
        QuickCase{"DownAtEveryRead",
                  {{kBackspaceDown}, {kBackspaceUp, kBackspaceDown}, {kBackspaceUp, kBackspaceDown}, {kBackspaceUp}},
                  "T"},
        QuickCase{"BackspacesThenANameInOneFrame",
                  {{kBackspaceDown, kBackspaceUp, kBackspaceDown, kBackspaceUp, kBackspaceDown, kBackspaceUp,
                    kBackspaceDown, kBackspaceUp, {SDL_SCANCODE_LSHIFT, true}, {SDL_SCANCODE_K, true},
                    {SDL_SCANCODE_K, false}, {SDL_SCANCODE_LSHIFT, false}, {SDL_SCANCODE_A, true},
                    {SDL_SCANCODE_A, false}, {SDL_SCANCODE_R, true}, {SDL_SCANCODE_R, false},
                    {SDL_SCANCODE_I, true}, {SDL_SCANCODE_I, false}},
                   {}},
                  "Kari"},
        // A held key's own repeat still counts once per repeat, not per read.
        QuickCase{"HeldThenTapped",
                  {{kBackspaceDown}, {}, {}, {kBackspaceUp, kBackspaceDown, kBackspaceUp}, {}},
                  "Te"}),
    [](const ::testing::TestParamInfo<QuickCase>& info) { return std::string(info.param.name); });

struct QuickPairCase {
    const char* name;
    bool countsBothClicks;
    bool firstClickBeside;
    int clicks;  // what the button's listener hears
};

void PrintTo(const QuickPairCase& c, std::ostream* os)
{
    *os << c.name;
}

class QuickPairOnAButton : public DispatcherTest, public ::testing::WithParamInterface<QuickPairCase> {};

// Two quick clicks, the second 75 ms after the first, make a double click. A
// button that makes or removes something ("New level") acts once for it; a
// button that steps a value counts both clicks; and the second click is a
// press of its own for any button when the first was beside it.
TEST_P(QuickPairOnAButton, HearsTheClicksItsKindTakes)
{
    const QuickPairCase& c = GetParam();
    struct Clicks : WidgetListener {
        void OnEvent(const GuiEvent& e) override { codes.push_back(e.code); }
        std::vector<int> codes;
    } clicks;
    input.SetAbsoluteMode(true);
    auto* button = new Button("window.button", 350, 290, 100, 20, "Go");
    button->countsBothClicks = c.countsBothClicks;
    window->AddChild(button);
    button->AddListener(&clicks);
    // On the button, or above it for the first click, which comes long
    // after any click before.
    const Vector2 on(0.5f, 0.5f), beside(0.5f, 0.25f);
    Frame(7, 1.0f);
    for (int click = 0; click < 2; ++click) {
        devices.cursor = click == 0 && c.firstClickBeside ? beside : on;
        FakeInputDevices::Button(devices, true);
        Frame(7, 0.025f);
        Frame(7, 0.025f);
        FakeInputDevices::Button(devices, false);
        Frame(7, 0.025f);
    }
    EXPECT_EQ(MouseCodes().back(), GuiEvent::DoubleClick);
    button->FlushEvents();
    int heard = 0;
    for (int code : clicks.codes) {
        EXPECT_NE(code, GuiEvent::DoubleClick) << "a button hears clicks, not double clicks";
        heard += code == GuiEvent::Click;
    }
    EXPECT_EQ(heard, c.clicks);
}

INSTANTIATE_TEST_SUITE_P(Buttons, QuickPairOnAButton,
                         ::testing::Values(QuickPairCase{"MakesSomething", false, false, 1},
                                           QuickPairCase{"StepsAValue", true, false, 2},
                                           QuickPairCase{"MakesSomethingFirstClickBeside", false, true, 1},
                                           QuickPairCase{"StepsAValueFirstClickBeside", true, true, 1}),
                         [](const ::testing::TestParamInfo<QuickPairCase>& info) { return std::string(info.param.name); });

struct ReleaseCase {
    const char* name;
    std::vector<int> releases;  // frames of 25 ms; the press is one frame before
    std::vector<int> codes;     // the dispatcher's code on each of those frames
};

void PrintTo(const ReleaseCase& c, std::ostream* os)
{
    *os << c.name;
}

class ReleaseReaders : public DispatcherTest, public ::testing::WithParamInterface<ReleaseCase> {};

// A view that reads the left-button release itself and never asks for
// double clicks (the playing view, the editor) sees every release, whether
// it reads before or after the dispatcher of the same frame; the dispatcher
// still tells clicks from double clicks.
TEST_P(ReleaseReaders, EveryReaderSeesEachRelease)
{
    const ReleaseCase& c = GetParam();
    std::vector<int> seenBefore, seenAfter, codes;
    for (int frame = 0; frame <= c.releases.back() + 30; ++frame) {
        for (int release : c.releases) {
            if (frame == release - 1)
                FakeInputDevices::Button(devices, true);
            if (frame == release)
                FakeInputDevices::Button(devices, false);
        }
        window->mouse.clear();
        input.Update(0.025f);
        if (input.KeyReleased(1))
            seenBefore.push_back(frame);
        dispatcher.HandleInput(7, input);
        if (input.KeyReleased(1))
            seenAfter.push_back(frame);
        const int code = MouseCodes().back();
        if (code == GuiEvent::Click || code == GuiEvent::DoubleClick)
            codes.push_back(code);
    }
    EXPECT_EQ(seenBefore, c.releases);
    EXPECT_EQ(seenAfter, c.releases);
    EXPECT_EQ(codes, c.codes);
}

INSTANTIATE_TEST_SUITE_P(
    Schedules, ReleaseReaders,
    ::testing::Values(ReleaseCase{"QuickPair", {40, 52}, {64, 128}},
                      ReleaseCase{"SlowPair", {40, 60}, {64, 64}},
                      ReleaseCase{"QuickTripleThenLate", {40, 52, 54, 74}, {64, 128, 128, 64}},
                      ReleaseCase{"ReleasesOnNextFrames", {40, 42, 44}, {64, 128, 128}}),
    [](const ::testing::TestParamInfo<ReleaseCase>& info) { return std::string(info.param.name); });

// A dialog opened by a click on a button, with its own button "ok" under the
// pointer where the opening click was and "other" below it: opened as a
// window of its own in place of the one clicked (as the game menu opens the
// quit dialog) or as a child of the window clicked (as the player list
// opens its questions). Each frame reads the input, routes it and draws.
class OpeningDialogTest : public ::testing::Test {
protected:
    enum Layout { kWindow, kChild };
    struct Heard : WidgetListener {
        explicit Heard(std::function<void()> onClick) : click(std::move(onClick)) {}
        void OnEvent(const GuiEvent& e) override
        {
            if (e.code == GuiEvent::Click || e.code == GuiEvent::DoubleClick)
                click();
        }
        std::function<void()> click;
    };

    OpeningDialogTest() : input(std::make_unique<FakeInputDevices>(devices))
    {
        rnd::OGL::GetInstance().SetViewport(800, 600);
        input.SetAbsoluteMode(true);
    }
    // A new dialog and a new stack, the button up and the pointer on "open".
    void Build(Layout layout)
    {
        heard = {};
        devices.cursor = Vector2(0.5f, 0.5f);
        dispatcher = std::make_unique<GuiInputDispatcher>();
        auto* launcher = new WidgetContainer("launcher", 0, 0, 800, 600);
        auto* open = new Button("launcher.open", 350, 290, 100, 20, "Quit");
        launcher->AddChild(open);
        auto* dialog = new WidgetContainer("dialog", 300, 250, 200, 100);
        ok = new Button("dialog.ok", 50, 40, 100, 20, "Quit the game");
        other = new Button("dialog.other", 50, 70, 100, 20, "Continue");
        dialog->AddChild(ok);
        dialog->AddChild(other);
        WindowStack& windows = dispatcher->GetWindows();
        windows.Push(launcher);
        if (layout == kWindow)
            windows.Push(dialog);
        else
            launcher->AddChild(dialog);
        dialog->Hide();
        opener = std::make_unique<Heard>([=] {
            (layout == kWindow ? static_cast<Widget*>(launcher) : open)->Hide();
            dialog->Show();
        });
        open->AddListener(opener.get());
        okClicks = std::make_unique<Heard>([this] { ++heard.ok; });
        otherClicks = std::make_unique<Heard>([this] { ++heard.other; });
        ok->AddListener(okClicks.get());
        other->AddListener(otherClicks.get());
        dispatcher->Set(7);
        // Past the double-click time of any click before.
        for (int frame = 0; frame < 20; ++frame)
            Frame();
    }
    void Frame()
    {
        input.Update(0.025f);
        dispatcher->HandleInput(7, input);
        dispatcher->GetWindows().DrawAll(drawer);
    }

    FakeInputDevices::Shared devices;
    InputState input;
    std::unique_ptr<GuiInputDispatcher> dispatcher;
    RecordingDrawer drawer;
    Button* ok = nullptr;
    Button* other = nullptr;
    std::unique_ptr<Heard> opener, okClicks, otherClicks;
    struct {
        int ok = 0;
        int other = 0;
    } heard;
};

// The opening click is pressed in frame 2 and let go in frame 3, whose
// drawing opens the dialog; frame 4 draws it, so a press that frame 4 reads
// was made before it showed. Frames are 25 ms: up to frame 18 a release is
// a double click.
TEST_F(OpeningDialogTest, TheDialogTakesNoPressMadeBeforeItShowedNorTheRestOfTheDoubleClick)
{
    struct Press {
        int down, up;
        float y;  // of the cursor, a fraction of the window down from its top
    };
    struct Case {
        const char* what;
        std::vector<Press> presses;  // after the opening click
        int ok, other;
    };
    const float onOk = 0.5f, onOther = 0.55f;
    const Case cases[] = {
        {"the second click of the double click that opened it", {{6, 7, onOk}}, 0, 0},
        {"the same, made before the dialog was drawn", {{4, 4, onOk}}, 0, 0},
        {"a press made before it was drawn, let go after the double-click time", {{4, 30, onOk}}, 0, 0},
        {"a press made once it was drawn, let go after the double-click time", {{5, 30, onOk}}, 1, 0},
        {"a click once it is up", {{25, 26, onOk}}, 1, 0},
        {"a double click once it is up: one press of the button", {{25, 26, onOk}, {28, 29, onOk}}, 1, 0},
        {"a quick click elsewhere on it, no double click of the opening one", {{7, 8, onOther}}, 0, 1},
        {"the rest of the double click, then a click of its own", {{6, 7, onOk}, {25, 26, onOk}}, 1, 0},
    };
    for (Layout layout : {kWindow, kChild}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (layout == kWindow ? ", a window of its own" : ", a child"));
            Build(layout);
            std::vector<Press> presses{{2, 3, onOk}};
            presses.insert(presses.end(), c.presses.begin(), c.presses.end());
            for (int frame = 0; frame < 40; ++frame) {
                for (const Press& press : presses) {
                    if (frame == press.down) {
                        devices.cursor = Vector2(0.5f, press.y);
                        FakeInputDevices::Button(devices, true);
                    }
                    if (frame == press.up)
                        FakeInputDevices::Button(devices, false);
                }
                Frame();
            }
            ASSERT_TRUE(ok->IsActive()) << "the dialog opened";
            EXPECT_EQ(heard.ok, c.ok);
            EXPECT_EQ(heard.other, c.other);
        }
    }
}

} // namespace
