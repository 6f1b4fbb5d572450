#include "platform/RasterizerThreads.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

namespace platform {

namespace {

constexpr double kPixelsPerFourThreads = 800.0 * 600.0;

} // namespace

int RasterizerThreadsFor(int width, int height, int processors)
{
    const double pixels = double(width > 0 ? width : 0) * double(height > 0 ? height : 0);
    const int wanted = std::max(1, int(std::ceil(4.0 * pixels / kPixelsPerFourThreads)));
    return wanted < processors ? wanted : 0;
}

void ChooseRasterizerThreads(int width, int height)
{
    if (std::getenv("LP_NUM_THREADS"))
        return;
    const long processors = sysconf(_SC_NPROCESSORS_ONLN);
    const int threads = RasterizerThreadsFor(width, height, processors > 0 ? int(processors) : 1);
    if (threads > 0)
        setenv("LP_NUM_THREADS", std::to_string(threads).c_str(), 0);
}

} // namespace platform
