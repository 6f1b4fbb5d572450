/*
 * Checks the String class by calling it and comparing the text that comes out. Operations with
 * many small inputs are driven by tables of cases, each table feeding one parameterised body, so a
 * new input is one more row. The other tests run short sequences in which a later call works on
 * the text an earlier one left behind. The test of cut results also captures the log, so it
 * depends on the exact wording of the message.
 */
#include "core/String.h"
#include "LogCapture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(StringTest, FormatBuildsTextAndMayReadItsOwnText)
{
    String s;
    s.Format("%s-%i", "a", 3);
    EXPECT_EQ(s, "a-3");
    // Both arguments point into the string that is being rewritten, so the new text has to be
    // complete before the old one is replaced.
    s.Format("%s/%s", s.c_str(), s.c_str());
    EXPECT_EQ(s, "a-3/a-3");
}

TEST(StringTest, FormatCutsAtTheBufferSizeAndSaysSo)
{
    testing_support::LogCapture log;
    const std::string longText(5000, 'x');
    String s;
    s.Format("%s!", longText.c_str());
    // The 5000 letters and the '!' make 5001 characters, of which the first 2047 are kept, so the
    // '!' is among those lost.
    EXPECT_EQ(s.length(), 2047u);
    EXPECT_EQ(s, String(std::string(2047, 'x')));
    EXPECT_TRUE(log.Contains("String::Format : A text of 5001 characters was cut to 2047 (format '%s!')"))
        << log.Text();
    // A result that fits is no news.
    const testing_support::LogCapture quiet;
    s.Format("%s", std::string(2047, 'y').c_str());
    EXPECT_EQ(s.length(), 2047u);
    EXPECT_EQ(quiet.Text(), "");
}

struct ReplaceCase {
    const char* text;
    const char* from;
    const char* to;
    const char* expected;
};

class ReplaceAllTest : public ::testing::TestWithParam<ReplaceCase> {};

TEST_P(ReplaceAllTest, ReplacesEachOccurrenceOnce)
{
    const ReplaceCase& c = GetParam();
    String s(c.text);
    s.ReplaceAll(c.from, c.to);
    EXPECT_EQ(s, c.expected);
}

// The search goes on behind the inserted text: in "aa" with "a" to "ba" each original letter is
// replaced once, giving "baba", although the new text contains "a" again. An empty search text
// changes nothing.
INSTANTIATE_TEST_SUITE_P(Cases, ReplaceAllTest,
    ::testing::Values(ReplaceCase{"a\\b\\\\c", "\\", "/", "a/b//c"},
                      ReplaceCase{"GL_A GL_B", " ", "\n", "GL_A\nGL_B"},
                      // Replacements that would loop or rescan their own text.
                      ReplaceCase{"aaa", "a", "a", "aaa"},
                      ReplaceCase{"xax", "a", "aa", "xaax"},
                      ReplaceCase{"aa", "a", "ba", "baba"},
                      ReplaceCase{"abab", "ab", "", ""},
                      ReplaceCase{"a", "a", "", ""},
                      ReplaceCase{"abc", "", "x", "abc"},
                      ReplaceCase{"", "a", "b", ""}));

struct TrimCase {
    std::string text;
    std::string expected;
};

class TrimTest : public ::testing::TestWithParam<TrimCase> {};

TEST_P(TrimTest, RemovesBlankBytesAtBothEnds)
{
    String s(GetParam().text);
    s.Trim();
    EXPECT_EQ(s.Std(), GetParam().expected);
}

// Blank covers more than white space here: the leading 0x01 and the trailing 0xE9 go, while 0x7F
// stays. Blanks between words are kept.
INSTANTIATE_TEST_SUITE_P(Cases, TrimTest,
    ::testing::Values(TrimCase{"  abc \t\r\n", "abc"},
                      TrimCase{"   ", ""},
                      TrimCase{"", ""},
                      TrimCase{"abc\xE9", "abc"},
                      TrimCase{"\x01 a b \x7F", "a b \x7F"},
                      TrimCase{"x", "x"}));

TEST(StringTest, SplitDropsSeparatorsAndEmptyPieces)
{
    const auto pieces = String("  ab\t\tc ").Split(" \t");
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_EQ(pieces[0], "ab");
    EXPECT_EQ(pieces[1], "c");
    EXPECT_TRUE(String(" \t ").Split(" \t").empty());
    // The explicit length of 8 carries the zero byte into the String. Split() ends there, so "d"
    // and "e" never become pieces.
    const auto cut = String(std::string("ab c\0d e", 8)).Split(" ");
    ASSERT_EQ(cut.size(), 2u);
    EXPECT_EQ(cut[1], "c");
}

struct NumberCase {
    const char* text;
    bool isNumber;
    double value;
};

class NumberTest : public ::testing::TestWithParam<NumberCase> {};

TEST_P(NumberTest, IsNumberAndToFloat)
{
    const NumberCase& c = GetParam();
    EXPECT_EQ(String(c.text).IsNumber(), c.isNumber) << c.text;
    EXPECT_DOUBLE_EQ(String(c.text).ToFloat(), c.value) << c.text;
}

// The two calls answer different questions. "+5" and ".5" are no numbers to IsNumber() yet
// ToFloat() reads them, while "0x10" and "1e999" pass IsNumber() and read as 0.
INSTANTIATE_TEST_SUITE_P(Cases, NumberTest,
    ::testing::Values(NumberCase{"-3x", true, -3.0},
                      NumberCase{"x3", false, 0.0},
                      NumberCase{"+5", false, 5.0},
                      NumberCase{".5", false, 0.5},
                      NumberCase{"-", false, 0.0},
                      NumberCase{"", false, 0.0},
                      NumberCase{"  12.25abc", false, 12.25},
                      NumberCase{"7", true, 7.0},
                      NumberCase{"1.5e2", true, 150.0},
                      NumberCase{"nan", false, 0.0},
                      NumberCase{"inf", false, 0.0},
                      NumberCase{"0x10", true, 0.0},
                      NumberCase{"1e999", true, 0.0}));

TEST(StringTest, CaseChangesOnlyAsciiLetters)
{
    // 0xE9 and 0xC9 are one letter in two cases in Latin-1, and '{' follows 'z' in ASCII, so a
    // range that reaches too far would show.
    String s("aZ09-_\xE9\xC9{");
    s.ToUpper();
    EXPECT_EQ(s, "AZ09-_\xE9\xC9{");
    s.ToLower();
    EXPECT_EQ(s, "az09-_\xE9\xC9{");
}

TEST(StringTest, ConcatenationLeavesOperandsUnchanged)
{
    const String a("ab");
    const String b = a + 'c' + "de" + String("f");
    EXPECT_EQ(a, "ab");
    EXPECT_EQ(b, "abcdef");
    String c(b.c_str(), 2);
    c += 'x';
    c += std::string("y");
    EXPECT_EQ(c, "abxy");
    EXPECT_TRUE(String("a") < String("b"));
}

} // namespace
