#pragma once
// The level editor driven as the application view drives it: a scripted
// keyboard and mouse through the input state, the editor's input and
// drawing, and the GUI drawing that delivers the panel's clicks, on a real
// Game of the shipped data without a window.
#include "EditorFixture.h"
#include "GuiDriving.h"
#include "core/PackageList.h"
#include "core/ZipWriter.h"
#include "editor/AnimationView.h"
#include "editor/QalEdit.h"
#include "scene/SceneNode.h"
#include "game/PowerUpFactory.h"
#include "gui/Button.h"
#include "gui/FakeInputDevices.h"
#include "gui/GridWidget.h"
#include "gui/InputState.h"
#include "gui/ListWidget.h"
#include "gui/ScrollList.h"
#include "gui/TextWidget.h"
#include "render/OGL.h"
#include "render/RenderList.h"
#include "render/Sprite.h"
#include "sound/SoundDevice.h"
#include "sound/StreamSource.h"
#include "view/visuals/BrickVisual.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>
#include <functional>
#include <iterator>

constexpr int kScreenW = 800;
constexpr int kScreenH = 600;

class QalEditTest : public EditorFixture {
protected:
    QalEditTest() : input(std::make_unique<FakeInputDevices>(devices))
    {
        rnd::OGL::GetInstance().SetViewport(kScreenW, kScreenH);
        input.SetAbsoluteMode(true);
        devices.cursor = Vector2(0.1f, 0.1f);
    }
    ~QalEditTest() override { Close(); }

    void Close()
    {
        // The application view detaches the editor before it deletes it.
        if (editor && game)
            game->DetachListener(editor.get());
        editor.reset();
    }

    // Opens the editor on the level as the application view does: the game
    // is reset, the editor made and attached (which sends InitLevel).
    void OpenEditor(const std::string& level)
    {
        Close();
        Open(level);
        ASSERT_NE(game, nullptr);
        game->Reset();
        CreateEditor();
    }
    void CreateEditor()
    {
        GuiDrawerMaker maker;
        maker.create = [](WindowStack* windows) -> std::unique_ptr<QalGuiDrawerBase> {
            return std::make_unique<WalkingDrawer>(windows);
        };
        maker.cursor = [this](QalGuiDrawerBase&) { return &pointer; };
        editor = QalEdit::Create(game.get(), game.get(), maker);
        ASSERT_NE(editor, nullptr) << Log();
        ASSERT_LT(game->AttachListener(editor.get()), GAME_MAX_PLAYERS);
        editor->Set(7);
        Frame();
    }

    std::string Log() const
    {
        std::string text;
        for (const std::string& line : log.Lines())
            text += line + "\n";
        return text;
    }

    // One frame: the input, the editor's input and drawing, then the GUI
    // drawing that the render list's execution runs, which delivers the
    // clicks.
    unsigned char Frame(float dt = 0.25f, unsigned char mask = 7)
    {
        input.Update(dt);
        const unsigned char answer = editor->HandleInput(mask, input);
        RenderList list;
        editor->Draw(dt, list);
        lines = list.DebugLinesRecorded();
        spheres = list.DebugSpheres();
        preRenders = list.PreRenders();
        drawerQueued = editor->GetDrawer() &&
                       std::find(preRenders.begin(), preRenders.end(), editor->GetDrawer()) != preRenders.end();
        if (drawerQueued)
            editor->GetDrawer()->DrawWindows(0);
        return answer;
    }

    // The fixture level's bricks lie round the origin: the cases that work
    // there start the brick cursor on it.
    void CursorToOrigin()
    {
        editor->State().m_cursor = editor->State().m_anchor = Vector3();
        Frame();
    }

    Widget* Find(const std::string& name) const
    {
        return editor->GetMainPanel() ? editor->GetMainPanel()->FindByName(name.c_str()) : nullptr;
    }
    // Presses and lets go of the left button over the widget, then lets one
    // more frame run, in which the editor acts on the click.
    void Click(const std::string& name)
    {
        Widget* w = Find(name);
        ASSERT_NE(w, nullptr) << name;
        ASSERT_TRUE(w->IsVisible()) << name;
        ASSERT_TRUE(ShownMiddle(*w, kScreenW, kScreenH, devices.cursor)) << name << " is not shown";
        FakeInputDevices::Button(devices, true);
        Frame();
        FakeInputDevices::Button(devices, false);
        Frame();
        Frame();
    }
    // A short tap, down for one frame and up the next, with the modifier
    // held around it.
    void Tap(SDL_Scancode key, SDL_Scancode modifier = SDL_SCANCODE_UNKNOWN, float dt = 0.02f)
    {
        if (modifier != SDL_SCANCODE_UNKNOWN)
            FakeInputDevices::Key(devices, modifier, true);
        FakeInputDevices::Key(devices, key, true);
        Frame(dt);
        FakeInputDevices::Key(devices, key, false);
        Frame(dt);
        if (modifier != SDL_SCANCODE_UNKNOWN) {
            FakeInputDevices::Key(devices, modifier, false);
            Frame(dt);
        }
    }

    std::vector<Brick*> Selected() const { return editor->State().SelectedBricks(); }
    std::vector<Vector3> Positions(const std::vector<Brick*>& bricks) const
    {
        std::vector<Vector3> at;
        for (const Brick* brick : bricks)
            at.push_back(brick->GetPosition());
        return at;
    }
    std::vector<Vector3> Positions() const
    {
        return Positions(std::vector<Brick*>(game->bricks.begin(), game->bricks.end()));
    }
    // The group buttons that take a click; every one shows.
    std::vector<std::string> ShownGroupButtons() const
    {
        std::vector<std::string> shown;
        for (int n = 0; n < 12; ++n) {
            Widget* button = Find("editor.buttons.Group" + std::to_string(n));
            EXPECT_TRUE(button && button->IsVisible()) << "group " << n;
            if (button && button->IsActive())
                shown.push_back(static_cast<Button*>(button)->caption.Std());
        }
        return shown;
    }
    // Every live brick has one visual of the editor, and no other is left.
    void ExpectOneVisualPerBrick() const
    {
        EXPECT_EQ(editor->GetBrickVisuals().size(), game->bricks.size());
        for (const Brick* brick : game->bricks) {
            BrickVisual* visual = BrickVisual::Table::Get(brick->id);
            const auto& visuals = editor->GetBrickVisuals();
            const auto held = [visual](const auto& each) { return each.get() == visual; };
            EXPECT_NE(std::find_if(visuals.begin(), visuals.end(), held), visuals.end()) << "brick " << brick->id;
        }
    }

    FakeInputDevices::Shared devices;
    InputState input;
    Sprite pointer;
    std::unique_ptr<QalEdit> editor;
    std::vector<RenderList::DebugLine> lines;
    std::vector<RenderList::DebugSphere> spheres;
    std::vector<Renderable*> preRenders;
    bool drawerQueued = false;
};

inline bool Near(const Vector3& a, const Vector3& b, float tolerance = 1e-5f)
{
    return std::fabs(a.x - b.x) <= tolerance && std::fabs(a.y - b.y) <= tolerance && std::fabs(a.z - b.z) <= tolerance;
}
