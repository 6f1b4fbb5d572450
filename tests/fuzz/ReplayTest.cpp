#include "fuzz/FuzzTarget.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Longer than any parser may take for one file; the fuzz programs call an
// input that runs this long a hang as well.
constexpr double kMaxSeconds = 20.0;

std::vector<uint8_t> ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Runs one file through the target; false when it took too long.
bool RunWithinTime(const FuzzTarget& target, const std::string& path, bool& accepted)
{
    const std::vector<uint8_t> bytes = ReadBytes(path);
    const auto start = std::chrono::steady_clock::now();
    accepted = target.run(bytes.data(), bytes.size());
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    return took.count() < kMaxSeconds;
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
        EXPECT_TRUE(RunWithinTime(target, seed, accepted)) << "took " << kMaxSeconds << " s or more";
        EXPECT_TRUE(accepted);
    }
    for (const std::string& input : FilesBelow(Folder("crashes", target))) {
        SCOPED_TRACE(input);
        bool accepted = false;
        EXPECT_TRUE(RunWithinTime(target, input, accepted)) << "took " << kMaxSeconds << " s or more";
    }
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzReplay, ::testing::ValuesIn(FuzzTargets()),
                         [](const ::testing::TestParamInfo<FuzzTarget>& info) { return std::string(info.param.name); });

} // namespace
