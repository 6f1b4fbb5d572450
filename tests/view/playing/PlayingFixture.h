#pragma once
#include "core/PackageList.h"
#include "game/Ball.h"
#include "game/Game.h"
#include "game/Model.h"
#include "game/WorkingFolder.h"
#include "gui/InputDevices.h"
#include "gui/InputState.h"
#include "gui/Widget.h"
#include "render/GlFixture.h"
#include "render/GlPixels.h"
#include "render/RenderList.h"
#include "sound/SoundManager.h"
#include "sound/SoundTestSupport.h"
#include "texscript/TextureScriptingUnit.h"
#include "view/ModelViewBase.h"
#include "view/playing/PlayerSettings.h"
#include "view/playing/QalGame.h"
#include "view/visuals/EffectInstances.h"
#include "view/visuals/PresentationTables.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace playing_test {

// The four settings the view reads, as a player set them.
struct FixedSettings final : PlayerSettings {
    float music = 0.5f;
    float effects = 0.5f;
    float keys = 1.0f;
    float mouse = 1.0f;
    float GetMusicVolume() const override { return music; }
    float GetEffectsVolume() const override { return effects; }
    float GetKeySensitivity() const override { return keys; }
    float GetMouseSensitivity() const override { return mouse; }
};

// Keys and buttons held and a cursor, as a test scripts them frame by frame.
class ScriptedDevices final : public InputDevices {
public:
    struct Script {
        std::set<int> held;
        // Where the cursor stands when the frame reads it (fractions of the
        // window, y down); the frame puts it back in the middle.
        Vector2 cursor{0.5f, 0.5f};
    };
    explicit ScriptedDevices(Script& script) : m_script(script) {}
    int16_t AsyncKeyState(int key) override { return m_script.held.count(key) ? int16_t(0x8000) : 0; }
    int16_t KeyScan(char) override { return -1; }
    Vector2 GetCursor() override { return m_script.cursor; }
    void SetCursor(const Vector2& fraction) override { m_script.cursor = fraction; }
    bool IsFullscreen() override { return false; }

private:
    Script& m_script;
};

// What the view sends to the game it commands.
struct CommandRecorder final : ModelViewBase {
    explicit CommandRecorder(Game* target) : game(target) {}
    void MovePad(float dx) override
    {
        moves.push_back(dx);
        if (game)
            game->MovePad(dx);
    }
    void SetInputFlags(int f) override
    {
        flags.push_back(f);
        if (game)
            game->SetInputFlags(f);
    }
    Game* game;
    std::vector<float> moves;
    std::vector<int> flags;
};

// A window, the shipped data package, sound on the null output, a model with
// one profile and a game on the first shipped level, and the playing view
// attached to it the way the application view attaches it.
class PlayingFixture : public GlFixture {
protected:
    static constexpr const char* kFirstLevel = "data/levels/level01.lvl";

    virtual int Width() const { return 800; }
    virtual int Height() const { return 600; }
    // Commands go straight to the game unless a test records them.
    virtual bool RecordCommands() const { return false; }

    void SetUp() override
    {
        GlFixture::SetUp();
        if (IsSkipped())
            return;
        ASSERT_EQ(Open(Width(), Height()), String(""));
        TextureScriptingUnit::Register();
        sound_test::UseSilentOutput();
        ASSERT_TRUE(SoundDevice::Get().Open());
        SoundManager::Create(&mixer);
        ASSERT_TRUE(SoundManager::Get()->Init(nullptr));
        BuildPresentationTables();
        ASSERT_TRUE(PackageList::Instance().Add(VORLIX_DATA_CONTENT));
        here = std::make_unique<WorkingFolder>(work.Path());
        model = Model::Create();
        ASSERT_NE(model, nullptr);
        model->AddProfile("Tester");
        game = model->CreateGame(kFirstLevel);
        ASSERT_NE(game, nullptr) << LogText();
        recorder = std::make_unique<CommandRecorder>(game);
        input = std::make_unique<InputState>(std::make_unique<ScriptedDevices>(script));
        OpenView();
    }
    void TearDown() override
    {
        CloseView();
        model.reset();
        EffectInstances::Get().Clear();
        here.reset();
        PackageList::Instance().Clear();
        SoundManager::Destroy();
        SoundDevice::Get().Close();
        GlFixture::TearDown();
    }

    void OpenView()
    {
        GameListener* target = RecordCommands() ? static_cast<GameListener*>(recorder.get()) : game;
        view = QalGame::Create(target, game, &settings);
        ASSERT_NE(view, nullptr) << LogText();
        ASSERT_TRUE(model->AttachToGame(view.get()));
        view->Set(StateFlags::All);
    }
    void CloseView()
    {
        if (view && model)
            model->RemoveFromGame(view.get());
        view.reset();
    }

    // One frame as the application runs it: the game, the input, the view's
    // input and its drawing.
    void Frame(float dt)
    {
        Clear();
        model->Update(dt);
        input->Update(dt);
        view->SetFrameTime(dt);
        view->HandleInput(StateFlags::All, *input);
        view->Update(dt, list, true);
    }
    // Only the view's input and drawing, the game standing still.
    void ViewFrame(float dt)
    {
        Clear();
        input->Update(dt);
        view->SetFrameTime(dt);
        view->HandleInput(StateFlags::All, *input);
        view->Update(dt, list, true);
    }
    // The application view clears the window at the start of every frame.
    static void Clear()
    {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    // Presses and lets go of a key over two view frames.
    void Tap(int key, float dt = 1.0f / 60.0f)
    {
        script.held.insert(key);
        ViewFrame(dt);
        script.held.erase(key);
        ViewFrame(dt);
    }
    // The first ball of the game goes into play.
    Ball* LaunchBall()
    {
        game->SetInputFlags(GAME_INPUT_LAUNCH);
        model->Update(1.0f / 60.0f);
        return game->balls.empty() ? nullptr : game->balls.front();
    }
    Widget* Find(const char* name) const
    {
        for (Widget* window : view->GetWindows().GetWindows())
            if (Widget* found = window->FindByName(name))
                return found;
        return nullptr;
    }
    int CountLines(const std::string& text) const
    {
        const std::string log = LogText();
        int n = 0;
        for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1))
            ++n;
        return n;
    }

    sound_test::FakeMasterVolume mixer;
    testing_support::TempFolder work;
    std::unique_ptr<WorkingFolder> here;
    std::unique_ptr<Model> model;
    Game* game = nullptr;
    FixedSettings settings;
    ScriptedDevices::Script script;
    std::unique_ptr<InputState> input;
    std::unique_ptr<CommandRecorder> recorder;
    std::unique_ptr<QalGame> view;
    RenderList list;
};

} // namespace playing_test
