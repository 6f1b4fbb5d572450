// The help screen names the controls of a level, and each key or button it
// names does in the playing view what its line says.
#include "PlayingFixture.h"
#include "gui/TextWidget.h"
#include "gui/WidgetContainer.h"
#include "view/menu/GameHelpDialog.h"

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace playing_test;

constexpr float kDt = 0.02f;

class HelpControls : public PlayingFixture {
protected:
    bool RecordCommands() const override { return true; }

    // The lines of the help screen.
    static std::vector<std::string> HelpLines()
    {
        const std::unique_ptr<GameHelpDialog> help = std::make_unique<GameHelpDialog>();
        std::vector<std::string> lines;
        Collect(*help, lines);
        return lines;
    }
    static void Collect(const WidgetContainer& container, std::vector<std::string>& lines)
    {
        for (Widget* child : container.GetChildren()) {
            if (const auto* text = dynamic_cast<TextWidget*>(child); text && child->GetName() == "help.gamehelp.text")
                lines.push_back(text->text.Std());
            if (const auto* inner = dynamic_cast<WidgetContainer*>(child))
                Collect(*inner, lines);
        }
    }

    // The flags the view sends and whether it moves the pad, in a frame with
    // the key held and in the frame that lets it go, on a fresh view.
    struct Reply {
        int held = 0, released = 0;
        bool moved = false;
        bool menu = false;
    };
    Reply Press(int key)
    {
        CloseView();
        game->paused = false;
        OpenView();
        ViewFrame(kDt); // the level's first frame reads nothing
        // Return closes the level's intro, which takes the press for itself.
        script.held = {13};
        ViewFrame(kDt);
        script.held.clear();
        ViewFrame(kDt);
        Reply reply;
        script.held = {key};
        for (int frame = 0; frame < 2; ++frame) {
            recorder->flags.clear();
            recorder->moves.clear();
            ViewFrame(kDt);
            for (int f : recorder->flags)
                reply.held |= f;
            for (float move : recorder->moves)
                reply.moved = reply.moved || move != 0.0f;
        }
        recorder->flags.clear();
        script.held.clear();
        ViewFrame(kDt);
        for (int f : recorder->flags)
            reply.released |= f;
        reply.menu = view->Get() == StateFlags::Active;
        return reply;
    }
};

TEST_F(HelpControls, EachControlTheHelpNamesDoesWhatItSays)
{
    enum When { kHeld, kReleased, kMoves, kOpensTheMenu };
    struct Named {
        const char* name; // as the help line has it
        int key;
    };
    struct Case {
        const char* action; // the words of the line that says what happens
        std::vector<Named> keys;
        When when;
        int flag;
        std::vector<const char*> notNamed; // keys the line must not name: Return, which does not do it
    };
    const Case cases[] = {
        {"Move the pad", {{"arrow keys", 37}, {"arrow keys", 39}}, kMoves, 0, {}},
        {"launch the ball", {{"Left button", 1}, {"Space", 32}, {"Return", 13}}, kReleased, GAME_INPUT_LAUNCH, {}},
        {"fire the weapon", {{"Left button", 1}, {"Space", 32}}, kHeld, GAME_INPUT_FIRE, {"Return"}},
        {"gravity beam", {{"left button", 1}, {"Space", 32}}, kHeld, GAME_INPUT_GRAVITY, {"Return"}},
        {"P pauses", {{"P", 80}}, kReleased, GAME_INPUT_PAUSE, {}},
        {"opens the menu", {{"Escape", 27}, {"right button", 2}}, kOpensTheMenu, GAME_INPUT_PAUSE, {}},
    };
    const std::vector<std::string> lines = HelpLines();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        std::string line;
        for (const std::string& l : lines)
            if (l.find(c.action) != std::string::npos)
                line = l;
        ASSERT_FALSE(line.empty()) << "no help line says \"" << c.action << "\"";
        for (const char* other : c.notNamed)
            EXPECT_EQ(line.find(other), std::string::npos) << line;
        for (const Named& k : c.keys) {
            SCOPED_TRACE(k.name);
            EXPECT_NE(line.find(k.name), std::string::npos) << line;
            const Reply reply = Press(k.key);
            switch (c.when) {
            case kHeld:
                EXPECT_TRUE(reply.held & c.flag);
                break;
            case kReleased:
                EXPECT_TRUE(reply.released & c.flag);
                break;
            case kMoves:
                EXPECT_TRUE(reply.moved);
                break;
            case kOpensTheMenu:
                EXPECT_TRUE(reply.released & c.flag);
                EXPECT_TRUE(reply.menu);
                break;
            }
        }
        // Return launches but neither fires nor pulls.
        if (!c.notNamed.empty()) {
            EXPECT_FALSE(Press(13).held & c.flag) << "Return does it";
        }
    }
}

} // namespace
