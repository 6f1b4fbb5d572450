// The editor's heaviest commands on a full field: every brick of the pool in
// the current group, selected all at once (Ctrl + A, two commands), deleted
// and brought back by undo, and moved and moved back.
#include "editor/DeleteCommand.h"
#include "editor/EditorState.h"
#include "editor/TransformCommand.h"
#include "game/Brick.h"
#include "game/EntityPools.h"
#include "game/Game.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

// A full field of boxes and orbs in group 1, on rules written to a
// temporary folder so that the benchmark runs from anywhere.
class Field {
public:
    Field()
    {
        m_folder = std::filesystem::temp_directory_path() / ("vorlix-editor-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_folder);
        const std::string rules = (m_folder / "rules.game").string();
        if (std::FILE* file = std::fopen(rules.c_str(), "wb")) {
            std::fputs("<xml>\n <game dropItemSpeed=15>\n  <brick_types>\n"
                       "   <brick name=\"plain\" width=2 height=1 depth=1 hp=1 points=1000 />\n"
                       "   <brick name=\"orb\" width=1.5 height=1.5 depth=1.5 radius=1.5 isRound=1 />\n"
                       "  </brick_types>\n </game>\n</xml>\n",
                       file);
            std::fclose(file);
        }
        BuildEntityPools();
        game.description.Load(rules);
        for (int i = 0; Brick::FreeCount() > 0; ++i) {
            Matrix4 m;
            m.m[12] = float(i % 32) * 2.0f;
            m.m[13] = float(i / 32 % 32) * 2.0f;
            m.m[14] = float(i / 1024) * 2.0f;
            game.AddBrick(0, i % 2, m, "", 1);
        }
    }
    ~Field()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }

    Game game{nullptr};

private:
    std::filesystem::path m_folder;
};

void SelectAllOfAFullField(benchmark::State& run)
{
    Field field;
    for (auto _ : run) {
        run.PauseTiming();
        auto state = std::make_unique<EditorState>(&field.game, &field.game);
        run.ResumeTiming();
        state->SelectAll();
        benchmark::DoNotOptimize(state->m_selection.data());
        run.PauseTiming();
        state.reset();
        run.ResumeTiming();
    }
}

// Each round on a fresh history, so that the kept commands do not pile up.
template <class Make>
void CommandAndUndo(benchmark::State& run, Make make)
{
    Field field;
    for (auto _ : run) {
        run.PauseTiming();
        auto state = std::make_unique<EditorState>(&field.game, &field.game);
        state->SelectAll();
        run.ResumeTiming();
        state->Execute(make(*state));
        state->Undo();
        run.PauseTiming();
        state.reset();
        run.ResumeTiming();
    }
    run.counters["bricks"] = double(field.game.bricks.size());
}

void DeleteAndUndoAFullField(benchmark::State& run)
{
    CommandAndUndo(run, [](EditorState& s) { return std::make_unique<DeleteCommand>(s.m_selection, &s); });
}

void MoveAndUndoAFullField(benchmark::State& run)
{
    CommandAndUndo(run, [](EditorState& s) {
        return std::make_unique<TransformCommand>(s.m_selection, &s, Vector3(0.0f, 0.0f, -1.0f), Vector3(), false);
    });
}

} // namespace

BENCHMARK(SelectAllOfAFullField)->Unit(benchmark::kMillisecond);
BENCHMARK(DeleteAndUndoAFullField)->Unit(benchmark::kMillisecond);
BENCHMARK(MoveAndUndoAFullField)->Unit(benchmark::kMillisecond);
