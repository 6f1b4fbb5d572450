#include "core/Log.h"

#include <gtest/gtest.h>

// Each test program is its own process, but CTest runs every case alone too,
// so this case sees the log before any Create.
TEST(LogBeforeCreateTest, CallsAreHarmlessWithoutALog)
{
    if (Log::Get() != nullptr)
        GTEST_SKIP() << "another case of this run created the log";
    Log::Write("x");
    Log::Printf("%d", 1);
    Log::Clear();
    Log::WriteLastError("y");
    EXPECT_EQ(Log::Get(), nullptr);
}
