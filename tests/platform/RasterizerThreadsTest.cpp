#include "platform/RasterizerThreads.h"

#include <gtest/gtest.h>

namespace {

struct ThreadsCase {
    int width, height, processors;
    int threads; // 0: Mesa's own count
};

// Four threads per 800 x 600 pixels, rounded up; none asked for where the
// processors are no more, since Mesa then starts no more than that itself.
TEST(RasterizerThreads, FourPerEightHundredBySixHundredPixelsBelowTheProcessors)
{
    const ThreadsCase cases[] = {
        {800, 600, 15, 4},   {800, 600, 5, 4},  {800, 600, 4, 0},     {800, 600, 2, 0},
        {1024, 768, 15, 7},  {1920, 1080, 15, 0}, {1920, 1080, 32, 18}, {320, 200, 8, 1},
        {0, 0, 8, 1},        {-800, 600, 8, 1},  {800, 600, 1, 0},
    };
    for (const ThreadsCase& c : cases)
        EXPECT_EQ(platform::RasterizerThreadsFor(c.width, c.height, c.processors), c.threads)
            << c.width << " x " << c.height << " on " << c.processors << " processors";
}

} // namespace
