#include "fuzz/FuzzTarget.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iterator>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

// The processor time one file may take under this build's sanitizers: a
// parser that takes longer for one file is at fault (the fuzz programs call
// an input that runs 20 s a hang). Processor time, so that a machine loaded
// many times over does not make a good file fail.
constexpr double kMaxCpuSeconds = 10.0;
// A file still running after this much real time hangs: the program ends
// at once with the file's name rather than waiting for it.
constexpr double kHangSeconds = 300.0;

double ProcessCpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

// Watches the file being run from a thread of its own and ends the program,
// naming the file, when it runs past kHangSeconds.
class HangWatch {
public:
    HangWatch() : m_thread([this] { Watch(); }) {}
    ~HangWatch()
    {
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_stop = true;
        }
        m_changed.notify_all();
        m_thread.join();
    }
    HangWatch(const HangWatch&) = delete;
    HangWatch& operator=(const HangWatch&) = delete;

    void Start(const std::string& path)
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_path = path;
        m_deadline = std::chrono::steady_clock::now() + std::chrono::seconds(long(kHangSeconds));
        m_running = true;
        ++m_run;
        m_changed.notify_all();
    }
    void Stop()
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_running = false;
        m_changed.notify_all();
    }

private:
    void Watch()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        while (!m_stop) {
            if (!m_running) {
                m_changed.wait(lock);
                continue;
            }
            const unsigned run = m_run;
            const auto over = [&] { return m_stop || !m_running || m_run != run; };
            if (!m_changed.wait_until(lock, m_deadline, over)) {
                std::fprintf(stderr, "%s is still running after %g s: it hangs\n", m_path.c_str(), kHangSeconds);
                std::fflush(stderr);
                std::_Exit(EXIT_FAILURE);
            }
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::string m_path;
    std::chrono::steady_clock::time_point m_deadline;
    bool m_running = false;
    bool m_stop = false;
    unsigned m_run = 0;
    std::thread m_thread;
};

std::vector<uint8_t> ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Runs one file through the target; the processor seconds it took.
double RunTimed(const FuzzTarget& target, const std::string& path, bool& accepted)
{
    static HangWatch watch;
    const std::vector<uint8_t> bytes = ReadBytes(path);
    watch.Start(path);
    const double start = ProcessCpuSeconds();
    accepted = target.run(bytes.data(), bytes.size());
    const double took = ProcessCpuSeconds() - start;
    watch.Stop();
    return took;
}

std::string Folder(const char* kind, const FuzzTarget& target)
{
    return std::string(VORLIX_SOURCE_DIR) + "/fuzz/" + kind + "/" + target.name;
}

class FuzzReplay : public ::testing::TestWithParam<FuzzTarget> {};

// Shipped files and the hand-written seeds are good files of their kind, so
// the parser must take them; every input that once crashed or hung the
// target must run cleanly (the sanitizers end the test at a fault). Each
// finishes in time.
TEST_P(FuzzReplay, SeedsAreAcceptedAndFoundInputsRunCleanly)
{
    const FuzzTarget& target = GetParam();
    std::vector<std::string> seeds = ShippedSeeds(target);
    const std::vector<std::string> written = FilesBelow(Folder("seeds", target));
    seeds.insert(seeds.end(), written.begin(), written.end());
    ASSERT_FALSE(seeds.empty()) << "no seed for " << target.name;
    for (const std::string& seed : seeds) {
        SCOPED_TRACE(seed);
        bool accepted = false;
        EXPECT_LT(RunTimed(target, seed, accepted), kMaxCpuSeconds) << "seconds of processor time";
        EXPECT_TRUE(accepted);
    }
    for (const std::string& input : FilesBelow(Folder("crashes", target))) {
        SCOPED_TRACE(input);
        bool accepted = false;
        EXPECT_LT(RunTimed(target, input, accepted), kMaxCpuSeconds) << "seconds of processor time";
    }
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzReplay, ::testing::ValuesIn(FuzzTargets()),
                         [](const ::testing::TestParamInfo<FuzzTarget>& info) { return std::string(info.param.name); });

} // namespace
