/*
 * Checks XMLNode in both directions: trees built by hand are rendered with ToString(), and texts
 * are written to a file and read with ParseFile(). Attributes and words of content are child nodes
 * just like elements, which is why counts and indexes include them. The parsing tests share a
 * fixture that owns the latest tree, so a pointer from Parse() holds until the next call. Expected
 * output and log messages are compared byte for byte in most tests, so a change of spacing or
 * wording shows up here.
 */
#include "core/XMLNode.h"

#include "LogCapture.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <memory>
#include <ostream>

using testing_support::LogCapture;
using testing_support::TempFolder;
using testing_support::WriteWholeFile;

namespace {

TEST(XMLNodeWriteTest, AttributesInChildOrderWithFourDecimals)
{
    XMLNode a;
    a.SetName("a");
    a.SetFloat("x", 1.5f);
    a.SetString("s", "t");
    // Each attribute is written with a blank on either side, which gives two blanks between
    // neighbours and one before the closing slash. Numbers stand without quotes.
    EXPECT_EQ(a.ToString(0), String("<a x=1.5000  s=\"t\" />\n"));
}

TEST(XMLNodeWriteTest, ChildrenIndentedByThreeAndClosedAtOwnIndentation)
{
    XMLNode a;
    a.SetName("a");
    a.SetFloat("n", -3.0f);
    XMLNode* b = a.AddElement("b");
    // AddElement() returns the new child, so the attribute goes to "c" and not to "b". The number
    // 1234567 is below 2^24 and therefore exact as a float, which keeps the expected decimals at
    // zero.
    b->AddElement("c")->SetFloat("big", 1234567.0f);
    a.AddElement("d");
    // The argument is the element's own indentation in blanks, and each level adds three: 3 for
    // "a", 6 for "b" and "d", 9 for "c". An element without children is closed in its own tag.
    EXPECT_EQ(a.ToString(3), String("   <a n=-3.0000 >\n"
                                    "      <b>\n"
                                    "         <c big=1234567.0000 />\n"
                                    "      </b>\n"
                                    "      <d/>\n"
                                    "   </a>\n"));
}

TEST(XMLNodeWriteTest, TextsFollowOnTheLineBeforeTheClosingTag)
{
    XMLNode a;
    a.SetName("a");
    auto word = std::make_unique<XMLNode>();
    word->SetKind(XMLNode::STRING_TEXT);
    word->SetName("hello");
    word->SetValue("hello");
    // Ownership passes to the parent, so word is null after this line.
    a.AppendChild(std::move(word));
    auto number = std::make_unique<XMLNode>();
    number->SetKind(XMLNode::NUMBER_TEXT);
    number->SetName("2");
    // The rendered "2.0000" comes from this number and not from the name "2".
    number->SetNumber(2.0f);
    a.AppendChild(std::move(number));
    EXPECT_EQ(a.ToString(0), String("<a>\n hello 2.0000</a>\n"));
    // The indentation is also written before the closing tag when texts precede it on the same
    // line, hence the three blanks behind "2.0000".
    EXPECT_EQ(a.ToString(3), String("   <a>\n hello 2.0000   </a>\n"));
}

TEST(XMLNodeWriteTest, NonFiniteNumbersAreWrittenAsZeroAndLogged)
{
    LogCapture log;
    XMLNode a;
    a.SetName("a");
    a.SetFloat("speed", NAN);
    a.SetFloat("size", -INFINITY);
    // The sign goes too: minus infinity is written as a plain 0.0000. The log names each attribute
    // concerned, in the order of writing.
    EXPECT_EQ(a.ToString(0), String("<a speed=0.0000  size=0.0000 />\n"));
    EXPECT_EQ(log.Text(), "XMLNode::ToString : Non-finite number 'speed' written as 0.0000\r\n"
                          "XMLNode::ToString : Non-finite number 'size' written as 0.0000\r\n");
}

// Each special character alone too: a value holding only one of them must
// not slip past a quick test for "anything to escape".
TEST(XMLNodeWriteTest, StringValuesAreEscaped)
{
    const struct {
        const char* value;
        const char* written;
    } rows[] = {
        {"say \"hi\" <b> & 'c'", "say &quot;hi&quot; &lt;b&gt; &amp; 'c'"},
        {"Tom & Jerry", "Tom &amp; Jerry"},
        {"&", "&amp;"},
        {"a \"b\"", "a &quot;b&quot;"},
        {"1 < 2", "1 &lt; 2"},
        {"2 > 1", "2 &gt; 1"},
        {"plain 'text'", "plain 'text'"},
    };
    // Every value goes through an attribute and through a text, as both must come out escaped
    // alike. Single quotes stay as they are, since attribute values are written in double quotes.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.value);
        XMLNode attribute;
        attribute.SetName("a");
        attribute.SetString("s", row.value);
        EXPECT_EQ(attribute.ToString(0).Std(), std::string("<a s=\"") + row.written + "\" />\n");
        XMLNode text;
        text.SetName("t");
        auto value = std::make_unique<XMLNode>();
        value->SetKind(XMLNode::STRING_TEXT);
        // The node gets no name here: a text is rendered from its value.
        value->SetValue(row.value);
        text.AppendChild(std::move(value));
        EXPECT_EQ(text.ToString(0).Std(), std::string("<t>\n ") + row.written + "</t>\n");
    }
}

TEST(XMLNodeTest, GettersFindTheFirstChildOfTheName)
{
    XMLNode a;
    a.SetFloat("n", 4.0f);
    a.SetString("s", "one");
    // Setting a name again adds another child and doesn't replace the first. The count of 3 below
    // rests on this, and GetString() goes on finding "one".
    a.SetString("s", "two");
    EXPECT_EQ(a.GetFloat("n", 9.0f), 4.0f);
    // Text that is no number gives the default, as an absent key does.
    EXPECT_EQ(a.GetFloat("s", 9.0f), 9.0f);
    // Names are compared with their case, so "N" is not found and the default comes back.
    EXPECT_EQ(a.GetFloat("N", 9.0f), 9.0f);
    EXPECT_EQ(a.GetString("s", "d"), String("one"));
    // A number set by a program reads as text with four decimals, whereas one that was parsed
    // keeps its written form.
    EXPECT_EQ(a.GetString("n", "d"), String("4.0000"));
    EXPECT_EQ(a.GetString("x", "d"), String("d"));
    EXPECT_EQ(a.GetChildCount(), 3u);
}

TEST(XMLNodeTest, UnescapeReadsTheFiveEntitiesOnly)
{
    EXPECT_EQ(XMLNode::Unescape("&quot;&lt;&gt;&amp;&apos;"), String("\"<>&'"));
    // Decoded text is not decoded again: "&amp;lt;" becomes "&lt;" and stops there. Unknown
    // entities and a lone "&" stay as they are.
    EXPECT_EQ(XMLNode::Unescape("a & b &nbsp; &amp;lt; &"), String("a & b &nbsp; &lt; &"));
    EXPECT_EQ(XMLNode::Unescape(XMLNode::Escape("x\"<>&y")), String("x\"<>&y"));
}

// Parsing whole files.
class XMLParseTest : public ::testing::Test {
protected:
    // Replaces m_root, which destroys the tree of the call before. The pointer returned is not
    // owned by the caller and is null when parsing fails.
    XMLNode* Parse(const std::string& text, XMLNode::ParseStatus* status = nullptr)
    {
        WriteWholeFile(m_path, text);
        m_root = XMLNode::ParseFile(m_path.c_str(), status);
        return m_root.get();
    }

    TempFolder m_folder;
    // Built from m_folder, so it has to be declared after it: members are initialised in the order
    // of declaration.
    std::string m_path = m_folder / "f.xml";
    std::unique_ptr<XMLNode> m_root;
};

TEST_F(XMLParseTest, RenderedElementReadsBack)
{
    XMLNode* a = Parse("<a x=1.5000  s=\"t\" />\n");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->GetName(), String("a"));
    EXPECT_EQ(a->GetKind(), XMLNode::ELEMENT);
    ASSERT_EQ(a->GetChildCount(), 2u);
    EXPECT_EQ(a->GetChild(0)->GetNumber(), 1.5f);
    EXPECT_EQ(a->GetChild(1)->GetKind(), XMLNode::STRING_ATTRIBUTE);
    EXPECT_EQ(a->GetChild(1)->GetValue(), String("t"));
    EXPECT_EQ(a->ToString(0), String("<a x=1.5000  s=\"t\" />\n"));
}

TEST_F(XMLParseTest, ContentWordsNumbersAndNestedElements)
{
    // Digits and letters that touch are split: "12px" gives the number 12 and the word "px", and
    // "1e5" gives 1 and "e5", as numbers in a file have no exponent. A quoted text stays one node
    // in spite of its blank. What follows the end of the first element doesn't make the parse
    // fail.
    XMLNode* a = Parse("<!-- lead --><a>two words <b k=\"v\"/> 12px -3.25 7. 1e5 \"quoted text\"</b> junk <<");
    ASSERT_NE(a, nullptr);
    struct Expected {
        int kind;
        const char* name;
        float number;
    };
    const Expected expected[] = {
        {XMLNode::STRING_TEXT, "two", 0}, {XMLNode::STRING_TEXT, "words", 0}, {XMLNode::ELEMENT, "b", 0},
        {XMLNode::NUMBER_TEXT, "12", 12}, {XMLNode::STRING_TEXT, "px", 0},    {XMLNode::NUMBER_TEXT, "-3.25", -3.25f},
        {XMLNode::NUMBER_TEXT, "7.", 7},  {XMLNode::NUMBER_TEXT, "1", 1},     {XMLNode::STRING_TEXT, "e5", 0},
        {XMLNode::STRING_TEXT, "quoted text", 0},
    };
    // The loop below asks for each child by index, so the count has to be right before it starts.
    ASSERT_EQ(a->GetChildCount(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        const XMLNode* child = a->GetChild(i);
        EXPECT_EQ(child->GetKind(), expected[i].kind) << i;
        EXPECT_EQ(child->GetName(), String(expected[i].name)) << i;
        EXPECT_EQ(child->GetNumber(), expected[i].number) << i;
    }
    EXPECT_EQ(a->GetChild(0)->GetValue(), String("two"));
    EXPECT_EQ(a->GetChild(2)->GetString("k", ""), String("v"));
    // A text node is found by its text.
    EXPECT_EQ(a->Find("words"), a->GetChild(1));
}

TEST_F(XMLParseTest, SkippedBytesAndQuotedNumbers)
{
    // The dot of ".5", the plus sign and the single quote are skipped, which turns ".5" into 5.
    // The quoted "3" is kept as a string, and GetFloat() converts it when asked.
    XMLNode* a = Parse("<a v=.5 w=+2 q=\"3\" n=4 ' c=1/>");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->GetFloat("v", -1), 5.0f);
    EXPECT_EQ(a->GetFloat("w", -1), 2.0f);
    EXPECT_EQ(a->GetFloat("q", -1), 3.0f);
    EXPECT_EQ(a->GetString("q", ""), String("3"));
    // A number attribute's text is the number as written.
    EXPECT_EQ(a->GetString("n", "d"), String("4"));
    EXPECT_EQ(a->GetString("v", "d"), String("5"));
    EXPECT_EQ(a->GetFloat("c", -1), 1.0f);
}

// Numbers are kept as doubles; a float read of one beyond its range gives
// the largest float, and beyond a double the largest double.
TEST_F(XMLParseTest, NumbersBeyondTheFloatRangeReadAsTheLargestFloat)
{
    // Forty nines are close to 1e40, above the largest float of about 3.4e38 but well within a
    // double. Four hundred nines pass the largest double too, which is about 1.8e308.
    const std::string beyondFloat(40, '9');
    const std::string beyondDouble(400, '9');
    XMLNode* a = Parse("<a f=" + beyondFloat + " g=-" + beyondFloat + " d=" + beyondDouble + " e=-" + beyondDouble +
                       ">" + beyondDouble + "</a>");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->GetFloat("f", 0), FLT_MAX);
    EXPECT_EQ(a->GetFloat("g", 0), -FLT_MAX);
    EXPECT_EQ(a->GetFloat("d", 0), FLT_MAX);
    EXPECT_EQ(a->GetFloat("e", 0), -FLT_MAX);
    // Four attributes come first, so the number in the content is the child with index 4.
    ASSERT_EQ(a->GetChildCount(), 5u);
    EXPECT_EQ(a->GetChild(4)->GetNumber(), DBL_MAX);
    EXPECT_EQ(a->GetDouble("d", 0), DBL_MAX);
    // Rendered whole, however long.
    XMLNode huge;
    huge.SetName("h");
    huge.SetFloat("v", DBL_MAX);
    // The tree behind a is gone after this call. Because numbers are written without an exponent,
    // the value takes 309 digits before the point, and they must all survive for it to read back
    // exactly.
    XMLNode* again = Parse(huge.ToString(0).Std());
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->GetDouble("v", 0), DBL_MAX);
}

TEST_F(XMLParseTest, CommentsBetweenTokensAndUnmatchedClosingName)
{
    // The name in a closing tag is not compared with the opening one, so "</c>" ends "a". The
    // second comment is the shortest possible, with nothing between its marks.
    XMLNode* a = Parse("<a><!-- x --><b/><!----></c>");
    ASSERT_NE(a, nullptr);
    ASSERT_EQ(a->GetChildCount(), 1u);
    EXPECT_EQ(a->GetChild(0)->GetName(), String("b"));
}

TEST_F(XMLParseTest, EntitiesAreDecodedInValuesAndTexts)
{
    XMLNode* a = Parse("<a s=\"&quot;x&quot; &lt;&gt; &amp; &apos; &nbsp;\">&amp;lt; &copy;</a>");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->GetString("s", ""), String("\"x\" <> & ' &nbsp;"));
    // The attribute is child 0 and the two texts are 1 and 2, parted by the blank between them.
    ASSERT_EQ(a->GetChildCount(), 3u);
    EXPECT_EQ(a->GetChild(1)->GetValue(), String("&lt;"));
    EXPECT_EQ(a->GetChild(2)->GetValue(), String("&copy;"));
}

TEST_F(XMLParseTest, NestingIsBounded)
{
    LogCapture log;
    auto nested = [](int depth) {
        std::string text;
        for (int i = 0; i < depth; ++i)
            text += "<e>";
        for (int i = 0; i < depth; ++i)
            text += "</e>";
        return text;
    };
    // A depth of 256 is still allowed. The failing text goes far beyond that, so it shows that
    // parsing stops at the bound, not what happens at exactly 257.
    EXPECT_NE(Parse(nested(256)), nullptr);
    EXPECT_EQ(log.Text(), "");
    EXPECT_EQ(Parse(nested(100000)), nullptr);
    EXPECT_TRUE(log.Contains("\nASyntacticalAnalyser::Token : ELEMENTS NESTED DEEPER THAN 256, in file:" + m_path));
}

TEST_F(XMLParseTest, MissingAndEmptyNamesGiveNullWithoutALogLine)
{
    LogCapture log;
    // Starts with a value that would be wrong, so the check for MISSING proves that ParseFile()
    // has set it.
    XMLNode::ParseStatus status = XMLNode::ParseStatus::PARSED;
    EXPECT_EQ(XMLNode::ParseFile((m_folder / "absent.xml").c_str(), &status), nullptr);
    EXPECT_EQ(status, XMLNode::ParseStatus::MISSING);
    // The status argument may be left out, and an empty name gives null like a missing file.
    EXPECT_EQ(XMLNode::ParseFile(""), nullptr);
    EXPECT_EQ(log.Text(), "");
    EXPECT_EQ(Parse("<a", &status), nullptr);
    EXPECT_EQ(status, XMLNode::ParseStatus::MALFORMED);
    EXPECT_NE(Parse("<a/>", &status), nullptr);
    EXPECT_EQ(status, XMLNode::ParseStatus::PARSED);
}

struct ErrorCase {
    const char* name;
    const char* text;
    // The log, with %F standing for the file name.
    const char* log;
};

// Prints the case's name in place of its members, which keeps markup and long log texts out of the
// test output.
void PrintTo(const ErrorCase& c, std::ostream* out)
{
    *out << c.name;
}

class XMLParseErrorTest : public XMLParseTest, public ::testing::WithParamInterface<ErrorCase> {};

TEST_P(XMLParseErrorTest, FailsWithTheMessage)
{
    LogCapture log;
    EXPECT_EQ(Parse(GetParam().text), nullptr);
    String expected(GetParam().log);
    // The path of the temporary file is known only at run time, so it is filled in here, before
    // the whole log is compared. One line too many fails the test as well.
    expected.ReplaceAll("%F", m_path.c_str());
    EXPECT_EQ(log.Text(), expected.Std());
}

// A message names the token at which parsing stopped, which may come after the cause. In "<a
// v=12px/>" the value ends at 12, "px" is taken for the next attribute's name, and the "/>" is
// reported where "=" was due. In the case two levels down the attribute list logs the error first,
// and then the contents of "b" and of "a" each add a line as the failure passes up.
INSTANTIATE_TEST_SUITE_P(
    Cases, XMLParseErrorTest,
    ::testing::Values(
        ErrorCase{"TextBeforeTheElement", "hello <a/>",
                  "\nASyntacticalAnalyser::Token : WRONG TYPE SHOULD BE \"<\" BUT IS : STRING hello, in file:%F\r\n"},
        ErrorCase{"NumberAsElementName", "< 5/>",
                  "\nASyntacticalAnalyser::Token : WRONG TYPE SHOULD BE \"STRING\" BUT IS : NUMBER 5 in file %F\r\n"},
        ErrorCase{"AttributeWithoutName", "<a = 1/>",
                  "\nASyntacticalAnalyser::AttributeList : WRONG TYPE SHOULD BE \"STRING\" BUT IS : = = in file:%F\r\n"},
        ErrorCase{"AttributeWithoutEquals", "<a v=12px/>",
                  "\nASyntacticalAnalyser::AttributeList : WRONG TYPE SHOULD BE \"=\" BUT IS : /> />, in file:%F\r\n"},
        ErrorCase{"AttributeWithoutValue", "<a x=>",
                  "\nASyntacticalAnalyser::AttributeList : WRONG TYPE SHOULD BE \"STRING\" BUT IS : > >, in file:%F\r\n"},
        ErrorCase{"ClosingNameIsANumber", "<a>x</5>",
                  "\nASyntacticalAnalyser::Token : WRONG TYPE SHOULD BE \"STRING\" BUT IS : NUMBER 5, in file:%F\r\n"},
        ErrorCase{"ClosingTagNotEnded", "<a></a x>",
                  "\nASyntacticalAnalyser::Token : WRONG TYPE SHOULD BE \">\" BUT IS : STRING x, in file:%F\r\n"},
        ErrorCase{"EqualsInContent", "<a> = </a>",
                  "\nASyntacticalAnalyser::Token : WRONG TYPE SHOULD BE \"<\" BUT IS : = =, in file:%F\r\n"
                  "\nASyntacticalAnalyser::Value : Unknown error : = = in file:%F\r\n"},
        ErrorCase{"ErrorTwoLevelsDown", "<a><b><c x/></b></a>",
                  "\nASyntacticalAnalyser::AttributeList : WRONG TYPE SHOULD BE \"=\" BUT IS : /> />, in file:%F\r\n"
                  "\nASyntacticalAnalyser::Value : Unknown error : /> /> in file:%F\r\n"
                  "\nASyntacticalAnalyser::Value : Unknown error : /> /> in file:%F\r\n"},
        ErrorCase{"CutOffInContent", "<a>hello",
                  "\nASyntacticalAnalyser::Value : UNEXPECTED END OF FILE IN ELEMENT a, in file:%F\r\n"},
        ErrorCase{"EmptyFile", "", "\nASyntacticalAnalyser::Token : WRONG TYPE SHOULD BE \"<\" BUT IS : UNKNOWN , in file:%F\r\n"}),
    [](const ::testing::TestParamInfo<ErrorCase>& info) { return std::string(info.param.name); });

// Input cut off anywhere, or malformed: the parse ends, fails and logs.
class XMLTruncatedTest : public XMLParseTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(XMLTruncatedTest, FailsWithoutHanging)
{
    LogCapture log;
    EXPECT_EQ(Parse(GetParam()), nullptr);
    // Only the presence of a message is asked for, since its wording depends on where the text
    // breaks off.
    EXPECT_NE(log.Text(), "");
}

// In "<a x=\"open/>" the unclosed quote swallows the end of the tag. The last two texts give their
// lengths, 6 and 8, so that their zero bytes reach the file.
INSTANTIATE_TEST_SUITE_P(Cases, XMLTruncatedTest,
                         ::testing::Values<std::string>("<", "<a", "<a x", "<a x=", "<a x=1", "<a x=\"open", "<a x=\"open/>",
                                           "<a>", "<a>hello", "<a>\"open</a>", "<a><b>", "<a><b/>", "<a></",
                                           "<a></a", "<a><b></a>", "<!-- never ends <a/>", "<a><!-- x",
                                           "<a/", "<a x=1 y", "-", "<a>=</a>", "<a>></a>", "<a>/</a>",
                                           std::string("<a>\0\0\0", 6), std::string("<a x=\0/>", 8)));

} // namespace
