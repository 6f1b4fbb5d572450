/*
 * Turns a window size and the count of usable processors into a value for LP_NUM_THREADS, which is
 * left unset when no limit is needed.
 */
#include "platform/RasterizerThreads.h"

#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

namespace platform {

namespace {

constexpr double kPixelsPerFourThreads = 800.0 * 600.0;

// The processors this process may run on, which a thread count beyond
// would only share.
int UsableProcessors()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof(set), &set) == 0 && CPU_COUNT(&set) > 0)
        return CPU_COUNT(&set);
    const long online = sysconf(_SC_NPROCESSORS_ONLN);
    return online > 0 ? int(online) : 1;
}

} // namespace

int RasterizerThreadsFor(int width, int height, int processors)
{
    const double pixels = double(width > 0 ? width : 0) * double(height > 0 ? height : 0);
    // Rounded up: 1024 x 768 gives 4 * 786432 / 480000 = 6.55, so 7 threads. With 8 processors the
    // answer is 7, with 7 it is 0. An empty window counts as 1.
    const int wanted = std::max(1, int(std::ceil(4.0 * pixels / kPixelsPerFourThreads)));
    return wanted < processors ? wanted : 0;
}

void ChooseRasterizerThreads(int width, int height)
{
    if (std::getenv("LP_NUM_THREADS"))
        return;
    const int threads = RasterizerThreadsFor(width, height, UsableProcessors());
    if (threads > 0)
        setenv("LP_NUM_THREADS", std::to_string(threads).c_str(), 0);
}

} // namespace platform
