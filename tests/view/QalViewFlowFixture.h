/*
 * Builds a real model, puts the application view on top of it and lets tests drive both through
 * menu requests and Update calls. The view makes its editors through a factory function, and the
 * fake one here notes the calls it gets in a static record. That record outlives the editors, so a
 * test can still read it after the view has destroyed one. Model and settings are made in SetUp,
 * while the view waits for Create, so that each test picks its own factory.
 */
#pragma once
// The application view over a real model and the shipped data, with a fake
// editor that records what the view asks of it.
#include "menu/MenuEvents.h"
#include "ShippedDataFixture.h"
#include "core/FileLoadListener.h"
#include "core/XMLNode.h"
#include "game/Game.h"
#include "game/Model.h"
#include "gui/GuiEvent.h"
#include "gui/TextWidget.h"
#include "gui/Widget.h"
#include "gui/WidgetContainer.h"
#include "platform/SdlMessagePump.h"
#include "render/OGL.h"
#include "scene/Attractor.h"
#include "scene/AttractorList.h"
#include "scene/SceneNode.h"
#include "sound/SoundManager.h"
#include "view/QalView.h"
#include "view/menu/LevelWidget.h"
#include "view/menu/Menu.h"
#include "view/playing/KeySteering.h"
#include "view/playing/QalGame.h"
#include "view/screens/LoadingScreen.h"

#include <GL/gl.h>
#include <SDL.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

// An editor that records what the view asks of it.
class FakeEditor final : public EditorView {
public:
    struct Record {
        int made = 0;
        int deleted = 0;
        int inputs = 0;
        int draws = 0;
        std::vector<std::string> levels;
        GameListener* commandTarget = nullptr;
        Game* game = nullptr;
        bool refuse = false;
        // Escape in the editor: it pauses itself while it takes its input.
        bool pauseOnInput = false;
    };
    // Shared by all fake editors of the process, so counts add up over a rebuild of the view until
    // SetUp clears them.
    static Record record;

    static std::unique_ptr<EditorView> Make(GameListener* commandTarget, Game* game)
    {
        // A refusal leaves the record as it was, so made counts only editors that really exist.
        if (record.refuse)
            return nullptr;
        ++record.made;
        record.commandTarget = commandTarget;
        record.game = game;
        return std::make_unique<FakeEditor>();
    }
    ~FakeEditor() override { ++record.deleted; }
    void InitLevel(String levelFile) override { record.levels.push_back(levelFile.Std()); }
    unsigned char HandleInput(unsigned char mask, InputState&) override
    {
        ++record.inputs;
        // Works once: the flag is cleared first, and Set(Active) then drops the other state flags,
        // which is how the view notices the pause.
        if (record.pauseOnInput) {
            record.pauseOnInput = false;
            Set(Active);
        }
        // Takes the mouse and keyboard while it is the active view.
        return (Get() & Active) ? mask & Active : mask;
    }
    void Draw(float, RenderList&) override { ++record.draws; }
    int FieldWidth() const override { return 600; }
    void ActOnHeardClicks() override {}
};

class QalViewFlow : public ShippedDataFixture {
protected:
    void SetUp() override
    {
        ShippedDataFixture::SetUp();
        // A skip or a fatal failure in the base SetUp returns only from that function, so it has
        // to be checked before going on.
        if (IsSkipped() || HasFatalFailure())
            return;
        FakeEditor::record = FakeEditor::Record();
        SeedSettings("");
        m_model = Model::Create();
        ASSERT_NE(m_model, nullptr);
        // The tests use Level(0) and Level(1), so two levels are the least they need.
        ASSERT_GE(m_model->levelList.levels.size(), 2u);
        m_model->AddProfile("Tess");
        m_model->profiles.front().level = 3;
    }
    void TearDown() override
    {
        // The view works on a raw pointer to the model and has to go first.
        m_view.reset();
        m_model.reset();
        ShippedDataFixture::TearDown();
    }
    // Windowed settings for the virtual display with extra keys.
    void SeedSettings(const std::string& extra) const
    {
        std::filesystem::create_directories(m_user / "Kestrine/Vorlix/data");
        testing_support::WriteWholeFile(m_user / "Kestrine/Vorlix/data/ViewSettings.xml",
                                        "<xml><view width=800 height=600 fullscreen=0 aaSamples=0 " + extra +
                                            " /></xml>");
    }
    ::testing::AssertionResult Create(EditorView::Factory factory = nullptr)
    {
        String error;
        m_view = QalView::Create(m_model.get(), error, {}, factory);
        if (!m_view)
            return ::testing::AssertionFailure() << LogText();
        // A splash of the first view of the process is skipped by time.
        for (int i = 0; i < 40 && m_view->GetSplashScreen(); ++i)
            m_view->Update(0.25f);
        // Up to 40 steps of 0.25 make 10 seconds of view time, passed without waiting. A splash
        // still up after that counts as a failure.
        if (m_view->GetSplashScreen())
            return ::testing::AssertionFailure() << "the splash did not end";
        return ::testing::AssertionSuccess();
    }
    Menu& TheMenu() { return *m_view->GetMenu(); }
    String Level(size_t i) const { return m_model->levelList.levels[i].name; }
    // Needs a current game, as GetGame() is dereferenced. The listener is only compared by
    // address, so a pointer to an already destroyed view may be passed.
    bool Listens(GameListener* listener) const
    {
        const GameListenerSlots& slots = m_model->GetGame()->GetListeners();
        for (int i = 0; i < GAME_MAX_PLAYERS; ++i)
            if (slots.At(i) == listener)
                return true;
        return false;
    }
    // The search moves on by one character after each hit, so overlapping matches count
    // separately: "aa" is found twice in "aaa".
    size_t Count(const std::string& line) const
    {
        const std::string log = LogText();
        size_t n = 0;
        for (size_t at = log.find(line); at != std::string::npos; at = log.find(line, at + 1))
            ++n;
        return n;
    }
    // Declared before the view, so even without TearDown the view would be destroyed first.
    std::unique_ptr<Model> m_model;
    std::unique_ptr<QalView> m_view;
};
