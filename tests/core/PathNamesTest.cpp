/*
 * Checks which file names may be opened as data. A table of names goes through IsSafeDataPath,
 * where both slash styles count as separators and only a whole ".." step is refused, so
 * "data/a..b.xml" passes. A second test runs CheckDataPath, which gives the same kind of verdict
 * but also logs a refusal under its caller's name.
 */
#include "core/PathNames.h"

#include "LogCapture.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

using testing_support::LogCapture;

namespace {

struct PathCase {
    std::string name;
    bool safe;
};

// GoogleTest finds this overload by argument type and prints the name instead of the struct's raw
// bytes.
void PrintTo(const PathCase& c, std::ostream* out)
{
    *out << c.name;
}

class SafeDataPathTest : public ::testing::TestWithParam<PathCase> {};

TEST_P(SafeDataPathTest, RefusesAbsoluteNamesAndParentSteps)
{
    EXPECT_EQ(IsSafeDataPath(String(GetParam().name)), GetParam().safe) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(Cases, SafeDataPathTest,
                         ::testing::Values(PathCase{"data/levels/level1.xml", true},
                                           PathCase{"data\\levels\\level1.xml", true},
                                           PathCase{"data/a..b.xml", true}, PathCase{"./data/x.xml", true},
                                           PathCase{"/etc/passwd", false}, PathCase{"\\share\\x", false},
                                           PathCase{"C:\\game\\x.xml", false}, PathCase{"c:x.xml", false},
                                           PathCase{"data/../../x.xml", false},
                                           PathCase{"data\\..\\x.xml", false}, PathCase{"..", false},
                                           PathCase{"data/..", false},
                                           // The system would open only the part before the NUL.
                                           PathCase{std::string("data/levels/a.lvl\0", 18), false}));

TEST(CheckDataPathTest, LogsTheRefusal)
{
    LogCapture log;
    EXPECT_TRUE(CheckDataPath("data/level.xml", "Level::Load"));
    EXPECT_FALSE(CheckDataPath("../level.xml", "Level::Load"));
    // Comparing the whole log also proves that the accepted name wrote nothing.
    EXPECT_EQ(log.Text(), "Level::Load : Refused file name '../level.xml'\r\n");
}

} // namespace
