// The playing view's per-frame work on its visuals: every brick of a full
// pool drawn, a burst of running effects updated, and the pad's soft body
// stepped in milliseconds through a frame.
#include "game/Brick.h"
#include "game/EntityPools.h"
#include "game/Pad.h"
#include "scene/AttractorList.h"
#include "render/RenderList.h"
#include "scene/ModelRef.h"
#include "scene/SceneNode.h"
#include "view/visuals/BrickVisual.h"
#include "view/visuals/DebrisInstance.h"
#include "view/visuals/EffectInstances.h"
#include "view/visuals/QalPad.h"

#include <benchmark/benchmark.h>

#include <list>
#include <memory>
#include <vector>

namespace {

void BM_BrickVisualsUpdate(benchmark::State& state)
{
    const int count = int(state.range(0));
    ModelRef model;
    std::vector<Brick*> bricks;
    std::vector<std::unique_ptr<BrickVisual>> visuals;
    Matrix4 placement;
    placement.SetIdentity();
    for (int i = 0; i < count; ++i) {
        placement.m[12] = float(i % 64);
        placement.m[13] = float(i / 64);
        Brick* brick = Brick::Create(nullptr, placement, 0, "", 0);
        if (!brick)
            break;
        brick->hp = 1 + i % 3;
        brick->dying = i % 16 == 0;
        brick->deathTimer = 0.5f;
        bricks.push_back(brick);
        visuals.push_back(std::make_unique<BrickVisual>(brick->id));
        for (int k = 0; k < 3; ++k)
            visuals.back()->AddModel(model);
    }
    for (auto _ : state) {
        RenderList list;
        for (auto& visual : visuals)
            visual->Update(0.016f, list);
        benchmark::DoNotOptimize(list.PreRenders().data());
    }
    state.SetItemsProcessed(state.iterations() * int64_t(visuals.size()));
    visuals.clear();
    for (Brick* brick : bricks)
        Brick::GiveBack(brick);
}
BENCHMARK(BM_BrickVisualsUpdate)->Arg(256)->Arg(BRICK_POOL_SIZE);

void BM_DebrisUpdate(benchmark::State& state)
{
    const int count = int(state.range(0));
    EffectInstances& running = EffectInstances::Get();
    for (auto _ : state) {
        state.PauseTiming();
        running.Clear();
        for (int i = 0; i < count; ++i) {
            auto debris = std::make_unique<DebrisInstance>(std::make_unique<SceneNode>());
            debris->Start(Vector3(float(i), 10, 0), Vector3(1, 0, 0));
            running.Add(std::move(debris));
        }
        state.ResumeTiming();
        RenderList list;
        // A whole second of frames, until every piece has finished.
        for (int frame = 0; frame < 61; ++frame)
            running.Update(1.0f / 60.0f, list);
        benchmark::DoNotOptimize(running.Count());
    }
    state.SetItemsProcessed(state.iterations() * count * 61);
    running.Clear();
}
BENCHMARK(BM_DebrisUpdate)->Arg(256);

// One frame of the pad visual at the given frame rate: 1000 / rate steps of
// the chain, the sides and the centre.
void BM_PadVisualFrame(benchmark::State& state)
{
    const float dt = 1.0f / float(state.range(0));
    std::list<Ball*> balls;
    QalPad visual(balls);
    Pad pad;
    pad.SetWidth(PAD_MAX_HALF_WIDTH);
    for (auto _ : state) {
        RenderList list;
        visual.AddBouncePoint(pad.position);
        visual.Update(dt, list, pad);
        AttractorList::Instance().Clear();
        benchmark::DoNotOptimize(list.PreRenders().data());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PadVisualFrame)->Arg(60)->Arg(10);

} // namespace
