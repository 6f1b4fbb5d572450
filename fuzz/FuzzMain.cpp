// The libFuzzer entry of one target, chosen when the program is built.
#include "fuzz/FuzzTarget.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>

#include <sys/syscall.h>
#include <unistd.h>

namespace {

const FuzzTarget& Target()
{
    static const FuzzTarget* target = FindFuzzTarget(VORLIX_FUZZ_TARGET);
    if (!target) {
        std::fprintf(stderr, "no fuzz target named %s\n", VORLIX_FUZZ_TARGET);
        std::abort();
    }
    return *target;
}

// libFuzzer finds a slow input when its SIGALRM lands on the thread that runs
// the input; the process-wide timer it sets may wake any thread instead (its
// own RSS watcher, a driver's thread), which ignores it, and a slow input
// then goes unreported. A timer aimed at this thread wakes it every second,
// so that its alarm handler sees every input that runs too long. Nothing is
// armed when no handler is installed (-timeout=0), where SIGALRM would end
// the program.
void AimAlarmsAtThisThread()
{
    struct sigaction current = {};
    if (sigaction(SIGALRM, nullptr, &current) != 0 || current.sa_handler == SIG_DFL || current.sa_handler == SIG_IGN)
        return;
    sigevent event = {};
    event.sigev_notify = SIGEV_THREAD_ID;
    event.sigev_signo = SIGALRM;
    event._sigev_un._tid = pid_t(syscall(SYS_gettid));
    timer_t timer;
    if (timer_create(CLOCK_MONOTONIC, &event, &timer) != 0) {
        std::perror("vorlix fuzz: no alarm timer for the fuzzing thread");
        return;
    }
    itimerspec period = {};
    period.it_interval.tv_sec = 1;
    period.it_value.tv_sec = 1;
    if (timer_settime(timer, 0, &period, nullptr) != 0)
        std::perror("vorlix fuzz: the alarm timer of the fuzzing thread does not start");
}

} // namespace

// With VORLIX_FUZZ_SHIPPED_SEEDS naming a folder, the program copies the
// shipped files of its kind there and ends (scripts/fuzz seeds its corpus so).
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    const char* folder = std::getenv("VORLIX_FUZZ_SHIPPED_SEEDS");
    if (!folder || !*folder)
        return 0;
    std::error_code error;
    for (const std::string& seed : ShippedSeeds(Target())) {
        // Files of one name in several folders stay apart.
        std::string name = seed;
        for (char& c : name)
            if (c == '/')
                c = '_';
        std::filesystem::copy_file(seed, std::filesystem::path(folder) / name,
                                   std::filesystem::copy_options::overwrite_existing, error);
    }
    std::exit(0);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The first input runs after libFuzzer has installed its handlers.
    static const bool aimed = (AimAlarmsAtThisThread(), true);
    (void)aimed;
    Target().run(data, size);
    return 0;
}
