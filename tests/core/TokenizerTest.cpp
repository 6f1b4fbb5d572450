/*
 * Checks how a text becomes tokens in two stages: directives between hash signs are expanded
 * first, and the result is then cut into words with line numbers. Text can enter through
 * Process(), through SetText() or through Tokenizer::Open(), which runs both stages on a file.
 * Tests that look at messages point the log at a file in their own temporary folder before they
 * start reading. Tests with included files also move the working folder there, since included
 * names are relative to it.
 */
#include "core/Log.h"
#include "core/Preprocessor.h"
#include "core/Tokenizer.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

using testing_support::ReadWholeFile;
using testing_support::TempFolder;
using testing_support::WriteWholeFile;

namespace {

std::vector<std::string> AllTokens(Tokenizer& t)
{
    std::vector<std::string> tokens;
    // An empty token means the end of the text. The bound of 1000 turns a tokenizer that never
    // gets there into a failed comparison instead of a test that hangs.
    for (int guard = 0; guard < 1000; ++guard) {
        const std::string token = t.NextToken();
        if (token.empty())
            break;
        tokens.push_back(token);
    }
    return tokens;
}

// --- Preprocessor ------------------------------------------------------------

struct ExpandCase {
    // Becomes part of the test's name, so it must be unique within the table and hold only
    // letters, digits and underscores.
    const char* name;
    std::string text;
    std::string expected;
    const char* logged; // the log line expected, or null for none
};

// Each case gets its own fixture and with it a new folder, so the log file read at the end holds
// the messages of that case alone.
class PreprocessorTest : public ::testing::TestWithParam<ExpandCase> {
protected:
    TempFolder m_folder;
};

// A #SetParam leaves nothing behind and a #GetParam leaves a tab and the value, so "#SetParam SIZE
// 4# #GetParam SIZE# x" becomes " \t4 x", the first blank being the one between the directives.
// Values of several words are joined by tabs. A directive that can't be carried out stays in the
// text with its opening hash but without the closing one, while a hash that starts no directive
// disappears.
TEST_P(PreprocessorTest, Expands)
{
    const ExpandCase& c = GetParam();
    Log::Create((m_folder / "test.log").c_str());
    EXPECT_EQ(cmn::Preprocessor::Params().Process(c.text).Std(), c.expected);
    const std::string log = ReadWholeFile(m_folder / "test.log");
    // A case without a message demands an empty log, so an unexpected line fails it just as a
    // wrong text does.
    if (c.logged)
        EXPECT_EQ(log, std::string(c.logged) + "\r\n");
    else
        EXPECT_EQ(log, "");
}

// Parameters live for the whole run, so every case uses its own names.
INSTANTIATE_TEST_SUITE_P(
    Directives, PreprocessorTest,
    ::testing::Values(
        ExpandCase{"SetThenGet", "#SetParam SIZE 4# #GetParam SIZE# x", " \t4 x", nullptr},
        ExpandCase{"ValueOfSeveralWords", "#SetParam MULTI a b#[#GetParam MULTI#]", "[\ta\tb]", nullptr},
        ExpandCase{"FurtherWordsAfterAGet", "#SetParam GLUE 4##GetParam GLUE px em#", "\t4px\tem\t", nullptr},
        ExpandCase{"LaterSetReplaces", "#SetParam TWICE 1##SetParam TWICE 2##GetParam TWICE#", "\t2", nullptr},
        ExpandCase{"UnclosedSetTakesTheRestOfThePiece", "#SetParam OPEN a\nb c##GetParam OPEN#", "\ta\nb\tc",
                   nullptr},
        ExpandCase{"HashAsCharacterDisappears", "a#b # c", "ab  c", nullptr},
        ExpandCase{"DoubleHash", "a##b", "ab", nullptr},
        ExpandCase{"LowerCaseWordIsNoDirective", "#setparam LOW 1# #getparam LOW#", "setparam LOW 1 getparam LOW",
                   nullptr},
        ExpandCase{"LeadingBlankIsNoDirective", "# SetParam BLANK 1#", " SetParam BLANK 1", nullptr},
        ExpandCase{"TooFewWordsStayAsWritten", "#SetParam ONLY# #GetParam# #Include#",
                   "#SetParam ONLY #GetParam #Include", nullptr},
        ExpandCase{"UndefinedParameter", "x #GetParam NOPE# y", "x #GetParam NOPE y",
                   "cmn::Preprocessor::Process : Variable 'NOPE' not defined"},
        ExpandCase{"MissingInclude", "#Include nonexistent/vorlix/m.txt#.",
                   "#Include nonexistent/vorlix/m.txt.",
                   "cmn::Preprocessor::Process : Could not open file 'nonexistent/vorlix/m.txt'"},
        // A name out of the data is never opened, so no line of it reaches
        // the text or the log.
        ExpandCase{"AbsoluteIncludeIsRefused", "#Include /etc/passwd#.", "#Include /etc/passwd.",
                   "cmn::Preprocessor::Process : Refused file name '/etc/passwd'"},
        ExpandCase{"ClimbingIncludeIsRefused", "#Include ../../etc/passwd#.", "#Include ../../etc/passwd.",
                   "cmn::Preprocessor::Process : Refused file name '../../etc/passwd'"},
        ExpandCase{"PlayersFileIncludeIsRefused", "#Include data/model.xml#.", "#Include data/model.xml.",
                   "cmn::Preprocessor::Process : Refused file name 'data/model.xml', the name of one of the "
                   "player's own files"}),
    [](const ::testing::TestParamInfo<ExpandCase>& info) { return info.param.name; });

// Included files are data names: the test's files are named relative to the
// working folder, which is the test's own.
class IncludeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The working folder belongs to the whole process, so the old one has to be noted before
        // it is changed.
        m_oldFolder = std::filesystem::current_path();
        std::filesystem::current_path(m_folder.Path());
        Log::Create((m_folder / "test.log").c_str());
    }
    // Runs even after a failed ASSERT in the test body, and before m_folder is destroyed, so later
    // tests don't start in this test's folder.
    void TearDown() override { std::filesystem::current_path(m_oldFolder); }
    // Returns the bare name, not the full path, so that the result can go straight into an
    // #Include directive or into Open(), both of which resolve it against the working folder.
    std::string Write(const std::string& name, const std::string& text)
    {
        WriteWholeFile(m_folder / name, text);
        return name;
    }
    std::string LogText() const { return ReadWholeFile(m_folder / "test.log"); }

    TempFolder m_folder;
    std::filesystem::path m_oldFolder;
};

TEST_F(IncludeTest, IncludedFilesAreExpandedAndTheirParametersStay)
{
    const std::string inner = Write("inner.txt", "#SetParam FROM_INNER 7#INNER");
    const std::string outer = Write("outer.txt", "A #Include " + inner + "# B #GetParam FROM_INNER#");
    auto t = Tokenizer::Open(outer.c_str());
    ASSERT_TRUE(t);
    // The "7" shows that directives are carried out from left to right across files: the inner
    // file sets the parameter while the outer one is being expanded, in time for the #GetParam
    // behind the include.
    EXPECT_EQ(AllTokens(*t), (std::vector<std::string>{"A", "INNER", "B", "7"}));
    // Still defined for a file read later.
    const std::string later = Write("later.txt", "#GetParam FROM_INNER#");
    t = Tokenizer::Open(later.c_str());
    ASSERT_TRUE(t);
    EXPECT_EQ(AllTokens(*t), (std::vector<std::string>{"7"}));
    EXPECT_EQ(LogText(), "");
}

struct BoundCase {
    const char* name;
    int levels;           // files f0 .. f(levels - 1), each including the next
    int includesPerLevel; // times each file includes the next one
    size_t leafBytes;     // size of the last file
    const char* logged;   // the bound the log line names, or null when the file opens
};

class PreprocessorBoundTest : public IncludeTest, public ::testing::WithParamInterface<BoundCase> {};

// One file's expansion is bounded in size and in includes: past either it
// fails with a log line, and the next file is read as usual.
TEST_P(PreprocessorBoundTest, AnExpansionPastItsBoundsFails)
{
    const BoundCase& c = GetParam();
    std::string next = Write("leaf.txt", std::string(c.leafBytes, 'x'));
    // The files are written from the innermost outwards because each text needs the name of the
    // file it includes. After the loop next names f0.txt, the file to open.
    for (int level = c.levels - 1; level >= 0; --level) {
        std::string text = "L" + std::to_string(level);
        for (int i = 0; i < c.includesPerLevel; ++i)
            text += " #Include " + next + "#";
        next = Write("f" + std::to_string(level) + ".txt", text);
    }
    auto t = Tokenizer::Open(next.c_str());
    if (!c.logged) {
        // Below the bounds the file opens without a message, and its first token is the outermost
        // file's own word, which stands in front of the included text.
        ASSERT_TRUE(t);
        EXPECT_EQ(LogText(), "");
        EXPECT_EQ(std::string(t->NextToken()), "L0");
    } else {
        // The message names the file that was opened, f0.txt, even where the text that passes the
        // bound sits in a file further down.
        EXPECT_FALSE(t);
        EXPECT_EQ(LogText(), "cmn::Preprocessor::Process : Expansion of '" + next + "' passes " + c.logged + "\r\n");
        // The file's text names it too; as plain text it yields nothing.
        EXPECT_EQ(cmn::Preprocessor::Params().Process(String(("#Include " + next + "#").c_str())).Std(), "");
    }
    // The bounds belong to one expansion: a small file reads as usual after.
    const std::string small = Write("small.txt", "#Include " + Write("one.txt", "ONE") + "# TWO");
    auto after = Tokenizer::Open(small.c_str());
    ASSERT_TRUE(after);
    EXPECT_EQ(AllTokens(*after), (std::vector<std::string>{"ONE", "TWO"}));
}

// Three leaves of 1048576 bytes make 3145728 and fit, while five make 5242880 and pass 4194304.
// With two levels, 63 includes each give 4032 in all and 64 give 4160, on either side of 4096.
// Eight includes on five levels would give 8 + 64 + 512 + 4096 + 32768 = 37448, although each file
// is tiny.
INSTANTIATE_TEST_SUITE_P(
    Files, PreprocessorBoundTest,
    ::testing::Values(BoundCase{"ThreeMegabytes", 1, 3, 1 << 20, nullptr},
                      BoundCase{"FiveMegabytes", 1, 5, 1 << 20, "4194304 bytes"},
                      BoundCase{"FiveMegabytesTwoLevelsDown", 3, 1, 5 << 20, "4194304 bytes"},
                      // 63 + 63 * 63 includes, then 64 + 64 * 64.
                      BoundCase{"JustUnderTheIncludeBound", 2, 63, 1, nullptr},
                      BoundCase{"JustOverTheIncludeBound", 2, 64, 1, "4096 includes"},
                      BoundCase{"EightIncludesAtEveryLevel", 5, 8, 1, "4096 includes"}),
    [](const ::testing::TestParamInfo<BoundCase>& info) { return info.param.name; });

TEST_F(IncludeTest, ACommentedIncludeIsStillExpanded)
{
    // Directives are expanded before comments are removed: the include
    // happens, and the comment then eats its first line.
    const std::string inner = Write("two.txt", "FIRST\nSECOND");
    const std::string outer = Write("c.txt", "// #Include " + inner + "#\nAFTER");
    auto t = Tokenizer::Open(outer.c_str());
    ASSERT_TRUE(t);
    // The expanded text reads "// FIRST", "SECOND" and "AFTER" on three lines, so just the first
    // word is lost to the comment.
    EXPECT_EQ(AllTokens(*t), (std::vector<std::string>{"SECOND", "AFTER"}));
}

TEST_F(IncludeTest, AFileIncludingItselfEndsWithALogLine)
{
    const std::string self = "self.txt";
    Write("self.txt", "S #Include " + self + "# E");
    auto t = Tokenizer::Open(self.c_str());
    ASSERT_TRUE(t);
    // Unlike a passed bound, a cycle doesn't make Open() fail: the refused directive stays as two
    // plain tokens and the text behind it, "E", is still read.
    EXPECT_EQ(AllTokens(*t), (std::vector<std::string>{"S", "#Include", self, "E"}));
    EXPECT_EQ(LogText(), "cmn::Preprocessor::Process : File '" + self + "' includes itself\r\n");
}

TEST_F(IncludeTest, ACycleOfIncludesEndsWithALogLine)
{
    const std::string x = "x.txt";
    const std::string y = "y.txt";
    Write("x.txt", "X #Include " + y + "#");
    Write("y.txt", "Y #Include " + x + "#");
    // Through a text that names no file: x, then y, then x again is caught.
    const String out = cmn::Preprocessor::Params().Process(String("#Include ") + x.c_str() + "#");
    // An included text is put between two tabs. The text of y lies inside that of x, so both
    // closing tabs meet at the end, behind the directive that was refused.
    EXPECT_EQ(out.Std(), "\tX \tY #Include " + x + "\t\t");
    EXPECT_EQ(LogText(), "cmn::Preprocessor::Process : File '" + x + "' includes itself\r\n");
}

TEST_F(IncludeTest, DeepChainsStopAtTheDepthBound)
{
    // The four extra files make sure that the file at the bound exists, so reading stops because
    // of the depth and not because a file is missing.
    const int files = cmn::Preprocessor::kMaxIncludeDepth + 4;
    for (int i = 0; i < files; ++i) {
        const std::string next = "f" + std::to_string(i + 1) + ".txt";
        Write("f" + std::to_string(i) + ".txt", "L" + std::to_string(i) + " #Include " + next + "#");
    }
    auto t = Tokenizer::Open("f0.txt");
    ASSERT_TRUE(t);
    const std::vector<std::string> tokens = AllTokens(*t);
    // Each file that is expanded adds one token, and the refused directive adds two more,
    // "#Include" and the file name.
    ASSERT_EQ(tokens.size(), size_t(cmn::Preprocessor::kMaxIncludeDepth + 2));
    // "L15" here and "f16.txt" below are written for a bound of 16: f0 to f15 are expanded and f16
    // is refused. Both texts have to change together with kMaxIncludeDepth.
    EXPECT_EQ(tokens[cmn::Preprocessor::kMaxIncludeDepth - 1], "L15");
    EXPECT_EQ(tokens[cmn::Preprocessor::kMaxIncludeDepth], "#Include");
    EXPECT_EQ(LogText(), "cmn::Preprocessor::Process : Includes nested too deep at file 'f16.txt'\r\n");
}

// --- Tokenizer ---------------------------------------------------------------

struct TokenCase {
    const char* name;
    std::string text;
    std::vector<std::string> tokens;
    int lastLine; // the line after reading every token
};

class TokenizerTextTest : public ::testing::TestWithParam<TokenCase> {};

TEST_P(TokenizerTextTest, Tokens)
{
    const TokenCase& c = GetParam();
    Tokenizer t("case.txt");
    // The size is passed along so that a zero byte inside the case's text reaches the tokenizer
    // instead of ending the string on the way.
    t.SetText(String(c.text.data(), c.text.size()));
    EXPECT_EQ(AllTokens(t), c.tokens);
    // Once the end is reached the current token is empty, so the last word can't be taken for a
    // new one.
    EXPECT_STREQ(t.Token(), "");
    EXPECT_TRUE(t.AtEnd());
    EXPECT_EQ(t.Line(), c.lastLine);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, TokenizerTextTest,
    ::testing::Values(
        TokenCase{"Separators", "a\tb\r\nc d", {"a", "b", "c", "d"}, 2},
        TokenCase{"CommasSeparate", "1, 2,, 3", {"1", "2", "3"}, 1},
        TokenCase{"CommentAfterAWord", "A,B, c // x y\nd//e f\n", {"A", "B", "c", "d"}, 3},
        TokenCase{"CommentInsideAToken", "ab//c\nnext", {"ab", "next"}, 2},
        TokenCase{"CommentAtTheEnd", "last //", {"last"}, 1},
        TokenCase{"SingleSlashIsText", "a/b /", {"a/b", "/"}, 1},
        TokenCase{"CaseIsKept", "Shader_Begin", {"Shader_Begin"}, 1},
        TokenCase{"Empty", "", {}, 1},
        TokenCase{"OnlySeparators", " ,\n\n\t", {}, 3},
        TokenCase{"ZeroByteEndsTheText", std::string("a b\0c d", 7), {"a", "b"}, 1}),
    [](const ::testing::TestParamInfo<TokenCase>& info) { return info.param.name; });

TEST(TokenizerTest, LinesCountAtTheTokenRead)
{
    Tokenizer t("lines.txt");
    t.SetText("A,B, c // x\nd//e f\n");
    t.NextToken();
    EXPECT_EQ(t.Line(), 1);
    t.NextToken();
    t.NextToken();
    // Three tokens have been read, "A", "B" and "c", and the second line still waits behind the
    // comment.
    EXPECT_FALSE(t.AtEnd());
    EXPECT_STREQ(t.NextToken(), "d");
    EXPECT_EQ(t.Line(), 2);
    EXPECT_STREQ(t.FileName(), "lines.txt");
}

TEST(TokenizerTest, KeywordsIgnoreCase)
{
    Tokenizer t("k.txt");
    t.SetText("SHADER_BEGIN");
    t.NextToken();
    // The comparison ignores case but needs the whole token: neither a shorter nor a longer
    // keyword matches, and null matches nothing.
    EXPECT_TRUE(t.TokenIs("shader_begin"));
    EXPECT_TRUE(t.TokenIs("SHADER_BEGIN"));
    EXPECT_FALSE(t.TokenIs("SHADER"));
    EXPECT_FALSE(t.TokenIs("SHADER_BEGIN_"));
    EXPECT_FALSE(t.TokenIs(nullptr));
}

TEST(TokenizerTest, NumbersAreDecimalOnly)
{
    Tokenizer t("n.txt");
    t.SetText("1.5 -2e3 abc nan inf 0x10 7,5 3px");
    // Each call moves on by one token, so the nine values must stay in the order of the text. The
    // comma makes two tokens of "7,5", "3px" gives its leading number, and words without one give
    // 0, as "nan", "inf" and "0x10" do.
    for (double expected : {1.5, -2000.0, 0.0, 0.0, 0.0, 0.0, 7.0, 5.0, 3.0})
        EXPECT_EQ(t.NextFloat(), expected) << t.Token();
    // Converts the current token again without moving on.
    EXPECT_EQ(t.TokenAsFloat(), 3.0);
    EXPECT_EQ(t.NextFloat(), 0.0); // at the end
    // A word that is no number gives 0 as well, so AtEnd() is what tells the end apart from such a
    // word.
    EXPECT_TRUE(t.AtEnd());
}

TEST(TokenizerTest, LongTokensAreCut)
{
    Tokenizer t("long.txt");
    t.SetText(String(std::string(2000, 'x') + " y"));
    // The rest of an overlong token is dropped, not handed out as a second one, so the next token
    // is "y". The test needs kMaxToken to be below 2000 to cut anything.
    EXPECT_EQ(std::string(t.NextToken()), std::string(Tokenizer::kMaxToken, 'x'));
    EXPECT_STREQ(t.NextToken(), "y");
}

TEST(TokenizerTest, BeforeAnyTextNothingIsRead)
{
    Tokenizer t("none.txt");
    // Without a text the tokenizer doesn't count as being at its end, though it has nothing to
    // give. In this state the empty token is the sign to stop.
    EXPECT_FALSE(t.AtEnd());
    EXPECT_STREQ(t.NextToken(), "");
    EXPECT_EQ(t.Line(), 1);
}

TEST(TokenizerTest, OpenReadsAFileAndFailsForAMissingOne)
{
    TempFolder folder;
    const std::string path = folder / "file.txt";
    // The length of 18 covers the zero byte and the word behind it. Both reach the file, yet
    // reading ends at the zero byte and "three" is no token.
    WriteWholeFile(path, std::string("one // c\ntwo\0three", 18));
    auto t = Tokenizer::Open(path.c_str());
    ASSERT_TRUE(t);
    EXPECT_EQ(AllTokens(*t), (std::vector<std::string>{"one", "two"}));
    EXPECT_TRUE(t->AtEnd());
    EXPECT_STREQ(t->FileName(), path.c_str());
    // A missing file and a null name both give a null pointer, so callers have to test the result
    // before they read from it.
    EXPECT_FALSE(Tokenizer::Open((folder / "missing.txt").c_str()));
    EXPECT_FALSE(Tokenizer::Open(nullptr));
}

} // namespace
