// Whole frames of the playing view in an 800 x 600 window: the game's
// update, the view's input, update and drawing, and the swap, over the first
// shipped level and over a field filled with bricks up to the pool's 2,048
// with 16 balls in play, each at the shipped settings (the 2 samples of
// multisampling a first start's ViewSettings.xml asks for) and without
// multisampling. Each run plays 600 frames of 1/60 s and reports the median
// and 95th-percentile wall time of a frame, the processor time a frame took
// on average (which a busy machine disturbs least) and the processor cores
// the process kept busy meanwhile (processor time over wall time). Needs an
// X display (xvfb-run) and the built data package.
// The moving levels: shipped levels whose brick groups move, played with
// the ball resting on the pad (so that no brick breaks and the count stays),
// once as shipped and once with every group held where it starts, the same
// bricks standing still. Each also reports the buffer objects made and
// deleted and the meshes made per frame, and with VORLIX_BENCH_PIXELS set
// a fingerprint of every frame's pixels (read back, which costs time of its
// own), by which two builds show the same picture or not.
#include "core/Log.h"
#include "core/PackageList.h"
#include "game/Ball.h"
#include "game/Brick.h"
#include "game/BrickGroup.h"
#include "game/EntityPools.h"
#include "game/Game.h"
#include "game/Model.h"
#include "gui/InputDevices.h"
#include "platform/MasterVolume.h"
#include "gui/InputState.h"
#include "render/ExtensionHandler.h"
#include "render/Mesh.h"
#include "render/OGL.h"
#include "render/RenderList.h"
#include "sound/SoundDevice.h"
#include "sound/SoundManager.h"
#include "texscript/TextureScriptingUnit.h"
#include "view/playing/PlayerSettings.h"
#include "view/playing/QalGame.h"
#include "view/visuals/EffectInstances.h"
#include "view/visuals/PresentationTables.h"

#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr int kFrames = 600;

// The frames of one run: kFrames, or fewer where VORLIX_BENCH_FRAMES says so
// (the test run only checks that every case still plays).
int FramesToPlay()
{
    const char* frames = std::getenv("VORLIX_BENCH_FRAMES");
    const int asked = frames ? std::atoi(frames) : 0;
    return asked > 0 ? std::min(asked, kFrames) : kFrames;
}
constexpr float kDt = 1.0f / 60.0f;
// The multisampling a first start writes to ViewSettings.xml.
constexpr int kShippedSamples = 2;

struct BenchSettings final : PlayerSettings {
    float GetMusicVolume() const override { return 0.5f; }
    float GetEffectsVolume() const override { return 0.5f; }
    float GetKeySensitivity() const override { return 1.0f; }
    float GetMouseSensitivity() const override { return 1.0f; }
};

// No key is ever down; the cursor rests in the middle.
class IdleDevices final : public InputDevices {
public:
    int16_t AsyncKeyState(int) override { return 0; }
    int16_t KeyScan(char) override { return -1; }
    Vector2 GetCursor() override { return Vector2(0.5f, 0.5f); }
    void SetCursor(const Vector2&) override {}
    bool IsFullscreen() override { return false; }
};

// The run leaves the system's volume alone.
class NoMixer final : public platform::MasterVolume {
public:
    unsigned DeviceCount() const override { return 0; }
    bool Open() override { return false; }
    bool FindVolumeControl(std::string&, std::string&, int64_t&, int64_t&) override { return false; }
    bool GetVolume(int64_t&) override { return false; }
    bool SetVolume(int64_t) override { return false; }
    void Close() override {}
};

double ProcessSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) * 1e-6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Counts the buffer objects the renderer asks the driver to make and to
// delete, by standing in for the extension's entry points.
struct BufferCalls {
    BufferCalls()
    {
        gen = rnd::ExtensionHandler::glGenBuffersARB;
        del = rnd::ExtensionHandler::glDeleteBuffersARB;
        made = deleted = 0;
        if (gen && del) {
            rnd::ExtensionHandler::glGenBuffersARB = &Gen;
            rnd::ExtensionHandler::glDeleteBuffersARB = &Delete;
        }
    }
    ~BufferCalls()
    {
        if (gen && del) {
            rnd::ExtensionHandler::glGenBuffersARB = gen;
            rnd::ExtensionHandler::glDeleteBuffersARB = del;
        }
    }
    static void APIENTRY Gen(GLsizei n, GLuint* ids)
    {
        made += n;
        gen(n, ids);
    }
    static void APIENTRY Delete(GLsizei n, const GLuint* ids)
    {
        for (GLsizei i = 0; i < n; ++i)
            deleted += ids[i] != 0;
        del(n, ids);
    }
    static inline PFNGLGENBUFFERSARBPROC gen = nullptr;
    static inline PFNGLDELETEBUFFERSARBPROC del = nullptr;
    static inline long made = 0;
    static inline long deleted = 0;
};

// The program's start-up, in scratch folders, with the model, a game on the
// level (the first one unless named) and the playing view attached; the
// view is past its level start.
class Session {
public:
    explicit Session(int samples, const char* levelFile = "data/levels/level01.lvl")
    {
        const fs::path root = fs::temp_directory_path() / ("vorlix-playing-bench-" + std::to_string(getpid()));
        m_root = root;
        fs::create_directories(root / "work");
        setenv("XDG_DATA_HOME", root.c_str(), 1);
        setenv("ALSOFT_DRIVERS", "null", 0);
        Log::Create((root / "Vorlix.log").c_str());
        // Frames as fast as they come: the swap does not wait for the
        // display's next refresh.
        rnd::OGL::GetInstance().SetFramePacing(false);
        error = rnd::OGL::GetInstance().Initiate("Vorlix", 800, 600, 32, false, samples, 0, 101).Std();
        if (!error.empty())
            return;
        TextureScriptingUnit::Register();
        if (SoundDevice::Get().Open()) {
            SoundManager::Create(&m_mixer);
            SoundManager::Get()->Init(nullptr);
        }
        BuildPresentationTables();
        if (!PackageList::Instance().Add(VORLIX_DATA_CONTENT)) {
            error = "no data package at " VORLIX_DATA_CONTENT;
            return;
        }
        m_old = fs::current_path();
        fs::current_path(root / "work");
        model = Model::Create();
        game = model->CreateGame(levelFile);
        if (!game) {
            error = std::string("no game on ") + levelFile;
            return;
        }
        view = QalGame::Create(game, game, &m_settings);
        if (!view || !model->AttachToGame(view.get())) {
            error = "no playing view";
            return;
        }
        view->Set(StateFlags::All);
        input = std::make_unique<InputState>(std::make_unique<IdleDevices>());
        // The skipped first frame, then the continue that starts play.
        Frame();
        game->SetInputFlags(GAME_INPUT_LAUNCH | GAME_INPUT_CONTINUE);
        view->SetLevelStartPhase(LevelStartPhase{0.0f, 0, 0});
    }
    ~Session()
    {
        if (view && model)
            model->RemoveFromGame(view.get());
        view.reset();
        model.reset();
        EffectInstances::Get().Clear();
        PackageList::Instance().Clear();
        SoundManager::Destroy();
        SoundDevice::Get().Close();
        rnd::OGL::GetInstance().Terminate();
        if (!m_old.empty())
            fs::current_path(m_old);
        std::error_code ignored;
        fs::remove_all(m_root, ignored);
    }

    // One frame as the application view runs it, with a player that keeps
    // the pad under the lowest ball and launches every ball it holds, or
    // (launching false) lets the ball rest on the pad.
    void Frame(bool launch = true)
    {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        if (!launch) {
            game->SetInputFlags(0);
            model->Update(kDt);
            input->Update(kDt);
            view->SetFrameTime(kDt);
            view->HandleInput(StateFlags::All, *input);
            view->Update(kDt, list, true);
            list.Execute(kDt);
            rnd::OGL::GetInstance().Swap();
            return;
        }
        const Ball* lowest = nullptr;
        for (const Ball* ball : game->balls)
            if (!lowest || ball->position.y < lowest->position.y)
                lowest = ball;
        if (lowest)
            game->MovePad((lowest->position.x - game->pad.position.x) / game->level.width);
        game->SetInputFlags(GAME_INPUT_LAUNCH | GAME_INPUT_CONTINUE);
        model->Update(kDt);
        input->Update(kDt);
        view->SetFrameTime(kDt);
        view->HandleInput(StateFlags::All, *input);
        view->Update(kDt, list, true);
        list.Execute(kDt);
        rnd::OGL::GetInstance().Swap();
    }

    // Fills the field with steel bricks, which no ball breaks, until the
    // pool is empty, and puts 16 balls in flight.
    void FillField()
    {
        const GameDescription& description = game->description;
        int steel = 0;
        for (size_t i = 0; i < description.brickTypes.size(); ++i)
            if (description.brickTypes[i].indestructible)
                steel = int(i);
        Matrix4 placement;
        for (int i = 0; Brick::FreeCount() > 0; ++i) {
            placement.SetIdentity();
            placement.m[12] = 1.0f + 2.0f * float(i % 39);
            placement.m[13] = 22.0f + 1.0f * float((i / 39) % 53);
            placement.m[14] = float(i / (39 * 53)) * -1.5f;
            game->AddBrick(-1, steel, placement, "", 0);
        }
        // A brick added in play follows its group from where the group
        // stands; put every brick back at its own placement, as the editor
        // does after it adds bricks, or the field would pile up at the
        // group's origin.
        game->ResetGroupTransforms();
        for (int i = 0; i < 16 && Ball::FreeCount() > 0; ++i) {
            Ball* ball = Ball::Create();
            ball->SetPosition(Vector3(5.0f + 4.0f * float(i), 10.0f, 0.0f));
            ball->SetVelocity(Vector3(std::cos(float(i)), 1.0f, 0.0f));
            game->balls.push_back(ball);
            game->BallCreated(ball->id);
        }
    }

    std::string error;
    std::unique_ptr<Model> model;
    Game* game = nullptr;
    std::unique_ptr<QalGame> view;
    std::unique_ptr<InputState> input;
    RenderList list;

private:
    BenchSettings m_settings;
    NoMixer m_mixer;
    fs::path m_root;
    fs::path m_old;
};

void PlayFrames(benchmark::State& state, bool fullField)
{
    for (auto _ : state) {
        Session session(int(state.range(0)));
        if (!session.error.empty()) {
            state.SkipWithError(session.error.c_str());
            return;
        }
        if (fullField)
            session.FillField();
        const int frames = FramesToPlay();
        std::vector<double> ms;
        ms.reserve(size_t(frames));
        const double cpu0 = ProcessSeconds();
        const auto wall0 = std::chrono::steady_clock::now();
        for (int frame = 0; frame < frames; ++frame) {
            const auto t0 = std::chrono::steady_clock::now();
            session.Frame();
            ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
        }
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall0).count();
        const double cpu = ProcessSeconds() - cpu0;
        std::sort(ms.begin(), ms.end());
        state.counters["median_ms"] = ms[ms.size() / 2];
        state.counters["p95_ms"] = ms[std::min(ms.size() - 1, ms.size() * 95 / 100)];
        state.counters["cpu_ms"] = cpu * 1000.0 / frames;
        state.counters["cores"] = wall > 0.0 ? cpu / wall : 0.0;
        state.counters["bricks"] = double(session.game->bricks.size());
        state.counters["balls"] = double(session.game->balls.size());
    }
}

// Shipped levels whose groups move most of their bricks.
const char* const kMovingLevels[] = {"data/levels/storm/05.lvl", "data/levels/storm/07.lvl",
                                     "data/levels/ironworks/02.lvl"};

// FNV-1a over the frame's pixels as the window holds them.
uint64_t PixelPrint(uint64_t hash, std::vector<unsigned char>& pixels)
{
    glReadPixels(0, 0, 800, 600, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    for (unsigned char byte : pixels)
        hash = (hash ^ byte) * 1099511628211ull;
    return hash;
}

void PlayMovingLevel(benchmark::State& state)
{
    const char* level = kMovingLevels[state.range(0)];
    const bool held = state.range(1) != 0;
    const bool prints = std::getenv("VORLIX_BENCH_PIXELS") != nullptr;
    for (auto _ : state) {
        Session session(kShippedSamples, level);
        if (!session.error.empty()) {
            state.SkipWithError(session.error.c_str());
            return;
        }
        if (held)
            for (BrickGroup& group : session.game->level.groups)
                group.animation = -1;
        // The frames that first find the bricks moving join them.
        for (int frame = 0; frame < 3; ++frame)
            session.Frame(false);
        std::vector<Matrix4> start;
        for (const Brick* brick : session.game->bricks)
            start.push_back(brick->GetMatrix());
        const int frames = FramesToPlay();
        std::vector<unsigned char> pixels(prints ? size_t(800) * 600 * 4 : 0);
        uint64_t print = 1469598103934665603ull;
        const BufferCalls calls;
        const uint32_t meshes = Mesh::Constructed();
        std::vector<double> ms;
        const double cpu0 = ProcessSeconds();
        for (int frame = 0; frame < frames; ++frame) {
            const auto t0 = std::chrono::steady_clock::now();
            session.Frame(false);
            ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
            if (prints)
                print = PixelPrint(print, pixels);
        }
        const double cpu = ProcessSeconds() - cpu0;
        size_t moved = 0, i = 0;
        for (const Brick* brick : session.game->bricks)
            moved += i < start.size() && !(brick->GetMatrix() == start[i++]);
        std::sort(ms.begin(), ms.end());
        state.counters["median_ms"] = ms[ms.size() / 2];
        state.counters["cpu_ms"] = cpu * 1000.0 / frames;
        state.counters["bricks"] = double(session.game->bricks.size());
        state.counters["moved"] = double(moved);
        state.counters["buffers_made"] = double(BufferCalls::made) / frames;
        state.counters["buffers_deleted"] = double(BufferCalls::deleted) / frames;
        state.counters["meshes_made"] = double(Mesh::Constructed() - meshes) / frames;
        // Split in two exact halves: a counter is a double.
        if (prints) {
            state.counters["print_hi"] = double(print >> 32);
            state.counters["print_lo"] = double(print & 0xFFFFFFFFu);
        }
    }
}

void BM_PlayingViewLevel01(benchmark::State& state) { PlayFrames(state, false); }
BENCHMARK(BM_PlayingViewLevel01)
    ->ArgName("samples")
    ->Arg(kShippedSamples)
    ->Arg(0)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

void BM_PlayingViewMovingLevel(benchmark::State& state) { PlayMovingLevel(state); }
BENCHMARK(BM_PlayingViewMovingLevel)
    ->ArgNames({"level", "held"})
    ->ArgsProduct({{0, 1, 2}, {0, 1}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

void BM_PlayingViewFullField(benchmark::State& state) { PlayFrames(state, true); }
BENCHMARK(BM_PlayingViewFullField)
    ->ArgName("samples")
    ->Arg(kShippedSamples)
    ->Arg(0)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

} // namespace
