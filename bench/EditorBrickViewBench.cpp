// The brick-type view on the shipped game and theme under the virtual
// display: the rebuild that follows every structural click (the type list,
// the type's editor, its two effect lists and the chosen list of 128 effect
// types each), and one drawn frame with a type chosen (the spinning preview,
// the light, and the GUI drawn widget by widget). Needs an X display.
#include "GuiBenchFolder.h"
#include "editor/BrickView.h"
#include "editor/EditorGuiDrawer.h"
#include "game/Game.h"
#include "render/RenderList.h"
#include "view/visuals/Theme.h"

#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 600;

// The view on the shipped game with type 1 chosen the way a click chooses
// it; no view when it cannot be made.
struct Fixture {
    Fixture()
    {
        game = Game::Create("data/gamedescription.game", "data/levels/level01.lvl", nullptr);
        if (!game || !theme.LoadFromFile(game->description.theme))
            return;
        GuiDrawerMaker maker;
        maker.create = [](WindowStack* windows) -> std::unique_ptr<QalGuiDrawerBase> {
            return EditorGuiDrawer::Create(windows);
        };
        view = BrickView::Create(game.get(), game.get(), &theme, maker);
        view->Set(7);
        view->InitLevel(game->level.levelFile);
        if (!view->GetRoot()) {
            view.reset();
            return;
        }
        Choose("main.bricklist.1");
    }
    void Choose(const char* name)
    {
        GuiEvent click;
        click.code = GuiEvent::Click;
        click.target = view->GetRoot()->FindByName(name);
        if (click.target)
            view->OnEvent(click);
        RenderList list;
        view->Draw(0.0f, list);
    }

    std::unique_ptr<Game> game;
    Theme theme;
    std::unique_ptr<BrickView> view;
};

void BM_BrickViewRebuild(benchmark::State& state)
{
    if (!OpenBenchWindow(kWidth, kHeight)) {
        state.SkipWithError("no X display");
        return;
    }
    // The whole shipped data for the game, its theme and the GUI, and the
    // editor's font.
    GameFolder folder({"data", "ZereriData"});
    Fixture f;
    if (!f.view) {
        state.SkipWithError("the brick view could not be built");
        return;
    }
    for (auto _ : state)
        f.view->InitLevel(f.game->level.levelFile);
    state.counters["widgets"] = CountWidgets(*f.view->GetRoot());
}
BENCHMARK(BM_BrickViewRebuild)->Unit(benchmark::kMillisecond);

void BM_BrickViewFrame(benchmark::State& state)
{
    if (!OpenBenchWindow(kWidth, kHeight)) {
        state.SkipWithError("no X display");
        return;
    }
    // The whole shipped data for the game, its theme and the GUI, and the
    // editor's font.
    GameFolder folder({"data", "ZereriData"});
    Fixture f;
    if (!f.view) {
        state.SkipWithError("the brick view could not be built");
        return;
    }
    for (auto _ : state) {
        glClearColor(0.2f, 0.2f, 0.2f, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        RenderList list;
        f.view->Draw(1.0f / 60, list);
        list.Execute(1.0f / 60);
        rnd::OGL::GetInstance().Swap();
    }
    state.counters["widgets"] = CountWidgets(*f.view->GetRoot());
}
BENCHMARK(BM_BrickViewFrame)->Unit(benchmark::kMillisecond);

} // namespace
