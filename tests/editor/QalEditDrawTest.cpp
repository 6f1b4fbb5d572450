// The level editor in a real window with its own drawer and the shipped
// data: the mode-0 picture read back, and the editor that is not made when
// a file of its drawer is missing.
#include "DrawerFileCases.h"
#include "EditorWindowFixture.h"
#include "editor/QalEdit.h"
#include "game/Brick.h"
#include "game/Game.h"
#include "game/WorkingFolder.h"
#include "gui/FakeInputDevices.h"
#include "gui/InputState.h"
#include "render/Camera.h"
#include "render/GlFixture.h"
#include "render/GlPixels.h"
#include "render/OGL.h"
#include "render/RenderList.h"
#include "render/Sprite.h"
#include "texscript/TextureScriptingUnit.h"
#include "view/WallTurnBacks.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

namespace {

namespace fs = std::filesystem;
using gl_pixels::Rgba;

class QalEditDraw : public EditorWindowFixture {
protected:
    static constexpr int kWidth = 800;
    static constexpr int kHeight = 600;

    QalEditDraw() : EditorWindowFixture(kWidth, kHeight, "data/levels/level02.lvl") {}

    // One frame as the application view runs it; the picture read back.
    std::vector<Rgba> Frame(float dt = 0.05f)
    {
        RunFrame(dt);
        return ReadPixels();
    }

    static const Rgba& At(const std::vector<Rgba>& pixels, int x, int y)
    {
        return pixels[std::size_t(y) * kWidth + std::size_t(x)];
    }
    static bool Same(const Rgba& a, const Rgba& b, int tolerance = 2)
    {
        for (int i = 0; i < 3; ++i)
            if (std::abs(int(a[i]) - int(b[i])) > tolerance)
                return false;
        return true;
    }
    // Pixels of a 9 x 9 square round the point that differ between two
    // pictures.
    static int Changed(const std::vector<Rgba>& a, const std::vector<Rgba>& b, int x, int y)
    {
        int changed = 0;
        for (int dy = -4; dy <= 4; ++dy)
            for (int dx = -4; dx <= 4; ++dx)
                if (!Same(At(a, x + dx, y + dy), At(b, x + dx, y + dy), 8))
                    ++changed;
        return changed;
    }
    // The colour the dark sprite gives laid over the editor's clear colour.
    static Rgba DarkPanel()
    {
        glClearColor(0.2f, 0.2f, 0.2f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        Sprite sprite;
        EXPECT_TRUE(sprite.SetShader("data/gui/color_sprites/dark.shader"));
        sprite.SetSize(20, 20);
        sprite.SetPosition2D(50, 50);
        RenderList list;
        sprite.AddToRenderList(&list);
        list.Execute(0.0f);
        return gl_pixels::At(50, 50);
    }

};

// Mode 0: the bricks of the current group only, over the editor's grey, with
// the dark panel down the right 20 % that no guide line crosses.
TEST_F(QalEditDraw, ModeZeroShowsTheCurrentGroupsBricksAndThePanelOverTheGuides)
{
    const Rgba dark = DarkPanel();
    OpenEditor();
    ASSERT_EQ(m_editor->GetCurrentGroup(), 1);
    Frame();
    // From where the editor starts the grid fills the window.
    const std::vector<Rgba> start = Frame();

    // The panel: its see-through dark background wherever no widget is (its
    // top margin), across the whole width of the column, with no guide line
    // drawn over it: the lines that show through are dimmed like the grey.
    const int panelLeft = int(kWidth * 0.79875f) + 2;
    int brightest = 0;
    for (int y = kHeight - 10; y < kHeight; ++y)
        for (int x = panelLeft; x < kWidth; ++x) {
            const Rgba& p = At(start, x, y);
            EXPECT_GE(p[0], dark[0] - 2) << "panel margin at " << x << ", " << y;
            brightest = std::max(brightest, int(std::max({p[0], p[1], p[2]})));
        }
    int brightestLine = 0;
    for (int x = 0; x < panelLeft - 4; ++x)
        brightestLine = std::max(brightestLine, int(At(start, x, kHeight - 5)[1]));
    EXPECT_GT(brightestLine, brightest + 60);
    // The camera steps back to see the whole field.
    Camera* camera = rnd::OGL::GetInstance().GetCamera();
    ASSERT_NE(camera, nullptr);
    camera->SetPosition(Vector3(31.25f, 50.0f, 90.0f));
    camera->LookAt(Vector3(31.25f, 50.0f, 0.0f), Vector3(0.0f, 1.0f, 0.0f));
    const std::vector<Rgba> groupOne = Frame();
    // Left of it the grid and the level.
    int grey = 0;
    for (int y = 0; y < kHeight; y += 10)
        for (int x = 0; x < panelLeft - 4; x += 10)
            if (Same(At(groupOne, x, y), Rgba{51, 51, 51, 255}))
                ++grey;
    EXPECT_GT(grey, 0) << "no spot of the editor's grey";

    Tap(SDL_SCANCODE_F12);
    ASSERT_EQ(m_editor->GetCurrentGroup(), 0);
    const std::vector<Rgba> groupZero = Frame();
    int groupOneBricks = 0, groupZeroBricks = 0;
    for (const Brick* brick : m_game->bricks) {
        if (brick->group > 1)
            continue;
        const Vector2 p = camera->Project(brick->GetPosition());
        const int x = int(p.x), y = int(p.y);
        if (x < 5 || y < 5 || x >= panelLeft - 5 || y >= kHeight - 5)
            continue;
        // A brick shows in the picture of its group and not in the other.
        EXPECT_GT(Changed(groupOne, groupZero, x, y), 8) << "brick " << brick->id << " of group " << brick->group;
        ++(brick->group == 1 ? groupOneBricks : groupZeroBricks);
    }
    EXPECT_GT(groupOneBricks, 3);
    EXPECT_GT(groupZeroBricks, 3);

    // Under the menu (state 1) the editor only clears.
    m_editor->Set(1);
    const std::vector<Rgba> underMenu = Frame();
    for (int y = 0; y < kHeight; y += 13)
        for (int x = 0; x < kWidth; x += 13)
            ASSERT_TRUE(Same(At(underMenu, x, y), Rgba{51, 51, 51, 255}, 1)) << x << ", " << y;
}

// The camera keys move the camera only while the editor has the keyboard;
// a return from the animation view and Backspace put it back where the
// editor keeps it, 70 in front of the field's centre, where the animation
// view and the game look from too.
TEST_F(QalEditDraw, CameraKeysNeedTheKeyboardAndTheCameraReturnsAfterASubView)
{
    OpenEditor();
    Camera* camera = rnd::OGL::GetInstance().GetCamera();
    ASSERT_NE(camera, nullptr);
    auto near = [](const Vector3& a, const Vector3& b) {
        return std::fabs(a.x - b.x) < 1e-3f && std::fabs(a.y - b.y) < 1e-3f && std::fabs(a.z - b.z) < 1e-3f;
    };
    const Vector3 home(39.0f, 37.5f, 70.0f);
    Frame();
    ASSERT_TRUE(near(camera->GetPosition(), home));
    struct Move {
        SDL_Scancode key;
        Vector3 by;
    };
    for (const Move& move : {Move{SDL_SCANCODE_W, Vector3(0, 0, -5)}, Move{SDL_SCANCODE_S, Vector3(0, 0, 0)},
                             Move{SDL_SCANCODE_D, Vector3(5, 0, 0)}, Move{SDL_SCANCODE_A, Vector3(0, 0, 0)},
                             Move{SDL_SCANCODE_S, Vector3(0, 0, 5)}}) {
        Tap(move.key);
        EXPECT_TRUE(near(camera->GetPosition(), home + move.by)) << move.key;
    }
    // Under the menu (no keyboard bit) S does nothing.
    m_editor->Set(StateFlags::Active | StateFlags::Mouse);
    Tap(SDL_SCANCODE_S);
    EXPECT_TRUE(near(camera->GetPosition(), home + Vector3(0, 0, 5)));
    m_editor->Set(StateFlags::All);

    Tap(SDL_SCANCODE_Y);
    ASSERT_EQ(m_editor->GetMode(), QalEdit::kAnimation);
    EXPECT_TRUE(near(camera->GetPosition(), home));
    Tap(SDL_SCANCODE_ESCAPE);
    ASSERT_EQ(m_editor->GetMode(), QalEdit::kBricks);
    EXPECT_TRUE(near(camera->GetPosition(), home));
    Tap(SDL_SCANCODE_W);
    Tap(SDL_SCANCODE_BACKSPACE);
    EXPECT_TRUE(near(camera->GetPosition(), home));
}

// W, S, A and D move the camera when let go, but not a key that was down
// with Ctrl at any moment: Ctrl+A and Ctrl+D are shortcuts only, whichever
// of Ctrl and the letter went down or up first, however quickly, and under
// a French layout Ctrl+Z, which sits on W, moves nothing either. The same
// key let go on its own after a shortcut moves the camera again.
TEST_F(QalEditDraw, KeysPressedWithCtrlAreShortcutsAndMoveNoCamera)
{
    OpenEditor();
    Camera* camera = rnd::OGL::GetInstance().GetCamera();
    ASSERT_NE(camera, nullptr);
    RunFrame();
    const Vector3 home = camera->GetPosition();

    constexpr SDL_Scancode kCtrl = SDL_SCANCODE_LCTRL;
    constexpr SDL_Scancode kA = SDL_SCANCODE_A;
    constexpr SDL_Scancode kD = SDL_SCANCODE_D;
    constexpr SDL_Scancode kW = SDL_SCANCODE_W;
    constexpr SDL_Scancode kQ = SDL_SCANCODE_Q;
    struct Event {
        SDL_Scancode key;
        bool down;
        // A frame reads the keys after this event; events without one come
        // between the same two reads.
        bool frame = true;
    };
    struct Case {
        const char* name;
        bool french;
        std::vector<Event> events;
        Vector3 by;
        // The select-all shortcut acted.
        bool selectsAll;
    };
    const Case cases[] = {
        {"A alone", false, {{kA, true}, {kA, false}}, Vector3(-5, 0, 0), false},
        {"D alone", false, {{kD, true}, {kD, false}}, Vector3(5, 0, 0), false},
        {"Ctrl, A, A up, Ctrl up", false, {{kCtrl, true}, {kA, true}, {kA, false}, {kCtrl, false}}, Vector3(), true},
        {"Ctrl, A, Ctrl up, A up", false, {{kCtrl, true}, {kA, true}, {kCtrl, false}, {kA, false}}, Vector3(), false},
        {"A, Ctrl, A up, Ctrl up", false, {{kA, true}, {kCtrl, true}, {kA, false}, {kCtrl, false}}, Vector3(), true},
        {"A, Ctrl, Ctrl up, A up", false, {{kA, true}, {kCtrl, true}, {kCtrl, false}, {kA, false}}, Vector3(), false},
        {"Ctrl+A between two frames",
         false,
         {{kCtrl, true, false}, {kA, true, false}, {kA, false, false}, {kCtrl, false}, {kCtrl, false}},
         Vector3(),
         false},
        {"right Ctrl+D", false,
         {{SDL_SCANCODE_RCTRL, true}, {kD, true}, {kD, false}, {SDL_SCANCODE_RCTRL, false}}, Vector3(), false},
        {"A alone after the shortcuts", false, {{kA, true}, {kA, false}}, Vector3(-5, 0, 0), false},
        {"French: Ctrl+A, on Q", true, {{kCtrl, true}, {kQ, true}, {kQ, false}, {kCtrl, false}}, Vector3(), true},
        {"French: Ctrl+Z, on W", true, {{kCtrl, true}, {kW, true}, {kW, false}, {kCtrl, false}}, Vector3(), false},
        {"French: Ctrl with A, labelled Q", true, {{kCtrl, true}, {kA, true}, {kA, false}, {kCtrl, false}},
         Vector3(), false},
        {"French: W alone", true, {{kW, true}, {kW, false}}, Vector3(0, 0, -5), false},
    };
    auto near = [](const Vector3& a, const Vector3& b) {
        return std::fabs(a.x - b.x) < 1e-3f && std::fabs(a.y - b.y) < 1e-3f && std::fabs(a.z - b.z) < 1e-3f;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.french)
            FakeInputDevices::French(m_devices);
        else
            m_devices.labels.clear();
        m_editor->State().Select(BrickList());
        for (const Event& event : c.events) {
            FakeInputDevices::Key(m_devices, event.key, event.down);
            if (event.frame)
                RunFrame(0.02f);
        }
        const Vector3 at = camera->GetPosition();
        EXPECT_TRUE(near(at, home + c.by)) << at.x - home.x << ", " << at.y - home.y << ", " << at.z - home.z;
        if (c.selectsAll) {
            EXPECT_FALSE(m_editor->State().SelectedBricks().empty()) << "the shortcut did not act";
        }
        Tap(SDL_SCANCODE_BACKSPACE);
        ASSERT_TRUE(near(camera->GetPosition(), home));
    }
}

// Y, B and T open the Animation, Brick Types and Texts views when let go on
// their own; pressed with Ctrl, in either order of release, they are
// shortcuts only and open nothing.
TEST_F(QalEditDraw, ModeKeysPressedWithCtrlOpenNoView)
{
    OpenEditor();
    RunFrame();
    constexpr SDL_Scancode kCtrl = SDL_SCANCODE_LCTRL;
    struct ModeKey {
        SDL_Scancode key;
        QalEdit::Mode mode;
    };
    for (const ModeKey& mode : {ModeKey{SDL_SCANCODE_Y, QalEdit::kAnimation},
                                ModeKey{SDL_SCANCODE_B, QalEdit::kBrickTypes}, ModeKey{SDL_SCANCODE_T, QalEdit::kTexts}}) {
        SCOPED_TRACE(SDL_GetScancodeName(mode.key));
        for (const bool ctrlUpFirst : {false, true}) {
            FakeInputDevices::Key(m_devices, kCtrl, true);
            RunFrame(0.02f);
            FakeInputDevices::Key(m_devices, mode.key, true);
            RunFrame(0.02f);
            FakeInputDevices::Key(m_devices, ctrlUpFirst ? kCtrl : mode.key, false);
            RunFrame(0.02f);
            FakeInputDevices::Key(m_devices, ctrlUpFirst ? mode.key : kCtrl, false);
            RunFrame(0.02f);
            EXPECT_EQ(m_editor->GetMode(), QalEdit::kBricks) << (ctrlUpFirst ? "Ctrl let go first" : "Ctrl held");
        }
        Tap(mode.key);
        EXPECT_EQ(m_editor->GetMode(), mode.mode);
        Tap(SDL_SCANCODE_ESCAPE);
        ASSERT_EQ(m_editor->GetMode(), QalEdit::kBricks);
    }
}

// A shipped level opens on the group that holds its bricks, each of them
// inside the part of the window left of the panel and drawn there: the
// picture differs at every brick from the one of an empty group.
TEST_F(QalEditDraw, AShippedLevelOpensWithItsBricksInViewInTheirGroup)
{
    for (const char* level : {"data/levels/level01.lvl", "data/levels/level03.lvl"}) {
        SCOPED_TRACE(level);
        CloseEditor();
        m_game = Game::Create("data/gamedescription.game", level, nullptr);
        ASSERT_NE(m_game, nullptr);
        OpenEditor();
        Frame();
        const std::vector<Rgba> opened = Frame();
        const int group = m_editor->GetCurrentGroup();
        Tap(SDL_SCANCODE_F11);
        ASSERT_EQ(m_editor->GetCurrentGroup(), 11);
        const std::vector<Rgba> empty = Frame();

        Camera* camera = rnd::OGL::GetInstance().GetCamera();
        ASSERT_NE(camera, nullptr);
        const int panelLeft = int(kWidth * 0.79875f);
        int shown = 0;
        for (const Brick* brick : m_game->bricks) {
            if (brick->group != group)
                continue;
            const Vector2 p = camera->Project(brick->GetPosition());
            const int x = int(p.x), y = int(p.y);
            ASSERT_TRUE(x >= 5 && y >= 5 && x < panelLeft - 5 && y < kHeight - 5)
                << "brick " << brick->id << " at " << x << ", " << y;
            EXPECT_GT(Changed(opened, empty, x, y), 8) << "brick " << brick->id;
            ++shown;
        }
        EXPECT_GT(shown, 3);
    }
}

// The editor frames the field as the game does: from where it starts, its
// frame stands at the points where the level's ball turns back at both
// walls and the roof, with the sky open in the field between them.
TEST_F(QalEditDraw, TheFrameStandsAtTheWallsAndTheRoofWhereTheBallTurnsBack)
{
    using namespace wall_turn_backs;
    Walls walls;
    FindWalls(*m_game, walls);
    ASSERT_FALSE(HasFatalFailure());
    // The editor opens on the level as loaded, with no ball in play, and its
    // sky is painted by its texture script, as the program installs them.
    TextureScriptingUnit::Register();
    m_game = Game::Create("data/gamedescription.game", m_level.c_str(), nullptr);
    ASSERT_NE(m_game, nullptr);
    OpenEditor();
    Frame();
    Frame();
    ExpectFrameAtEveryWall(walls);
}

// A file of the drawer missing: the drawer's own line, then the editor's,
// and no editor.
TEST_F(QalEditDraw, AMissingDrawerFileLeavesNoEditorWithTheDrawersLineThenItsOwn)
{
    for (const DrawerFileCase& c : kDrawerFileCases) {
        SCOPED_TRACE(c.file);
        const std::string kept = testing_support::ReadWholeFile(c.file);
        ASSERT_TRUE(fs::remove(c.file));
        const std::size_t before = LogText().size();
        std::unique_ptr<QalEdit> editor(QalEdit::Create(m_game.get(), m_game.get()));
        EXPECT_EQ(editor, nullptr);
        const std::string log = LogText().substr(before);
        EXPECT_NE(log.find(std::string(c.line) + "\r\nQalEdit::Create : Unable to create view\r\n"), std::string::npos)
            << log;
        std::ofstream(c.file, std::ios::binary) << kept;
    }
    OpenEditor();
}

} // namespace
