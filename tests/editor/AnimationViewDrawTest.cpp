// The animation view in a real window with the in-game drawer: opened on a
// shipped level, drawn through the render list, left with Escape.
#include "EditorGlFixture.h"
#include "editor/AnimationView.h"
#include "game/Game.h"
#include "gui/FakeInputDevices.h"
#include "gui/GameGuiDrawer.h"
#include "gui/InputState.h"
#include "render/RenderList.h"

#include <memory>

namespace {

class AnimationViewDraw : public EditorGlFixture {
protected:
    static constexpr int kWidth = 640;
    static constexpr int kHeight = 480;

    AnimationViewDraw() : EditorGlFixture(kWidth, kHeight) {}

    void SetUp() override
    {
        EditorGlFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        m_game = Game::Create("data/gamedescription.game", "data/levels/level02.lvl", nullptr);
        ASSERT_NE(m_game, nullptr);
        m_game->paused = true;
    }
    void TearDown() override
    {
        m_view.reset();
        m_game.reset();
        EditorGlFixture::TearDown();
    }

    unsigned char Frame(float dt = 0.05f)
    {
        m_input.Update(dt);
        const unsigned char answer = m_view->HandleInput(7, m_input);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        RenderList list;
        m_view->Draw(dt, list);
        list.Execute(dt);
        return answer;
    }

    // Lit pixels left and right of the panel's edge.
    void CountInk(int& left, int& right) const
    {
        const std::vector<gl_pixels::Rgba> pixels = ReadPixels();
        const int edge = int(kWidth * 0.79875f) + 1;
        left = right = 0;
        for (std::size_t i = 0; i < pixels.size(); ++i)
            if (pixels[i][0] || pixels[i][1] || pixels[i][2])
                ++(int(i % kWidth) >= edge ? right : left);
    }

    std::unique_ptr<Game> m_game;
    FakeInputDevices::Shared m_devices;
    InputState m_input{std::make_unique<FakeInputDevices>(m_devices)};
    std::unique_ptr<AnimationView> m_view;
};

TEST_F(AnimationViewDraw, OpensDrawsThePanelAndTheTreeAndLeavesOnEscape)
{
    GuiDrawerMaker maker;
    maker.create = [](WindowStack* windows) -> std::unique_ptr<QalGuiDrawerBase> {
        return GameGuiDrawer::Create(windows);
    };
    m_view = AnimationView::Create(m_game.get(), m_game.get(), maker);
    m_view->Set(7);
    m_view->InitLevel(m_game->level.levelFile);
    ASSERT_NE(m_view->GetRoot(), nullptr) << LogText();
    int left = 0, right = 0;
    Frame();
    CountInk(left, right);
    // The panel's captions on the right, the tree's lines over the level.
    EXPECT_GT(right, 200);
    EXPECT_GT(left, 50);
    EXPECT_EQ(m_view->GetDrawer()->frameTime, 0.05f);

    // Held at input state 1 the view draws nothing of its own.
    m_view->Set(1);
    Frame();
    CountInk(left, right);
    EXPECT_EQ(left + right, 0);
    m_view->Set(7);

    FakeInputDevices::Key(m_devices, SDL_SCANCODE_ESCAPE, true);
    EXPECT_NE(Frame(), AnimationView::kLeave);
    FakeInputDevices::Key(m_devices, SDL_SCANCODE_ESCAPE, false);
    EXPECT_EQ(Frame(), AnimationView::kLeave);
}

} // namespace
