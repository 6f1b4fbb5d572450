/*
 * Exercises the single widgets: text editing, check box toggling, drawer dispatch and list
 * scrolling. Events are built by hand and given straight to a widget, and the results are read
 * from its public state or from the recording drawer. Text cursor positions are byte offsets into
 * UTF-8, while the length limit counts letters. A list places its items when it is drawn, so
 * positions are checked after a Draw.
 */
#include "GuiTestSupport.h"

#include <gtest/gtest.h>

namespace {

// A key event carries the virtual key in x and the character code in y. The helpers below set one
// and leave the other 0.
GuiEvent Key(Widget& target, int vk, int ch)
{
    GuiEvent e;
    e.target = &target;
    e.code = GuiEvent::Key;
    e.x = vk;
    e.y = ch;
    return e;
}

class TextInputTest : public ::testing::Test {
protected:
    TextInputTest() : input("name", 0, 0, 100, 20, "abc") { input.GainFocus(); }
    void Type(const char* s)
    {
        // The cast keeps codes above 127 positive where char is signed: "\xEB" must arrive as 235,
        // not -21.
        for (; *s; ++s)
            input.HandleEvent(Key(input, 0, static_cast<unsigned char>(*s)));
    }
    void Press(int vk) { input.HandleEvent(Key(input, vk, 0)); }
    TextInput input;
};

TEST_F(TextInputTest, EditsAtTheCursor)
{
    EXPECT_EQ(input.GetCursor(), 3);
    // Left moves the cursor from 3 to 2, and X goes in there. Backspace (8) then removes the X
    // before the cursor, and Delete (46) the c after it.
    Press(37);
    Type("X");
    EXPECT_EQ(input.text, String("abXc"));
    Press(8);
    EXPECT_EQ(input.text, String("abc"));
    Press(46);
    EXPECT_EQ(input.text, String("ab"));
    Press(46);  // at the end
    EXPECT_EQ(input.text, String("ab"));
    input.SetCursor(0);
    // At the start, Backspace and Left have nothing to act on and must not take the cursor below
    // 0.
    Press(8);
    Press(37);
    EXPECT_EQ(input.text, String("ab"));
    EXPECT_EQ(input.GetCursor(), 0);
    // 38 is also the character code of '&', so a key code mistaken for a character would show up
    // in the text.
    Press(38);  // Up carries no character
    EXPECT_EQ(input.text, String("ab"));
}

TEST_F(TextInputTest, FullInputStillEditsButTakesNoCharacter)
{
    input.maxLength = 9;
    input.text = "123456789";
    input.SetCursor(9);
    Type("0");
    EXPECT_EQ(input.text, String("123456789"));
    // Backspace drops the 9, Left moves the cursor from 8 to 7 and Delete drops the 8. Right then
    // stays at 7, the new end.
    Press(8);
    Press(37);
    Press(46);
    EXPECT_EQ(input.text, String("1234567"));
    Press(39);
    EXPECT_EQ(input.GetCursor(), 7);
}

TEST_F(TextInputTest, TextShortenedBehindTheCursorIsEditedSafely)
{
    // Assigning the text does not go through the cursor, so an old offset has to be brought back
    // to the new length before use.
    input.text = "x";  // cursor still 3
    EXPECT_EQ(input.GetCursor(), 1);
    Press(8);
    EXPECT_EQ(input.text, String(""));
    Type("q");
    EXPECT_EQ(input.text, String("q"));
}

// A character arrives as its Latin-1 code and is kept as UTF-8; Backspace,
// Delete and the arrows take whole letters, also in a text set directly
// with the cursor inside a letter.
TEST_F(TextInputTest, KeepsLettersAsUtf8AndEditsWholeLetters)
{
    input.text = "";
    Type("Zo\xEB");
    EXPECT_EQ(input.text, String("Zo\xC3\xAB"));
    // Four bytes for three letters: Z and o take one each, the last letter two. Left therefore
    // steps from 4 to 2.
    EXPECT_EQ(input.GetCursor(), 4);
    Press(37);
    EXPECT_EQ(input.GetCursor(), 2);
    Type("\xE9");
    EXPECT_EQ(input.text, String("Zo\xC3\xA9\xC3\xAB"));
    Press(39);
    EXPECT_EQ(input.GetCursor(), 6);
    Press(8);
    EXPECT_EQ(input.text, String("Zo\xC3\xA9"));
    Press(8);
    EXPECT_EQ(input.text, String("Zo"));

    input.text = "\xC3\xA9t\xC3\xA9";
    // Offset 1 lies inside the first two-byte letter and is moved back to its start. After the
    // Delete, offset 2 lies inside the other accented letter and becomes 1, so Backspace removes
    // the t.
    input.SetCursor(1);
    EXPECT_EQ(input.GetCursor(), 0);
    Press(46);
    EXPECT_EQ(input.text, String("t\xC3\xA9"));
    input.SetCursor(2);
    EXPECT_EQ(input.GetCursor(), 1);
    Press(8);
    EXPECT_EQ(input.text, String("\xC3\xA9"));
    EXPECT_EQ(input.GetCursor(), 0);
}

// What the game's fonts cannot draw (control codes, the C1 codes, the
// no-break and soft hyphen that draw no ink) is refused and the field goes
// on as before.
TEST_F(TextInputTest, RefusesWhatTheFontsCannotDraw)
{
    for (int code : {0x09, 0x1B, 0x7F, 0x80, 0x85, 0x9F, 0xA0, 0xAD}) {
        input.HandleEvent(Key(input, 0, code));
        EXPECT_EQ(input.text, String("abc")) << code;
        EXPECT_EQ(input.GetCursor(), 3) << code;
    }
    // The highest Latin-1 code is accepted, right after the refused ones.
    Type("d\xFF");
    EXPECT_EQ(input.text, String("abcd\xC3\xBF"));
}

// The most letters, not bytes: nine letters with accents fill a field of
// nine.
TEST_F(TextInputTest, TheLimitCountsLetters)
{
    input.maxLength = 9;
    input.text = "";
    Type("Zo\xEB \xE9t\xE9 \xE0\xFC\xDF");
    // The ninth letter ends at byte 13; the two letters typed after it are refused.
    EXPECT_EQ(input.text, String("Zo\xC3\xAB \xC3\xA9t\xC3\xA9 \xC3\xA0"));
}

TEST_F(TextInputTest, UnfocusedOrForeignEventsChangeNothing)
{
    input.LoseFocus();
    Type("z");
    EXPECT_EQ(input.text, String("abc"));
    input.GainFocus();
    TextWidget other("o", "");
    // Focus alone is not enough: the event names another widget as its target.
    input.HandleEvent(Key(other, 0, 'z'));
    EXPECT_EQ(input.text, String("abc"));
}

TEST(LeafWidgetTest, TextInputFocusesOnClickAndCheckBoxTogglesPerClick)
{
    TextInput input("i", 0, 0, 10, 10, "");
    CheckBox box("b", 10, 10);
    GuiEvent click;
    click.code = GuiEvent::Click;
    click.target = &input;
    input.PostEvent(click);
    EXPECT_TRUE(input.IsFocused());
    click.target = &box;
    box.PostEvent(click);
    EXPECT_TRUE(box.checked);
    EXPECT_EQ(box.GetFlags(), 64u);
    box.PostEvent(click);
    EXPECT_FALSE(box.checked);
}

TEST(LeafWidgetTest, EachKindCallsItsDrawerOperation)
{
    WidgetContainer root("root", 0, 0, 500, 500);
    root.AddChild(new TextWidget("t", 0, 0, 1, 1, "text"));
    root.AddChild(new Button("b", 1, 1, "caption"));
    root.AddChild(new TextInput("i", 0, 0, 1, 1, ""));
    root.AddChild(new CheckBox("c", 1, 1));
    root.AddChild(new ListWidget("l", 0, 0, 1, 1));
    root.AddChild(new Widget("w", 0, 0, 1, 1));
    RecordingDrawer d;
    root.Draw(d);
    // The container comes before its children, and they follow in the order they were added.
    EXPECT_EQ(d.drawn, (std::vector<std::string>{"container:root", "text:t", "button:b", "textinput:i", "checkbox:c",
                                                 "list:l", "widget:w"}));
}

class ListWidgetTest : public ::testing::Test {
protected:
    ListWidgetTest() : list("l", 0, 0, 100, 100)
    {
        // Three items of 40 make 120 in a list 100 high, an overflow of 20.
        for (int i = 0; i < 3; ++i)
            list.AddChild(new Widget("l.item", 0, 0, 100, 40));
    }
    std::vector<int> Ys() const
    {
        std::vector<int> ys;
        for (const Widget* w : list.GetChildren())
            ys.push_back(w->y);
        return ys;
    }
    ListWidget list;
    RecordingDrawer drawer;
};

TEST_F(ListWidgetTest, ScrollIsHeldWithinTheOverflowWhenDrawn)
{
    EXPECT_FLOAT_EQ(list.GetContentHeight(), 120.0f);
    // Scroll is zero or negative, down to minus the overflow: -50 becomes -20 when drawn. -10 is
    // within range, stays, and shifts each item up by 10.
    list.scroll = -50.0f;
    list.Draw(drawer);
    EXPECT_FLOAT_EQ(list.GetScroll().y, -20.0f);
    list.scroll = -10.0f;
    list.Draw(drawer);
    EXPECT_FLOAT_EQ(list.scroll, -10.0f);
    EXPECT_EQ(Ys(), (std::vector<int>{-10, 30, 70}));
}

TEST_F(ListWidgetTest, ContentThatFitsResetsTheScroll)
{
    // 120 fits into 200, so no scroll is allowed and the items start at 0 again.
    list.height = 200;
    list.scroll = -30.0f;
    list.Draw(drawer);
    EXPECT_FLOAT_EQ(list.scroll, 0.0f);
    EXPECT_EQ(Ys(), (std::vector<int>{0, 40, 80}));
}

TEST_F(ListWidgetTest, AClickDoesNotReorderTheList)
{
    Widget* first = list.GetChildren().front();
    GuiEvent e;
    e.target = &list;
    e.code = GuiEvent::Held;
    e.x = 50;
    e.y = 20;
    // The items were all created at y 0, and drawing spreads them out. The point (50, 20) then
    // falls on the first one alone, which covers 0 to 40.
    list.Draw(drawer);
    list.PostEvent(e);
    e.code = GuiEvent::Click;
    list.PostEvent(e);
    EXPECT_EQ(list.GetFocus(), first);
    EXPECT_EQ(list.GetChildren().front(), first);
    EXPECT_EQ(list.GetFlags(), 0u);
}

} // namespace
