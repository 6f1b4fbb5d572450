// The menu dialogs as their owner meets them: clicks and keys routed by a
// window stack, events heard after the frame's drawing.
#include "gui/SkinFiles.h"
#include "game/Model.h"
#include "gui/GuiTestSupport.h"
#include "gui/ListWidget.h"
#include "gui/ScrollList.h"
#include "gui/TextInput.h"
#include "gui/WindowStack.h"
#include "view/menu/ConfirmDialog.h"
#include "view/menu/GameHelpDialog.h"
#include "view/menu/MemberCallback.h"
#include "view/menu/ProfileHandler.h"
#include "view/menu/ProfileNameDialog.h"

#include <string>
#include <vector>

namespace {

// Drives the menu dialogs through a window stack and checks what they report back. A test pushes a
// dialog, routes clicks and keys through the stack, and draws a frame so that the queued events
// are heard; counters hooked up as callbacks then show which action ran and how often. The profile
// handler tests add a model and compare its profiles, in order, with what the dialogs were told to
// do. A widget must have been drawn before it can be clicked, which is why the helpers draw around
// their events.
struct Counter {
    int calls = 0;
    void Hit() { ++calls; }
};

TEST(MemberCallbackTest, OnlyACallbackWithBothItsPartsIsSetAndCalled)
{
    Counter counter;
    const MemberCallback whole(&counter, &Counter::Hit);
    // The casts give the null arguments a type, so each half-built callback names the same class
    // and signature as the whole one.
    const MemberCallback noObject(static_cast<Counter*>(nullptr), &Counter::Hit);
    const MemberCallback noOperation(&counter, static_cast<void (Counter::*)()>(nullptr));
    const MemberCallback unset;
    EXPECT_TRUE(whole.IsSet());
    for (const MemberCallback* half : {&noObject, &noOperation, &unset}) {
        EXPECT_FALSE(half->IsSet());
        (*half)(); // must not reach a null object
    }
    whole();
    // One call in all: noOperation holds this same counter, so a stray call through it would show
    // here.
    EXPECT_EQ(counter.calls, 1);
}

class MenuDialogTest : public SkinFiles {
protected:
    void Frame() { m_windows.DrawAll(m_drawer); }
    // A click at the widget's centre, heard after the frame. The frame
    // before draws what the last one opened: what is not on the screen yet
    // takes no click.
    void Click(const Widget& w)
    {
        Frame();
        const int x = w.GetAbsoluteX() + w.width / 2, y = w.GetAbsoluteY() + w.height / 2;
        m_windows.RouteMouse(GuiEvent::Held, x, y, 0);
        m_windows.RouteMouse(GuiEvent::Click, x, y, 0);
        Frame();
    }
    // Named keys pass a code and no character (13 Return, 27 Escape, 8 Backspace); typed text
    // passes code 0 and the character.
    void Key(int code, int character = 0)
    {
        m_windows.SendKey(GuiEvent::Key, code, character, 0);
        Frame();
    }
    Widget& Named(Widget& root, const char* name)
    {
        Widget* w = root.FindByName(name);
        EXPECT_NE(w, nullptr) << name;
        static Widget none("none", -100, -100, 1, 1);
        return w ? *w : none;
    }

    WindowStack m_windows;
    RecordingDrawer m_drawer;
};

TEST_F(MenuDialogTest, HelpButtonsCallTheirCallbacksAndDoNothingUnset)
{
    auto* help = new GameHelpDialog();
    m_windows.Push(help);
    Frame();
    const char* const buttons[] = {"help.gamehelp.back", "help.gamehelp.bonuses", "help.gamehelp.credits"};
    for (const char* b : buttons)
        Click(Named(*help, b)); // unset: nothing happens
    // The dialog keeps pointers to these locals and outlives them, so nothing may trigger its
    // buttons once the test body ends.
    Counter back, bonuses, credits;
    help->SetBackCallback(MemberCallback(&back, &Counter::Hit));
    help->SetBonusesCallback(MemberCallback(&bonuses, &Counter::Hit));
    help->SetCreditsCallback(MemberCallback(&credits, &Counter::Hit));
    Click(Named(*help, "help.gamehelp.bonuses"));
    Click(Named(*help, "help.gamehelp.credits"));
    Click(Named(*help, "help.gamehelp.credits"));
    EXPECT_EQ(back.calls, 0);
    EXPECT_EQ(bonuses.calls, 1);
    // Three different counts, 0, 1 and 2, so callbacks wired to the wrong button cannot pass.
    EXPECT_EQ(credits.calls, 2);
}

TEST_F(MenuDialogTest, ConfirmAndNameDialogsAcceptWithReturnOrOkAndCancelWithEscapeOrCancel)
{
    auto* confirm = new ConfirmDialog();
    m_windows.Push(confirm);
    Counter ok, cancel;
    confirm->SetOkCallback(MemberCallback(&ok, &Counter::Hit));
    confirm->SetCancelCallback(MemberCallback(&cancel, &Counter::Hit));
    Frame();
    // Return and the ok button each count once, as do Escape and the cancel button below. The
    // dialog does not close itself on any of them, so one instance can take all four.
    Key(13);
    Click(Named(*confirm, "confirmDialog.buttons.ok"));
    Key(27);
    Click(Named(*confirm, "confirmDialog.buttons.cancel"));
    EXPECT_EQ(ok.calls, 2);
    EXPECT_EQ(cancel.calls, 2);
    // The two flags are independent: cancelling afterwards does not clear the acceptance.
    EXPECT_TRUE(confirm->IsAccepted());
    EXPECT_TRUE(confirm->IsCancelled());
    Widget::Delete(confirm);

    auto* name = new ProfileNameDialog("New Player", "", true);
    m_windows.Push(name);
    Counter accepted, cancelled;
    name->SetOkCallback(MemberCallback(&accepted, &Counter::Hit));
    name->SetCancelCallback(MemberCallback(&cancelled, &Counter::Hit));
    Frame();
    // Return on an empty name is refused outright: neither the flag nor the callback reacts.
    Key(13);
    EXPECT_FALSE(name->IsAccepted()) << "an empty name";
    EXPECT_EQ(accepted.calls, 0);
    // Ten characters are typed; the tenth, the 1, is dropped.
    for (char c : std::string("Rosalinde1"))
        Key(0, c);
    EXPECT_EQ(name->GetName(), "Rosalinde") << "nine characters at most";
    Click(Named(*name, "profileName.buttons.ok"));
    EXPECT_TRUE(name->IsAccepted());
    EXPECT_EQ(accepted.calls, 1);
    Key(27);
    EXPECT_EQ(cancelled.calls, 1);
    // A name set from outside keeps the limit too, with the cursor at its end.
    name->SetName("Bartholomew");
    EXPECT_EQ(name->GetName(), "Bartholom");
    name->Show();
    EXPECT_EQ(name->GetInput().GetCursor(), 9);
}

// The nine characters the name keeps are letters, not bytes: typed or set,
// a name with accents stops at nine letters, whole.
TEST_F(MenuDialogTest, TheNameKeepsNineLettersWithAccentsToo)
{
    auto* name = new ProfileNameDialog("New Player", "", true);
    m_windows.Push(name);
    Frame();
    // The unsigned char matters: where char is signed, \xEB would reach Key as -21 instead of the
    // character code 235.
    for (unsigned char c : std::string("Zo\xEB Testerin"))
        Key(0, c);
    // Z, o, ë, the space and "Teste" make nine letters. The typed single code is stored as the two
    // UTF-8 bytes C3 AB, so the name is ten bytes long.
    EXPECT_EQ(name->GetName(), "Zo\xC3\xAB Teste");
    // The literal is split after \xB8 because a hex escape would otherwise swallow the b that
    // follows.
    name->SetName("\xC3\x86r\xC3\xB8sk\xC3\xB8" "bing Hansen");
    EXPECT_EQ(name->GetName(), "\xC3\x86r\xC3\xB8sk\xC3\xB8" "bin");
    name->Show();
    // The cursor counts bytes, not letters: nine letters, three of them two bytes long, put the
    // end at 12.
    EXPECT_EQ(name->GetInput().GetCursor(), 12);
}

class ProfileHandlerTest : public MenuDialogTest {
protected:
    // Profiles added before this call are listed at once; a test that adds more later must call
    // RefreshList itself.
    ProfileHandler& Open()
    {
        auto* handler = new ProfileHandler(&m_model);
        handler->SetDoneCallback(MemberCallback(&m_done, &Counter::Hit));
        m_windows.Push(handler);
        handler->Show();
        Frame();
        return *handler;
    }
    // Names in the model's order, so comparing them checks the position of a profile as well as
    // its presence. The first one is the current profile.
    std::vector<std::string> Names()
    {
        std::vector<std::string> names;
        for (const Profile& p : m_model.profiles)
            names.push_back(p.name.c_str());
        return names;
    }

    Model m_model;
    Counter m_done;
};

TEST_F(ProfileHandlerTest, DeleteNeedsTwoProfilesAndAConfirmation)
{
    m_model.AddProfile("Ann");
    ProfileHandler& h = Open();
    Click(Named(h, "profileHandler.delete"));
    EXPECT_FALSE(h.GetConfirmDialog().IsActive()) << "the only profile stays";

    // A new profile goes to the front, so Bo becomes the current one. The handler is not told of
    // it and needs the refresh below.
    m_model.AddProfile("Bo");
    h.RefreshList();
    Frame();
    ASSERT_NE(h.GetSelectedProfile(), nullptr);
    EXPECT_EQ(h.GetSelectedProfile()->name, "Bo") << "the current profile is selected";
    Click(Named(h, "profileHandler.delete"));
    ASSERT_TRUE(h.GetConfirmDialog().IsActive());
    EXPECT_EQ(static_cast<TextWidget&>(Named(h, "confirmDialog.text")).text, "Do you really want to delete:");
    EXPECT_EQ(static_cast<TextWidget&>(Named(h, "confirmDialog.name")).text, "Bo");
    Click(Named(h, "confirmDialog.buttons.ok"));
    // Confirming removes the profile from the model, closes the dialog and rebuilds the list,
    // without a refresh from the test.
    EXPECT_EQ(Names(), std::vector<std::string>{"Ann"});
    EXPECT_FALSE(h.GetConfirmDialog().IsActive());
    EXPECT_EQ(h.GetList().GetContent().GetChildren().size(), 1u);
}

TEST_F(ProfileHandlerTest, RenameNeedsASelectionAndNewPlayersGoFirst)
{
    m_model.AddProfile("Ann");
    ProfileHandler& h = Open();
    h.GetList().Select(nullptr);
    Click(Named(h, "profileHandler.rename"));
    EXPECT_FALSE(h.GetNameDialog().IsActive()) << "nothing selected";

    // Refreshing selects the current profile again, which undoes the cleared selection above.
    h.RefreshList();
    Frame();
    Click(Named(h, "profileHandler.rename"));
    ASSERT_TRUE(h.GetNameDialog().IsActive());
    EXPECT_EQ(h.GetNameDialog().GetName(), "Ann");
    EXPECT_EQ(h.GetNameDialog().GetInput().GetCursor(), 3);
    // With the cursor at the end, Backspace turns "Ann" into "An", y makes it "Any", and Return
    // accepts it.
    Key(8);
    Key(0, 'y');
    Key(13);
    EXPECT_EQ(Names(), std::vector<std::string>{"Any"});
    EXPECT_FALSE(h.GetNameDialog().IsActive());

    Click(Named(h, "profileHandler.new"));
    ASSERT_TRUE(h.GetNameDialog().IsActive());
    // The same dialog has just held "Any"; opening it for a new player must start empty.
    EXPECT_EQ(h.GetNameDialog().GetName(), "");
    for (char c : std::string("Cleo"))
        Key(0, c);
    Click(Named(h, "profileName.buttons.ok"));
    EXPECT_EQ(Names(), (std::vector<std::string>{"Cleo", "Any"}));
    EXPECT_EQ(h.GetList().GetContent().GetChildren().size(), 2u);
    // Cancel closes the name dialog and changes nothing.
    Click(Named(h, "profileHandler.new"));
    Click(Named(h, "profileName.buttons.cancel"));
    EXPECT_FALSE(h.GetNameDialog().IsActive());
    EXPECT_EQ(Names().size(), 2u);
}

TEST_F(ProfileHandlerTest, AnOpenSubDialogKeepsTheFocusWhenTheListBehindItIsPressed)
{
    m_model.AddProfile("Ann");
    ProfileHandler& h = Open();
    Click(Named(h, "profileHandler.new"));
    ASSERT_TRUE(h.GetNameDialog().IsActive());
    EXPECT_TRUE(h.IsLocked());
    // A press on the scroll list beside the dialog: the keys still go to the name.
    const Widget& list = h.GetList();
    // Three pixels inside the list's top left corner, a spot the name dialog does not cover.
    const int x = list.GetAbsoluteX() + 3, y = list.GetAbsoluteY() + 3;
    for (int code : {int(GuiEvent::Up), int(GuiEvent::Held), int(GuiEvent::Up), int(GuiEvent::Click)})
        m_windows.RouteMouse(code, x, y, 0);
    Frame();
    // The lock keeps the focus on the dialog, so the letters typed next reach its input and not
    // the list.
    EXPECT_EQ(h.GetFocus(), &h.GetNameDialog());
    Key(0, 'B');
    Key(0, 'o');
    EXPECT_EQ(h.GetNameDialog().GetName(), "Bo");
    // Closing it unlocks and gives the list the focus.
    Click(Named(h, "profileName.buttons.cancel"));
    EXPECT_FALSE(h.IsLocked());
    EXPECT_EQ(h.GetFocus(), &h.GetList());
}

TEST_F(ProfileHandlerTest, ADoubleClickOnTheSelectedLineChoosesItAndBesideItDoesNot)
{
    m_model.AddProfile("Ann");
    m_model.AddProfile("Bo");
    ProfileHandler& h = Open();
    const auto& items = h.GetList().GetContent().GetChildren();
    ASSERT_EQ(items.size(), 2u);
    Widget* ann = nullptr;
    // The line is found by its text, so the test does not depend on the order of the list. The
    // cast relies on the list's items being text widgets.
    for (Widget* item : items)
        if (static_cast<TextWidget*>(item)->text == "Ann")
            ann = item;
    ASSERT_NE(ann, nullptr);
    Click(*ann);
    // Ann was added first and so stands last in the model. Comparing addresses shows that the
    // selection points at the model's own entry, not at a copy.
    ASSERT_EQ(h.GetSelectedProfile(), &m_model.profiles.back());
    // Below the last line, inside the list.
    const ListWidget& list = h.GetList().GetContent();
    // Five pixels above the list's lower edge, which two lines do not reach. Ann is still
    // selected, so a double click that looked only at the selection would choose her here.
    m_windows.RouteMouse(GuiEvent::DoubleClick, list.GetAbsoluteX() + 20, list.GetAbsoluteY() + list.height - 5, 0);
    Frame();
    EXPECT_EQ(m_done.calls, 0);
    // Selecting a line alone does not reorder the profiles; only choosing it does.
    EXPECT_EQ(Names(), (std::vector<std::string>{"Bo", "Ann"}));
    m_windows.RouteMouse(GuiEvent::DoubleClick, ann->GetAbsoluteX() + 20, ann->GetAbsoluteY() + ann->height / 2, 0);
    Frame();
    EXPECT_EQ(m_done.calls, 1);
    // Choosing moves Ann from the back to the front, calls the done callback once and closes the
    // handler.
    EXPECT_EQ(Names(), (std::vector<std::string>{"Ann", "Bo"})) << "Ann is the current profile";
    EXPECT_FALSE(h.IsActive());
}

} // namespace
