#pragma once
// The level editor as a player reaches it: the application view with the
// program's own editor over a real model and the shipped data, driven frame
// by frame with synthetic SDL keys and mouse buttons through the program's
// message pump, the pointer moved where the widgets are drawn.
#include "view/ShippedDataFixture.h"
#include "support/PrivateDisplay.h"
#include "core/Directories.h"
#include "editor/BrickView.h"
#include "gui/Button.h"
#include "gui/HiFileSelector.h"
#include "gui/ListWidget.h"
#include "gui/TextWidget.h"
#include "render/Texture.h"
#include "scene/ModelRef.h"
#include "scene/SceneNode.h"
#include "support/ScriptedSpawner.h"
#include "view/visuals/Theme.h"
#include "editor/GuiDriving.h"
#include "editor/EditorState.h"
#include "editor/QalEdit.h"
#include "game/Brick.h"
#include "game/Game.h"
#include "game/Model.h"
#include "gui/ScrollList.h"
#include "gui/TextInput.h"
#include "gui/Widget.h"
#include "gui/WidgetContainer.h"
#include "platform/SdlMessagePump.h"
#include "view/QalView.h"
#include "editor/AnimationView.h"
#include "editor/TextView.h"
#include "view/playing/LevelInfoDialog.h"
#include "view/menu/LevelPicture.h"
#include "view/menu/LevelWidget.h"
#include "view/menu/Menu.h"
#include "view/menu/ProgressSavedDialog.h"
#include "view/playing/QalGame.h"

#include <GL/gl.h>
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

// A brick as the level holds it: type, group and rest position, rounded to
// hundredths so that float noise of a file round trip does not count.
using BrickRow = std::tuple<int, int, int, int, int>;

inline BrickRow Row(int type, int group, float x, float y, float z)
{
    auto r = [](float v) { return int(std::lround(v * 100.0f)); };
    return BrickRow(type, group, r(x), r(y), r(z));
}

inline std::vector<BrickRow> Rows(const Game& game)
{
    std::vector<BrickRow> rows;
    for (const Brick* brick : game.bricks) {
        const Vector3 at = brick->GetPosition();
        rows.push_back(Row(brick->typeId, brick->group, at.x, at.y, at.z));
    }
    std::sort(rows.begin(), rows.end());
    return rows;
}

inline std::string Describe(const std::vector<BrickRow>& rows)
{
    std::string text;
    for (const BrickRow& row : rows)
        text += "type " + std::to_string(std::get<0>(row)) + " group " + std::to_string(std::get<1>(row)) + " at (" +
                std::to_string(std::get<2>(row)) + ", " + std::to_string(std::get<3>(row)) + ", " +
                std::to_string(std::get<4>(row)) + ")/100\n";
    return text;
}

// The first widget below `root` (itself included) that `match` accepts.
inline Widget* FindBelow(Widget* root, const std::function<bool(Widget&)>& match)
{
    if (!root)
        return nullptr;
    if (match(*root))
        return root;
    if (auto* container = dynamic_cast<WidgetContainer*>(root))
        for (Widget* child : container->GetChildren())
            if (Widget* found = FindBelow(child, match))
                return found;
    return nullptr;
}

class EditorFromTheMenu : public ShippedDataFixture {
protected:
    void SetUp() override
    {
        if (!testing_support::PrivateDisplay::Ensure())
            GTEST_SKIP() << "no Xvfb for a display of the test's own";
        ShippedDataFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // The package the build packs, as the program reads it: the editor's
        // files are in it too.
        PackageList::Instance().Clear();
        ASSERT_TRUE(PackageList::Instance().Add(VORLIX_DATA_CONTENT));
        SeedWindowedSettings();
        m_model = Model::Create();
        ASSERT_NE(m_model, nullptr);
        m_model->AddProfile("Tess");
        // Far enough that the level made below is open to this player.
        m_model->profiles.front().level = 99;
        String error;
        m_view = QalView::Create(m_model.get(), error, {}, &QalEdit::CreateView);
        ASSERT_NE(m_view, nullptr) << error.Std() << LogText();
        for (int i = 0; i < 40 && m_view->GetSplashScreen(); ++i)
            Frame(0.25f);
        ASSERT_EQ(m_view->GetSplashScreen(), nullptr);
    }
    void TearDown() override
    {
        m_view.reset();
        m_model.reset();
        ShippedDataFixture::TearDown();
    }

    // One frame as the program runs it: the waiting messages, the model,
    // then the view.
    void Frame(float dt = 0.02f)
    {
        platform::SdlMessagePump pump;
        platform::Message message;
        while (pump.Peek(message))
            pump.Dispatch(message);
        ASSERT_TRUE(m_model->Update(dt)) << LogText();
        ASSERT_TRUE(m_view->Update(dt)) << LogText();
    }
    // Frames until `done` holds; false when it never did.
    bool FramesUntil(const std::function<bool()>& done, int limit = 200)
    {
        for (int i = 0; i < limit && !done(); ++i) {
            Frame();
            if (HasFatalFailure())
                return false;
        }
        return done();
    }

    bool MenuShown() const { return m_view->GetMenu()->Get() == StateFlags::All; }
    Menu& TheMenu() { return *m_view->GetMenu(); }
    QalEdit* Editor() const { return dynamic_cast<QalEdit*>(m_view->GetEditView()); }

    // The pointer to that point of the window (fractions, y down). Over the
    // menu the view reads it where it is; under the editor it reads how far
    // it moved from the window's middle and puts it back there, so the
    // pointer is first run into the bottom-left corner, then moved up to
    // half a window per frame.
    void PointAt(const Vector2& target)
    {
        rnd::OGL& ogl = rnd::OGL::GetInstance();
        if (MenuShown()) {
            ogl.SetCursorPosition(target);
            Frame(0.5f);
            return;
        }
        for (int i = 0; i < 3; ++i) {
            ogl.SetCursorPosition(Vector2(0.01f, 0.99f));
            Frame(0.5f);
        }
        // The position read is y up.
        Vector2 at(0.0f, 0.0f);
        const Vector2 goal(target.x, 1.0f - target.y);
        for (int i = 0; i < 4; ++i) {
            const float dx = std::max(-0.45f, std::min(0.45f, goal.x - at.x));
            const float dy = std::max(-0.45f, std::min(0.45f, goal.y - at.y));
            at = Vector2(at.x + dx, at.y + dy);
            ogl.SetCursorPosition(Vector2(0.5f + dx, 0.5f - dy));
            Frame(0.5f);
        }
    }
    static void Button(bool down)
    {
        SDL_Event event{};
        event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        event.button.button = SDL_BUTTON_LEFT;
        event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        Deliver(event);
    }
    // The left button pressed in the middle of the part of the widget that
    // shows, held for a frame and let go; the release is heard next frame.
    void PressAndRelease(Widget* w, const std::string& what)
    {
        ASSERT_NE(w, nullptr) << what;
        Vector2 at;
        ASSERT_TRUE(ShownMiddle(*w, m_view->GetWidth(), m_view->GetHeight(), at)) << what << " is not shown";
        PointAt(at);
        Button(true);
        Frame();
        Button(false);
    }
    // A left click in the middle of the part of the widget that shows, then
    // the frames in which it is heard and acted on.
    void Click(Widget* w, const std::string& what)
    {
        ASSERT_NE(w, nullptr) << what;
        ASSERT_TRUE(w->IsVisible()) << what << " is hidden";
        ASSERT_NO_FATAL_FAILURE(PressAndRelease(w, what));
        Frame();
        Frame();
        Frame();
    }
    void ClickMenu(const std::string& name) { Click(TheMenu().Find(name.c_str()), name); }
    void ClickEditor(const std::string& name)
    {
        ASSERT_NE(Editor(), nullptr);
        Click(Editor()->GetMainPanel()->FindByName(name.c_str()), name);
    }
    // The editor's Save of a new level with a brick, refused by the disk: a
    // folder stands where the level's per-user copy goes.
    void SaveRefusedByTheDisk(String& levelFile)
    {
        ASSERT_NO_FATAL_FAILURE(EditANewLevelWithABrick(levelFile));
        const std::string copy = UserCopyOf(levelFile).Std();
        std::filesystem::remove(copy);
        std::filesystem::create_directory(copy);
        ClickEditor("editor.buttons.Save");
        Frame();
    }
    // A key tapped (down one frame, up the next), with the modifier held
    // around it.
    void Tap(SDL_Scancode key, SDL_Scancode modifier = SDL_SCANCODE_UNKNOWN)
    {
        if (modifier != SDL_SCANCODE_UNKNOWN)
            Key(modifier, true);
        Key(key, true);
        Frame();
        Key(key, false);
        Frame();
        if (modifier != SDL_SCANCODE_UNKNOWN) {
            Key(modifier, false);
            Frame();
        }
    }

    // Start game, New level, Edit level: the editor on the level made, whose
    // file it gives.
    void EditANewLevel(String& levelFile)
    {
        ASSERT_TRUE(MenuShown());
        ClickMenu("main.start");
        ASSERT_TRUE(TheMenu().Find("levels")->IsVisible());
        const int index = int(m_model->levelList.levels.size());
        ClickMenu("levels.new");
        ASSERT_EQ(int(m_model->levelList.levels.size()), index + 1) << LogText();
        levelFile = m_model->levelList.levels[size_t(index)].name;
        // Written to the per-user folder, where the game reads it first.
        ASSERT_TRUE(std::filesystem::exists(UserCopyOf(levelFile).c_str())) << levelFile.Std();
        // The new level is the one selected: a click on it would start it.
        LevelWidget* made = LevelButton(index);
        ASSERT_NE(made, nullptr);
        EXPECT_TRUE(made->selected);
        ClickMenu("levels.edit");
        ASSERT_TRUE(FramesUntil([&] { return Editor() != nullptr; })) << LogText();
        ASSERT_NE(m_model->GetGame(), nullptr);
        EXPECT_EQ(m_model->GetGame()->level.levelFile, levelFile);
        EXPECT_FALSE(MenuShown());
        EXPECT_EQ(Editor()->Get(), StateFlags::All);
    }
    // A new level in the editor, as EditANewLevel makes it, with one brick
    // of the first type placed at the cursor.
    void EditANewLevelWithABrick(String& levelFile)
    {
        ASSERT_NO_FATAL_FAILURE(EditANewLevel(levelFile));
        ASSERT_NO_FATAL_FAILURE(ChooseType(0));
        Tap(SDL_SCANCODE_SPACE);
        ASSERT_EQ(m_model->GetGame()->bricks.size(), 1u);
    }
    // Clicks the palette entry of that brick type.
    void ChooseType(int type)
    {
        ScrollList* palette = Editor()->GetPalette();
        const Widget* content = &palette->GetContent();
        Click(FindBelow(palette, [&](Widget& w) { return w.GetParent() == content && w.tag == type; }),
              "the palette entry");
        ASSERT_EQ(Editor()->State().m_paletteType, type);
    }
    // Escape in the editor, then the game menu's Quit and quit to the main
    // menu: the editor and its game end.
    void QuitTheEditorToTheMainMenu()
    {
        Tap(SDL_SCANCODE_ESCAPE);
        ASSERT_TRUE(FramesUntil([&] { return MenuShown(); }));
        ClickMenu("ingame.menu");
        ClickMenu("progressSaved.exitToMenu");
        ASSERT_TRUE(FramesUntil([&] { return m_view->GetEditView() == nullptr; })) << LogText();
        EXPECT_EQ(m_model->GetGame(), nullptr);
    }

    // The window closed: the frame that hears it ends the run, and the run
    // ends as the program's does (view, then model).
    void EndTheRunByClosingTheWindow()
    {
        RequestClose();
        platform::SdlMessagePump pump;
        platform::Message message;
        while (pump.Peek(message))
            pump.Dispatch(message);
        ASSERT_TRUE(m_model->Update(0.02f));
        EXPECT_FALSE(m_view->Update(0.02f));
        m_view.reset();
        m_model.reset();
    }

    // A left click on the widget whose release comes with the window's
    // close request, so that one frame hears both; that frame ends the run.
    void ClickAsTheWindowCloses(Widget* w, const std::string& what)
    {
        ASSERT_NO_FATAL_FAILURE(PressAndRelease(w, what));
        RequestClose();
        ASSERT_TRUE(m_model->Update(0.02f));
        EXPECT_FALSE(m_view->Update(0.02f));
        m_view.reset();
    }

    LevelWidget* LevelButton(int index)
    {
        return static_cast<LevelWidget*>(FindBelow(TheMenu().Find("levels.list"), [index](Widget& w) {
            auto* level = dynamic_cast<LevelWidget*>(&w);
            return level && level->GetLevelIndex() == index;
        }));
    }

    std::unique_ptr<Model> m_model;
    std::unique_ptr<QalView> m_view;
};
