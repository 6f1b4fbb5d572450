// What a player waits for and what the idle program costs, at the settings a
// first start writes (no ViewSettings.xml yet: 800 x 600, anti-aliasing 2,
// frames paced): the start-up through the real application view to its first
// frame; once the splash has run its course, 300 frames of the idle menu;
// the first level from the tile click (StartGame, as the menu's start
// request runs it) to the first frame of play with the loading screen
// installed; then 300 frames of play. Reports seconds, the files the
// load opened (all and distinct), the loading frames drawn, the longest
// frame from the click through the first ten frames of play (what a player
// waits with nothing new on the screen), frames a second,
// the processor cores kept busy (processor time over wall time) and the
// resident memory in play, and the processor time per frame of the idle
// menu and of play, and the window it got. Each run is one fresh process:
// repeat the program for several samples. Needs an X display (xvfb-run) and
// the built package. With VORLIX_BENCH_TRACE set, each file the load opens
// and each frame from the click go to standard error with their time.
#include "core/FileLoadListener.h"
#include "core/Log.h"
#include "core/PackageList.h"
#include "game/EntityPools.h"
#include "game/Model.h"
#include "render/OGL.h"
#include "texscript/TextureScriptingUnit.h"
#include "view/QalView.h"
#include "view/visuals/EffectInstances.h"
#include "view/visuals/PresentationTables.h"

#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <map>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

using SteadyClock = std::chrono::steady_clock;

double Since(SteadyClock::time_point start)
{
    return std::chrono::duration<double>(SteadyClock::now() - start).count();
}

double ProcessSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) * 1e-6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// The processor time of the calling thread.
double ThreadSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

double ResidentMegabytes()
{
    std::ifstream status("/proc/self/status");
    std::string word;
    while (status >> word)
        if (word == "VmRSS:") {
            double kilobytes = 0.0;
            status >> kilobytes;
            return kilobytes / 1024.0;
        }
    return 0.0;
}

bool Tracing()
{
    return std::getenv("VORLIX_BENCH_TRACE") != nullptr;
}

// Counts the files opened and hands each on to the loading screen.
class CountingListener final : public FileLoadListener {
public:
    explicit CountingListener(FileLoadListener* next) : m_next(next) {}
    void OnFileLoad(const String& fileName) override
    {
        ++opened;
        ++distinct[fileName.c_str()];
        if (Tracing())
            std::fprintf(stderr, "%9.3f ms  %s\n", Since(m_start) * 1000.0, fileName.c_str());
        if (m_next)
            m_next->OnFileLoad(fileName);
    }
    int opened = 0;
    std::map<std::string, int> distinct;

private:
    FileLoadListener* m_next;
    SteadyClock::time_point m_start = SteadyClock::now();
};

// The frame timer of the application: measured seconds since the last
// sample. Every frame samples it once as it begins, the application's and
// the loading screen's alike; while `starts` is set it keeps when.
class FrameTimer {
public:
    double Sample()
    {
        const SteadyClock::time_point now = SteadyClock::now();
        const double dt = std::chrono::duration<double>(now - m_last).count();
        m_last = now;
        if (starts) {
            if (Tracing())
                std::fprintf(stderr, "%9.3f ms  (frame)\n",
                             std::chrono::duration<double, std::milli>(now - starts->front()).count());
            starts->push_back(now);
        }
        return dt;
    }
    std::vector<SteadyClock::time_point>* starts = nullptr;

private:
    SteadyClock::time_point m_last = SteadyClock::now();
};

// The longest time from one frame's start to the next, in milliseconds.
double LongestFrameMs(const std::vector<SteadyClock::time_point>& starts)
{
    double longest = 0.0;
    for (size_t i = 1; i < starts.size(); ++i) {
        const double ms = std::chrono::duration<double, std::milli>(starts[i] - starts[i - 1]).count();
        if (Tracing())
            std::fprintf(stderr, "frame %zu: %.1f ms\n", i, ms);
        longest = std::max(longest, ms);
    }
    return longest;
}

struct Frames {
    double fps = 0.0;
    double cores = 0.0;
    // Processor milliseconds a frame, whatever the pacing leaves idle: the
    // process's, and the main thread's.
    double cpuMs = 0.0;
    double mainMs = 0.0;
};

void BM_StartUpLevelLoadAndIdle(benchmark::State& state)
{
    for (auto _ : state) {
        const fs::path root = fs::temp_directory_path() / ("vorlix-load-bench-" + std::to_string(getpid()));
        fs::create_directories(root / "work");
        setenv("XDG_DATA_HOME", root.c_str(), 1);
        setenv("ALSOFT_DRIVERS", "null", 0);
        const fs::path old = fs::current_path();
        fs::current_path(root / "work");

        const SteadyClock::time_point launch = SteadyClock::now();
        Log::Create((root / "Vorlix.log").c_str());
        BuildEntityPools();
        BuildPresentationTables();
        TextureScriptingUnit::Register();
        if (!PackageList::Instance().Add(VORLIX_DATA_CONTENT)) {
            state.SkipWithError("no data package at " VORLIX_DATA_CONTENT);
            return;
        }
        std::unique_ptr<Model> model(Model::Create());
        FrameTimer timer;
        String error;
        std::unique_ptr<QalView> view(QalView::Create(model.get(), error, [&timer] { return timer.Sample(); }));
        if (!view) {
            state.SkipWithError(error.empty() ? "no view" : error.c_str());
            return;
        }
        // One frame of the application's loop, its frame time measured.
        const auto frame = [&] {
            const float dt = float(timer.Sample());
            model->Update(dt);
            return view->Update(dt);
        };
        frame();
        const double startUp = Since(launch);

        const auto run = [&](int count) {
            Frames result;
            const double cpu0 = ProcessSeconds();
            const double main0 = ThreadSeconds();
            const SteadyClock::time_point wall0 = SteadyClock::now();
            for (int i = 0; i < count; ++i)
                frame();
            const double wall = Since(wall0);
            const double cpu = ProcessSeconds() - cpu0;
            result.mainMs = (ThreadSeconds() - main0) * 1000.0 / count;
            result.fps = wall > 0.0 ? count / wall : 0.0;
            result.cores = wall > 0.0 ? cpu / wall : 0.0;
            result.cpuMs = cpu * 1000.0 / count;
            return result;
        };
        // The splash runs its course; then the idle main menu.
        while (view->GetSplashScreen())
            frame();
        run(30);
        const Frames menu = run(300);

        CountingListener counter(view->GetLoadingScreen());
        FileLoadListener::Set(&counter);
        const int loadingFrames0 = view->GetLoadingScreen()->GetFramesShown();
        // The click ends a menu frame: the next frame to show begins there.
        std::vector<SteadyClock::time_point> frameStarts;
        const SteadyClock::time_point click = SteadyClock::now();
        frameStarts.push_back(click);
        timer.starts = &frameStarts;
        const bool started = view->StartGame("data/levels/level01.lvl");
        frame();
        const double load = Since(click);
        FileLoadListener::Set(view->GetLoadingScreen());
        // The first frames of play draw for the first time what the load made.
        for (int i = 0; i < 10; ++i)
            frame();
        timer.starts = nullptr;
        frameStarts.push_back(SteadyClock::now());
        const double longestFrame = LongestFrameMs(frameStarts);
        if (!started || !view->GetGameView()) {
            state.SkipWithError("level 1 did not start");
            return;
        }
        // The files opened more than once, for whoever looks for waste.
        for (const auto& entry : counter.distinct)
            if (entry.second > 1)
                std::fprintf(stderr, "opened %d times: %s\n", entry.second, entry.first.c_str());
        GLint samples = -1;
        glGetIntegerv(GL_SAMPLES, &samples);

        // Play with the ball resting on the pad, as a player sees the level
        // before the launch; the countdown and its texts run.
        const Frames play = run(300);
        const double resident = ResidentMegabytes();

        state.counters["startup_s"] = startUp;
        state.counters["load_s"] = load;
        state.counters["load_files"] = counter.opened;
        state.counters["load_distinct"] = double(counter.distinct.size());
        state.counters["load_frames"] = view->GetLoadingScreen()->GetFramesShown() - loadingFrames0;
        state.counters["load_longest_frame_ms"] = longestFrame;
        state.counters["play_fps"] = play.fps;
        state.counters["play_cores"] = play.cores;
        state.counters["play_cpu_ms"] = play.cpuMs;
        state.counters["play_main_ms"] = play.mainMs;
        state.counters["play_rss_mb"] = resident;
        state.counters["menu_fps"] = menu.fps;
        state.counters["menu_cores"] = menu.cores;
        state.counters["menu_cpu_ms"] = menu.cpuMs;
        state.counters["menu_main_ms"] = menu.mainMs;
        state.counters["samples"] = samples;
        state.counters["width"] = rnd::OGL::GetInstance().Width();
        state.counters["height"] = rnd::OGL::GetInstance().Height();
        state.counters["fullscreen"] = rnd::OGL::GetInstance().IsFullscreen() ? 1 : 0;

        view.reset();
        model.reset();
        EffectInstances::Get().Clear();
        PackageList::Instance().Clear();
        fs::current_path(old);
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }
}
BENCHMARK(BM_StartUpLevelLoadAndIdle)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
