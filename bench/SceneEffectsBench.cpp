// The cost of a frame of effects: 100,000 live particles in 500 emitters
// pulled by four attractors (update, quad building, both), the first update
// of an emitter with a warm-up, and 64 lightning beams of 32 lines each
// (update with regeneration, and strip building).
#include "render/Camera.h"
#include "render/Frustum.h"
#include "render/RenderList.h"
#include "scene/Attractor.h"
#include "scene/AttractorList.h"
#include "scene/BeamEmitter.h"
#include "scene/Lightning.h"
#include "scene/SpriteEmitter.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kEmitters = 500;
constexpr int kPerEmitter = 200;
constexpr float kFrame = 1.0f / 60.0f;

void WriteFile(const std::filesystem::path& path, const char* text)
{
    if (std::FILE* file = std::fopen(path.c_str(), "wb")) {
        std::fputs(text, file);
        std::fclose(file);
    }
}

// Effect files in a temporary folder, so the benchmark runs from anywhere,
// and a camera whose frustum holds everything. The folder is the working
// folder meanwhile: names in effect files are relative, as in data.
class Effects {
public:
    // The order matters: the old folder is noted before the switch, and the files are written
    // before anything loads them.
    Effects()
    {
        m_folder = std::filesystem::temp_directory_path() / ("vorlix-bench-fx-" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_folder);
        m_old = std::filesystem::current_path();
        std::filesystem::current_path(m_folder);
        shader = "fx.shader";
        WriteFile(shader, "SHADER_BEGIN PASS PARTICLE { { EnableVertexArray EnableColorArray }"
                          " { SetVertexArray mesh.coords SetColorArray mesh.colors } { Draw }"
                          " { DisableVertexArray DisableColorArray } } SHADER_END");
        // Both emitter files share these keys and differ only in SYSTEM_WARMUP. MAX_PARTICLES must
        // stay equal to kPerEmitter for 500 emitters to make 100,000 particles.
        const std::string keys = "SP_EMITTER_BEGIN SHADER " + shader +
                                 " MAX_PARTICLES 200 DELAY 0 TIME 100000 RAND_DIRECTION 1 1 1 SPEED 0.5"
                                 " START_RADIUS 0.2 END_RADIUS 0.05 START_COLOR 255 200 100 255 END_ALPHA 0"
                                 " ROTATION 1 RAND_ROTATION 1 CULLING_RADIUS 30";
        emitter = (m_folder / "many.emitter").string();
        WriteFile(emitter, (keys + " SP_EMITTER_END").c_str());
        warmup = (m_folder / "warm.emitter").string();
        WriteFile(warmup, (keys + " SYSTEM_WARMUP 1 SP_EMITTER_END").c_str());
        camera.Apply();
        // Such small scales shrink the scene far inside the clip range: a point 100 units out
        // along an axis lands at 0.1, so the field is not culled and its full cost is measured.
        Matrix4 projection;
        projection.m[0] = projection.m[5] = projection.m[10] = 0.001f;
        Frustum::Extract(projection, camera.GetViewMatrix());
    }
    ~Effects()
    {
        std::error_code ignored;
        std::filesystem::current_path(m_old, ignored);
        std::filesystem::remove_all(m_folder, ignored);
    }

    // The shader name is relative and resolves through the working folder; the two emitter names
    // are full paths.
    std::string shader, emitter, warmup;
    Camera camera;

private:
    std::filesystem::path m_folder, m_old;
};

// Built at first use and shared by the benchmarks, so the files are written once. The working
// folder stays switched from that first call until the program exits.
Effects& Files()
{
    static Effects effects;
    return effects;
}

// 500 emitters in a grid with every particle alive, and four attractors.
class ParticleField {
public:
    // Ends with one untimed update, made after the attractors are listed. BM_ParticleQuads never
    // updates, so this is what gives it live particles to draw.
    ParticleField()
    {
        root.SetDetailThreshold(0);
        for (int i = 0; i < kEmitters; ++i) {
            SpriteEmitter* e = root.AddChild(SpriteEmitter::Create(Files().emitter.c_str()));
            e->SetDetailThreshold(0);
            // 25 columns and 20 rows, 4 units apart: emitter 26 is at x -46, y -36. The grid spans
            // x from -50 to 46 and y from -40 to 36.
            e->SetPosition(Vector3(float(i % 25) * 4 - 50, float(i / 25) * 4 - 40, -100));
            emitters.push_back(e);
        }
        for (int i = 0; i < 4; ++i) {
            // The four stand at x -45, -15, 15 and 45, with strengths alternating between -20 and
            // 20.
            attractors[i].Set(Vector3(float(i) * 30 - 45, 0, -100), 40);
            attractors[i].SetStrength(i % 2 ? 20.0f : -20.0f);
        }
        AddAttractors();
        root.Update(kFrame);
    }
    // The list holds pointers to this field's attractors.
    ~ParticleField() { AttractorList::Instance().Clear(); }
    // A copy would have attractors of its own that the list doesn't point to, and its destructor
    // would empty the list under the original.
    ParticleField(const ParticleField&) = delete;
    ParticleField& operator=(const ParticleField&) = delete;
    void AddAttractors()
    {
        // The list is shared by the process. Without the Clear, each call would add the same four
        // pointers again and every frame would cost more than the last.
        AttractorList::Instance().Clear();
        for (Attractor& a : attractors)
            AttractorList::Instance().Add(&a);
    }
    size_t Live() const
    {
        size_t n = 0;
        for (const SpriteEmitter* e : emitters)
            n += e->ActiveCount();
        return n;
    }
    // Starts from an empty list each time, so items don't pile up over iterations, and raises the
    // shared frame number so each draw counts as a frame of its own.
    void Draw()
    {
        RenderList list;
        ++RenderList::FrameNumber;
        root.Render(&Files().camera, &list);
        benchmark::DoNotOptimize(list.Items().data());
    }

    SceneNode root;
    // Plain pointers for counting; nothing here deletes through them, as the emitters belong to
    // the tree under root.
    std::vector<SpriteEmitter*> emitters;
    // A fixed array keeps the addresses steady while the list points at them.
    Attractor attractors[4];
};

// The flags multiply the count by the iterations, divide by the time and invert the result, which
// leaves seconds per particle. With 100,000 particles and 2 ms an iteration it shows 20 ns.
void PerParticle(benchmark::State& state, size_t live)
{
    state.counters["particles"] = double(live);
    state.counters["per_particle"] =
        benchmark::Counter(double(live), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_ParticleUpdate(benchmark::State& state)
{
    ParticleField field;
    for (auto _ : state) {
        // Part of the timed work, as refilling the list belongs to each frame.
        field.AddAttractors();
        field.root.Update(kFrame);
    }
    PerParticle(state, field.Live());
}
BENCHMARK(BM_ParticleUpdate)->Unit(benchmark::kMillisecond);

// No update runs in the loop, so the same particles are turned into quads each time and only the
// building is timed.
void BM_ParticleQuads(benchmark::State& state)
{
    ParticleField field;
    for (auto _ : state)
        field.Draw();
    PerParticle(state, field.Live());
}
BENCHMARK(BM_ParticleQuads)->Unit(benchmark::kMillisecond);

void BM_ParticleFrame(benchmark::State& state)
{
    ParticleField field;
    for (auto _ : state) {
        field.AddAttractors();
        field.root.Update(kFrame);
        field.Draw();
    }
    PerParticle(state, field.Live());
}
BENCHMARK(BM_ParticleFrame)->Unit(benchmark::kMillisecond);

// The first update after a restart of an emitter with one second of
// warm-up: 100 steps of its whole pool.
void BM_WarmupFirstUpdate(benchmark::State& state)
{
    std::unique_ptr<SpriteEmitter> e(SpriteEmitter::Create(Files().warmup.c_str()));
    for (auto _ : state) {
        // Without the Reset only the first iteration would pay for the warm-up, and the rest would
        // time a plain update. The Reset itself is timed too.
        e->Reset();
        e->Update(kFrame);
    }
    state.counters["particles"] = double(e->ActiveCount());
}
BENCHMARK(BM_WarmupFirstUpdate)->Unit(benchmark::kMicrosecond);

// 64 beams of 32 lines, living about three frames each.
void BM_Lightning(benchmark::State& state)
{
    format::BeamEmitter description;
    description.shader = Files().shader;
    description.beamCount = 64;
    description.lineCount = 32;
    description.randomness = 1.0f;
    // The base time alone is 1.8 frames of 1/60 second, and with the whole random part added 3.6,
    // so beams are regenerated again and again within the loop.
    description.timeToLiveBase = 0.03f;
    description.timeToLiveRandom = 0.03f;
    description.beamStart.radius = 0.3f;
    description.beamEnd.radius = 0.1f;
    Lightning lightning(description, nullptr);
    // Both ends are set before the first Update. The beams stand upright, 20 units tall and one
    // unit apart.
    for (int b = 0; b < lightning.BeamCount(); ++b) {
        lightning.SetBeamStart(b, Vector3(float(b), 0, -50));
        lightning.SetBeamEnd(b, Vector3(float(b), 20, -50));
    }
    for (auto _ : state) {
        lightning.Update(kFrame);
        RenderList list;
        lightning.PrepareRender(&Files().camera, &list);
        benchmark::DoNotOptimize(lightning.GetMesh().positions.data());
    }
    // Read after the loop, so it is the size of the last strip mesh built.
    state.counters["vertices"] = double(lightning.GetMesh().positions.size());
}
BENCHMARK(BM_Lightning)->Unit(benchmark::kMicrosecond);

} // namespace
