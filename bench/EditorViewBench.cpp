// The cost of one mode-0 frame of the level editor under the virtual
// display, with the shipped data: its input, the bricks of the current
// group with their visuals, the selection marks, the guide lines, the panel
// and the pointer, the render list executed and the buffers swapped. The
// level is filled with bricks of group 1 (the current one), with none or
// every one of them selected (each selected brick draws its collision
// marks). Needs an X display.
#include "GuiBenchFolder.h"
#include "editor/QalEdit.h"
#include "game/Brick.h"
#include "game/Game.h"
#include "gui/InputState.h"
#include "render/RenderList.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 600;

// Input that stays still: no key, the mouse in the middle.
class StillInput : public InputDevices {
public:
    int16_t AsyncKeyState(int) override { return 0; }
    int16_t KeyScan(char) override { return -1; }
    Vector2 GetCursor() override { return Vector2(0.5f, 0.5f); }
    void SetCursor(const Vector2&) override {}
    bool IsFullscreen() override { return false; }
};

void BM_EditorModeZeroFrame(benchmark::State& state)
{
    if (!OpenBenchWindow(kWidth, kHeight)) {
        state.SkipWithError("no X display");
        return;
    }
    GameFolder folder({"data", "ZereriData"});
    std::unique_ptr<Game> game(Game::Create("data/gamedescription.game", "data/levels/level04.lvl", nullptr));
    if (!game) {
        state.SkipWithError("the level could not be read");
        return;
    }
    const int wanted = int(state.range(0));
    for (int i = 0; i < wanted && Brick::FreeCount() > 0; ++i) {
        Matrix4 at;
        at.m[12] = float(i % 32) * 2.0f - 32.0f;
        at.m[13] = float(i / 32) * 1.2f - 30.0f;
        game->AddBrick(0, i % 8, at, "", 1);
    }
    std::unique_ptr<QalEdit> editor(QalEdit::Create(game.get(), game.get()));
    if (!editor || game->AttachListener(editor.get()) >= GAME_MAX_PLAYERS) {
        state.SkipWithError("the editor could not be made");
        return;
    }
    editor->Set(7);
    if (state.range(1))
        editor->State().SelectAll();
    InputState input(std::make_unique<StillInput>());
    input.SetAbsoluteMode(true);
    for (auto _ : state) {
        input.Update(1.0f / 60);
        editor->HandleInput(7, input);
        RenderList list;
        editor->Draw(1.0f / 60, list);
        list.Execute(1.0f / 60);
        rnd::OGL::GetInstance().Swap();
    }
    state.counters["bricks"] = double(game->bricks.size());
    state.counters["selected"] = double(editor->State().SelectedBricks().size());
    game->DetachListener(editor.get());
}
BENCHMARK(BM_EditorModeZeroFrame)
    ->ArgsProduct({{22, 512, 2048}, {0, 1}})
    ->ArgNames({"bricks", "selected"})
    ->Unit(benchmark::kMillisecond);

} // namespace
