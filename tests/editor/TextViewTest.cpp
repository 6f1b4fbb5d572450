// The text view driven as the editor drives it: synthetic mouse and keys,
// the view's input and drawing, the GUI drawing that delivers the clicks,
// on a real Game of the shipped data.
#include "EditorFixture.h"
#include "ViewDriver.h"
#include "editor/TextView.h"
#include "game/LevelText.h"
#include "gui/Button.h"
#include "gui/GridWidget.h"
#include "gui/TextInput.h"
#include "render/OGL.h"
#include "render/Sprite.h"
#include "view/playing/LevelInfoDialog.h"

namespace {

constexpr int kScreenW = 800;
constexpr int kScreenH = 600;

class TextViewTest : public EditorFixture {
protected:
    TextViewTest() : driver(kScreenW, kScreenH) { rnd::OGL::GetInstance().SetViewport(kScreenW, kScreenH); }
    ~TextViewTest() override { view.reset(); }

    // The view on the level as the editor makes it, entered once.
    void OpenView(const std::string& level)
    {
        view.reset();
        Open(level);
        GuiDrawerMaker editor;
        editor.create = [](WindowStack* windows) -> std::unique_ptr<QalGuiDrawerBase> {
            return std::make_unique<WalkingDrawer>(windows);
        };
        editor.cursor = [this](QalGuiDrawerBase&) { return &cursor; };
        GuiDrawerMaker page;
        page.create = [](WindowStack* windows) -> std::unique_ptr<QalGuiDrawerBase> {
            return std::make_unique<WalkingDrawer>(windows);
        };
        view = TextView::Create(game.get(), game.get(), editor, page);
        ASSERT_NE(view, nullptr);
        driver.Attach([this] { return view.get(); }, [this] { return view->GetPageDrawer(); });
        driver.Enter(*view, game->level.levelFile);
    }

    TextInput& Line(int i) const { return *view->GetDialog().EditLine(i); }
    // Puts the focus on the line and types over its text.
    void Retype(int i, const std::string& text)
    {
        driver.Click(&Line(i), "line " + std::to_string(i));
        Line(i).text = "";
        driver.Type(text);
    }
    // Whether the view asked to leave in the frames since `from`, and only
    // in the last of them.
    bool LeftAtLast(std::size_t from) const
    {
        for (std::size_t i = from; i + 1 < driver.answers.size(); ++i)
            if (driver.answers[i] == TextView::kLeave)
                return false;
        return !driver.answers.empty() && driver.answers.back() == TextView::kLeave;
    }
    std::vector<std::string> Strings() const
    {
        std::vector<std::string> strings;
        for (const LevelText& text : game->level.texts)
            strings.push_back(text.string.Std());
        return strings;
    }

    ViewDriver driver;
    Sprite cursor;
    std::unique_ptr<TextView> view;
};

TEST_F(TextViewTest, ShowsTheLevelsLinesInTheMiddleWithCancelAndOkBelow)
{
    OpenView("data/levels/level01.lvl");
    GridWidget* panel = view->GetPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->GetName(), "anim.anim");
    EXPECT_EQ(view->GetWindows().GetWindows(), std::vector<Widget*>{panel});
    EXPECT_EQ(panel->GetCell(0, 1).widget, &view->GetDialog());
    const struct {
        unsigned column;
        const char* name;
        const char* caption;
        int x;
    } buttons[] = {{0, "exit", "Cancel", 0}, {1, "ok", "Ok", 100}};
    for (const auto& b : buttons) {
        auto* button = dynamic_cast<Button*>(panel->GetCell(1, b.column).widget);
        ASSERT_NE(button, nullptr) << b.name;
        EXPECT_EQ(button->GetName(), b.name);
        EXPECT_EQ(button->caption, b.caption);
        EXPECT_EQ(button->GetAbsoluteX(), b.x);
        EXPECT_EQ(button->GetAbsoluteY(), kScreenH - 20);
    }
    // The dialog keeps its size, centred on the screen.
    const LevelInfoDialog& dialog = view->GetDialog();
    EXPECT_EQ(dialog.width, 550);
    EXPECT_EQ(dialog.GetAbsoluteX(), (kScreenW - 550) / 2);
    EXPECT_EQ(dialog.GetAbsoluteY(), (kScreenH - 170) / 2);
    const char* lines[] = {"First Bricks", "Break every brick to move on.", ""};
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Line(i).text, lines[i]);

    // Entered again, the dialog stays in its cell, filled afresh.
    game->level.texts[0].string = "Changed";
    view->InitLevel(game->level.levelFile);
    driver.Frame();
    EXPECT_EQ(panel->GetCell(0, 1).widget, &view->GetDialog());
    EXPECT_TRUE(panel->HasChild(&view->GetDialog()));
    EXPECT_EQ(Line(0).text, "Changed");
}

// Escape and Ok apply the typed lines and leave; Cancel leaves the level's
// texts as they were and drops what was typed, so that a later Escape does
// not apply it. Applying changes only the strings: the level's attributes
// stay, a missing third text gets the defaults.
TEST_F(TextViewTest, EscapeAndOkApplyTheLinesCancelDropsThem)
{
    enum Exit { Escape, Ok, Cancel };
    const struct {
        Exit exit;
        bool applies;
    } cases[] = {{Escape, true}, {Ok, true}, {Cancel, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.exit));
        OpenView("data/levels/level01.lvl");
        const std::vector<LevelText> before = game->level.texts;
        Retype(0, "new words");
        const std::size_t from = driver.answers.size();
        if (c.exit == Escape)
            driver.Tap(SDL_SCANCODE_ESCAPE);
        else
            driver.Click(view->GetPanel()->FindByName(c.exit == Ok ? "ok" : "exit"), "button");
        EXPECT_TRUE(LeftAtLast(from));
        if (c.exit != Escape) {
            EXPECT_EQ(driver.answers.size() - from, 3u) << "the click is heard while drawing, the answer comes next";
        }

        if (!c.applies) {
            ASSERT_EQ(game->level.texts.size(), before.size());
            EXPECT_EQ(Strings(), (std::vector<std::string>{"First Bricks", "Break every brick to move on."}));
            EXPECT_EQ(Line(0).text, "First Bricks") << "the next visit shows the level's line";
            driver.Tap(SDL_SCANCODE_ESCAPE);
            ASSERT_FALSE(game->level.texts.empty());
            EXPECT_EQ(game->level.texts[0].string, "First Bricks");
            continue;
        }
        ASSERT_EQ(game->level.texts.size(), 3u);
        EXPECT_EQ(Strings(), (std::vector<std::string>{"new words", "Break every brick to move on.", ""}));
        const struct {
            const char* font;
            const char* hAlign;
            const char* vAlign;
        } kept[] = {{"big", "center", "top"}, {"small", "center", "bottom"}, {"big", "left", "top"}};
        // Each text takes the rectangle its line has at the level's start,
        // in fractions of the 800 x 600 screen: the dialog centred in the
        // play area 50 pixels down, the lines one under the other.
        LevelInfoDialog shown;
        ASSERT_TRUE(shown.SetLevel(*game));
        shown.PlaceForPlay(float(kScreenW));
        for (int i = 0; i < 3; ++i) {
            const LevelText& t = game->level.texts[std::size_t(i)];
            EXPECT_EQ(t.font, kept[i].font) << i;
            EXPECT_EQ(t.hAlign, kept[i].hAlign) << i;
            EXPECT_EQ(t.vAlign, kept[i].vAlign) << i;
            const Widget& line = *shown.PlayLine(i);
            EXPECT_FLOAT_EQ(t.x, float(line.GetAbsoluteX()) / kScreenW) << i;
            EXPECT_FLOAT_EQ(t.y, float(line.GetAbsoluteY()) / kScreenH) << i;
            EXPECT_FLOAT_EQ(t.w, float(line.width) / kScreenW) << i;
            EXPECT_FLOAT_EQ(t.h, 32.0f / kScreenH) << i;
        }
        EXPECT_EQ(shown.PlayLine(0)->GetAbsoluteY(), 50 + 42);
        // The next frame carries on in the view.
        EXPECT_NE(driver.Frame(), TextView::kLeave);
    }
}

// Escape counts only while the view takes both mouse and keys.
TEST_F(TextViewTest, EscapeLeavesOnlyWithMouseAndKeys)
{
    OpenView("data/levels/level02.lvl");
    const struct {
        unsigned char mask;
        bool leaves;
    } cases[] = {{3, false}, {5, false}, {7, true}};
    for (const auto& c : cases)
        EXPECT_EQ(driver.Tap(SDL_SCANCODE_ESCAPE, c.mask) == TextView::kLeave, c.leaves) << int(c.mask);
}

// Quotes and markup typed into a line come back from the saved level.
TEST_F(TextViewTest, TheLinesSurviveTheLevelFile)
{
    OpenView("data/levels/level02.lvl");
    const char* const lines[] = {"\"Quoted\" & <marked>", "it's", "a > b"};
    for (int i = 0; i < 3; ++i)
        Line(i).text = lines[i];
    driver.Click(view->GetPanel()->FindByName("ok"), "ok");
    Saved();
    OpenView("data/levels/editor-check.lvl");
    EXPECT_EQ(Strings(), (std::vector<std::string>{lines[0], lines[1], lines[2]}));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Line(i).text, lines[i]);
}

// The pointer hangs from the mouse point (whole pixels) by its top-left
// corner; the page drawer is queued with the frame time written into it,
// and nothing is drawn at input state 1.
TEST_F(TextViewTest, DrawQueuesThePageAndPlacesThePointer)
{
    OpenView("data/levels/level02.lvl");
    const struct {
        float x, yDown;
        float spriteX, spriteY;
    } cases[] = {{0.25f, 0.25f, 216.0f, 434.0f}, {0.501f, 0.5f, 416.0f, 284.0f}, {0.0f, 1.0f, 16.0f, -16.0f}};
    for (const auto& c : cases) {
        driver.devices.cursor = Vector2(c.x, c.yDown);
        driver.Frame(0.125f);
        EXPECT_FLOAT_EQ(cursor.GetPosition().x, c.spriteX);
        EXPECT_FLOAT_EQ(cursor.GetPosition().y, c.spriteY);
        EXPECT_TRUE(driver.drawerQueued);
        EXPECT_EQ(view->GetPageDrawer()->frameTime, 0.125f);
    }
    view->Set(1);
    driver.Frame();
    EXPECT_FALSE(driver.drawerQueued);
}

} // namespace

// The view opens with the caret in the third line, and what is typed goes
// there without a click first; after leaving by any way, the next visit
// types into the line with the caret again, not into the button clicked.
TEST_F(TextViewTest, TypingReachesTheLineWithTheCaretOnEveryVisit)
{
    enum Exit { Escape, Ok, Cancel };
    const struct {
        Exit exit;
        const char* afterwards;
    } cases[] = {{Escape, "mind it"}, {Ok, "mind it"}, {Cancel, " it"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.exit));
        OpenView("data/levels/level01.lvl");
        ASSERT_TRUE(Line(2).IsFocused());
        driver.Type("mind");
        EXPECT_EQ(Line(2).text.Std(), "mind");
        if (c.exit == Escape)
            driver.Tap(SDL_SCANCODE_ESCAPE);
        else
            driver.Click(view->GetPanel()->FindByName(c.exit == Ok ? "ok" : "exit"), "button");
        ASSERT_EQ(driver.answers.back(), TextView::kLeave);
        // The editor enters the view again by handing it the input.
        driver.Type(" it");
        EXPECT_EQ(Line(2).text.Std(), c.afterwards);
        EXPECT_EQ(Line(0).text, "First Bricks");
    }
}

// Without a game the dialog is never placed: the view alone holds it and
// ends it with itself, which the leak check at exit sees.
TEST_F(TextViewTest, ADialogNeverPlacedEndsWithTheView)
{
    view = TextView::Create(nullptr, nullptr, GuiDrawerMaker(), GuiDrawerMaker());
    ASSERT_NE(view, nullptr);
    view->InitLevel(String());
    EXPECT_EQ(view->GetDialog().GetParent(), nullptr);
    EXPECT_EQ(view->GetPanel()->GetCell(0, 1).widget, nullptr);
    view.reset();
}
